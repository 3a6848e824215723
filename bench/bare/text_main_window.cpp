// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of any window with text: a Qt main window with a menu bar of one menu, one
// label and one text box, nothing else, built with the program's own flags. Not the
// start-up benchmark's yardstick (that is the bare window); started in the program's place
// (ORBELO_START_PROGRAM=.../text_main_window bench_startup) it shows what text, its fonts
// and a menu bar cost any Qt program before its window maps.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QVBoxLayout>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.menuBar()->addMenu(QStringLiteral("Options"))->addAction(QStringLiteral("Etape 6"));
  auto* client = new QWidget;
  auto* column = new QVBoxLayout(client);
  column->addWidget(new QLabel(QStringLiteral("triangles équilatéraux par sommet")));
  column->addWidget(new QLineEdit(QStringLiteral("5")));
  column->addStretch();
  window.setCentralWidget(client);
  window.resize(814, 582);
  window.show();
  return app.exec();
}
