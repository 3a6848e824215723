#pragma once
// The Qt application a fuzz target of the help window needs, made once on the offscreen
// platform before the first input. It lives until the process ends: destroyed among the
// other static objects at exit, it would outlive parts of Qt it needs.

#include <QApplication>

inline void StartOffscreenApplication() {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "orbelo_fuzz";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}
