// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up benchmark: a Qt application with one empty main window,
// nothing else, built with the program's own flags. `bare_main_window WIDTH HEIGHT` gives
// the window that size (the program's window as it opens); without, 814 × 600.

#include <QApplication>
#include <QMainWindow>
#include <cstdlib>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  int width = 814, height = 600;
  if (args.size() >= 3) {
    width = args.at(1).toInt();
    height = args.at(2).toInt();
  }
  QMainWindow window;
  window.resize(width, height);
  window.show();
  return app.exec();
}
