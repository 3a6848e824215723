// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the animated GIFs of the animation mode as the program makes them, for the browser
// test: the drawings of (5, 3, 1) at step 6 and at step 7 on the real canvas (offscreen),
// leaving "Dôme_5-3-1.gif" and "Dôme_5-3-1_Dual.gif" in FOLDER.
//   make_gif_files FOLDER

#include <QApplication>
#include <iostream>
#include <string>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "output/pictures/gif_assembly.h"
#include "platform/qt_canvas.h"
#include "support/fake_window.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_gif_files FOLDER\n";
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  DomeState st;
  FakeWindow win;
  win.Folder = std::string(argv[1]) + "/";
  QtCanvas canvas;
  canvas.resize(633, 481);
  Form1Rules rules(st, win, canvas);
  if (!StartUp(st, win, canvas)) return 1;
  win.Press("cmdGo", MouseButton::Right);  // the animation mode
  for (const char* step : {"mnuE6", "mnuE7"}) {
    win.Type("txtN", "5");
    win.Type("txta", "3");
    win.Type("txtb", "1");
    win.Click(step);
    win.Click("cmdGo");
    WaitForGif(st);
    while (!win.Repeats.empty()) win.RunRepeats();
  }
  for (const std::string& m : win.Messages) std::cerr << m << "\n";
  return win.Messages.empty() ? 0 : 1;
}
