// SPDX-License-Identifier: GPL-3.0-or-later
// Orbelo: the command line first; then the record, the main window and its rules, wired
// together; then the start-up and the event loop.
#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <iostream>

#include "core/dome_state.h"
#include "app/form1_rules.h"
#include "app/startup.h"
#include "platform/command_line.h"
#include "platform/display_start.h"
#include "platform/form1.h"
#include "platform/qt_canvas.h"
#include "platform/read_ahead.h"
#include "platform/settings.h"
#include "platform/translations.h"

namespace {

void TellUnexpectedFailure() {
  QString text = QString::fromUtf8(UnexpectedFailureText());
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMessageBox::critical(nullptr, QStringLiteral("Orbelo"), text, QMessageBox::Ok);
}

}  // namespace

int main(int argc, char** argv) {
  WindowOptions options;
  if (const auto status = RunCommandLine(ArgumentsOf(argc, argv), std::cout, std::cerr, &options)) return *status;
  ReadAhead fonts(ReadFontConfiguration);  // while the display connects
  const auto app = StartOnDisplay(argc, argv);
  if (!app) return 1;
  ReadAhead formats(LoadImageFormats);  // while the window is made
  // The program folder's probe and clean-up wait on the disc, not on the window.
  ReadiedFolder folder;
  ReadAhead folderWork([&folder, programFolder = QCoreApplication::applicationDirPath().toStdString()] {
    folder = ReadyProgramFolder(programFolder);
  });
  ReadAhead bus(ConnectSessionBus);  // asked for by the first label
  LoadQtFrench(*app);
  fonts.Wait();
  try {
    DomeState st;
    Form1 form;
    formats.Wait();
    bus.Wait();
    folderWork.Wait();
    Form1Rules rules(st, form, form.Pct1());
    if (!StartUp(st, form, form.Pct1(), &folder)) return 1;
    // The settings of the last session (or, with --reset, none), kept while the program runs.
    SettingsKeeper kept(UsualSettingsFile(), options.reset, st, form, form.Pct1(), std::cerr);
    form.show();
    return app->exec();
  } catch (const std::exception&) {
    TellUnexpectedFailure();
    return 1;
  }
}
