// SPDX-License-Identifier: GPL-3.0-or-later
// Writes what the program leaves in its folder after real drawings, for the browser test of
// the viewer page: each case in a folder of its own (the scene file, its companion script
// and the rewritten page "Orbelo.htm"), plus "picture.json", the step-6 picture as the
// program drew it (every filled polygon in canvas pixels with its colour, and the circle of
// the circumscribed sphere in pixels).
//   make_viewer_files FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "render/view.h"
#include "support/fake_canvas.h"
#include "support/fake_window.h"

namespace {
struct Case {
  const char* folder;
  const char* step;
  int n, a, b;
  const char* lights;  // the scene item: "sans zone d'ombre" or "avec zone d'ombre"
  bool picture;
};

std::string PictureJson(const DomeState& st, const FakeCanvas& canvas) {
  std::size_t first = 0;
  for (std::size_t i = 0; i < canvas.Ops.size(); ++i)
    if (canvas.Ops[i].What == CanvasOp::Clear) first = i;
  const PixelPoint centre = WorldToPixel(st, 0, 0);
  const PixelPoint right = WorldToPixel(st, st.Circumradius, 0);
  const PixelPoint top = WorldToPixel(st, 0, st.Circumradius);
  std::string out = "{\"width\": " + std::to_string(canvas.Width) + ", \"height\": " + std::to_string(canvas.Height) +
                    ", \"centre\": [" + std::to_string(centre.X) + ", " + std::to_string(centre.Y) +
                    "], \"radius\": [" + std::to_string(right.X - centre.X) + ", " + std::to_string(centre.Y - top.Y) +
                    "], \"polygons\": [";
  bool any = false;
  for (std::size_t i = first; i < canvas.Ops.size(); ++i) {
    const CanvasOp& op = canvas.Ops[i];
    if (op.What != CanvasOp::Polygon) continue;
    out += any ? ",\n" : "\n";
    any = true;
    out += "{\"rgb\": [" + std::to_string(op.Colour & 255) + ", " + std::to_string((op.Colour >> 8) & 255) + ", " +
           std::to_string((op.Colour >> 16) & 255) + "], \"px\": [";
    for (std::size_t k = 0; k < op.Points.size(); ++k)
      out += (k ? ", " : "") + std::to_string(op.Points[k].X) + ", " + std::to_string(op.Points[k].Y);
    out += "]}";
  }
  return out + "\n]}\n";
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_viewer_files FOLDER\n";
    return 2;
  }
  const std::string root = std::string(argv[1]) + "/";
  const Case cases[] = {
      {"step6", "mnuE6", 5, 3, 1, "mnuG3DOmbre", true},
      {"step6-colour", "mnuE6", 5, 3, 1, "mnuG3DCouleur", false},
      {"step7", "mnuE7", 5, 2, 1, "mnuG3DCouleur", false},
      {"largest", "mnuE6", 5, 33, 0, "mnuG3DCouleur", false},
  };
  for (const Case& c : cases) {
    const std::string folder = root + c.folder + "/";
    std::filesystem::create_directories(folder);
    DomeState st;
    FakeWindow win;
    FakeCanvas canvas;
    win.Folder = folder;
    Form1Rules rules(st, win, canvas);
    if (!StartUp(st, win, canvas)) return 1;
    win.Click(c.lights);
    win.Type("txtN", std::to_string(c.n));
    win.Type("txta", std::to_string(c.a));
    win.Type("txtb", std::to_string(c.b));
    win.Click(c.step);
    canvas.Reset();
    win.Click("cmdGo");
    // Only the viewer page's hint is expected.
    if (win.Messages.size() != 1) {
      for (const auto& m : win.Messages) std::cerr << m << "\n";
      return 1;
    }
    if (c.picture) {
      std::ofstream out(root + "picture.json", std::ios::binary);
      out << PictureJson(st, canvas);
    }
  }
  return 0;
}
