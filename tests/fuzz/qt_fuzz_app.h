// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt application a fuzz target of the help window needs, made once on the offscreen
// platform before the first input. It lives until the process ends: destroyed among the
// other static objects at exit, it would outlive parts of Qt it needs.

#include <cstdio>

#include <QApplication>

// The offscreen platform says at every show that it cannot raise a window; the rest of
// what Qt says is kept.
inline QtMessageHandler& QtDefaultHandler() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

inline void QuietAboutThePlatform(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith("This plugin does not support")) return;
  if (QtDefaultHandler()) QtDefaultHandler()(type, context, text);
  else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

inline void StartOffscreenApplication() {
  QtDefaultHandler() = qInstallMessageHandler(QuietAboutThePlatform);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "orbelo_fuzz";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}
