// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display_start.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char kNoDisplayText[] =
    "Orbelo : aucun écran n'est accessible pour ouvrir la fenêtre (ni DISPLAY ni "
    "WAYLAND_DISPLAY ne désigne un affichage qui répond). Lancez Orbelo depuis une session "
    "de bureau, ou sous un écran virtuel : xvfb-run -a Orbelo\n";

void SayNoDisplay() {
  std::fputs(kNoDisplayText, stderr);
  std::fflush(stderr);
}

// -platform NAME (or -platform=NAME, --platform …) on the command line, as Qt reads it.
bool PlatformOnCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--", 0) == 0) arg.erase(0, 1);
    if ((arg == "-platform" && i + 1 < argc) || arg.rfind("-platform=", 0) == 0) return true;
  }
  return false;
}

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// While the platform starts, Qt's own notes are held back: when it cannot start they
// would only add noise in English to the one French line; when it starts they are passed on.
QtMessageHandler previousHandler = nullptr;
std::vector<std::pair<QtMsgType, std::string>>* heldNotes = nullptr;

void DuringStart(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtFatalMsg) {
    SayNoDisplay();
    std::_Exit(1);
  }
  if (heldNotes) heldNotes->emplace_back(type, text.toStdString());
}

}  // namespace

std::unique_ptr<QApplication> StartOnDisplay(int& argc, char** argv) {
  // A platform named explicitly (offscreen for the tests) is Qt's to judge.
  if (!Named("QT_QPA_PLATFORM") && !Named("DISPLAY") && !Named("WAYLAND_DISPLAY") && !PlatformOnCommandLine(argc, argv)) {
    SayNoDisplay();
    return nullptr;
  }
  std::vector<std::pair<QtMsgType, std::string>> notes;
  heldNotes = &notes;
  previousHandler = qInstallMessageHandler(DuringStart);
  auto app = std::make_unique<QApplication>(argc, argv);
  // The desktop entry installed with the program: its name and icon in the task bar.
  QGuiApplication::setDesktopFileName(QStringLiteral(ORBELO_APP_ID));
  qInstallMessageHandler(previousHandler);
  heldNotes = nullptr;
  for (const auto& [type, text] : notes) {
    QMessageLogContext context;
    if (previousHandler) {
      previousHandler(type, context, QString::fromStdString(text));
    } else {
      std::fprintf(stderr, "%s\n", text.c_str());
    }
  }
  return app;
}
