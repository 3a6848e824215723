// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The construction window as the menu rules see it: the builder's table of one dome, with
// the radius and the cut the user chose there, which the mesh files follow as well. Its
// save dialogs start in the folder given, where the program writes its files.

#include <string>

class ConstructionWindow {
 public:
  virtual ~ConstructionWindow() = default;

  // Opens the window, or brings it forward, on the dome (N, a, b): its dual when dual.
  // N, a and b are values the program can build.
  virtual void ShowDome(int facesPerVertex, int a, int b, bool dual, const std::string& folder) = 0;

  // Asks for a file name and writes the dome (N, a, b), or its dual, there as a mesh,
  // at the radius and cut of the window; a failure is told in a message. While the window
  // is open, the dome it shows, in the shape chosen there, is written instead.
  virtual void ExportMesh(int facesPerVertex, int a, int b, bool dual, const std::string& folder) = 0;

  // Asks for a file name and writes the paper model of the dome (N, a, b), or of its
  // dual, there as PDF or SVG pages, for the cut of the window; a failure is told.
  virtual void PrintNet(int facesPerVertex, int a, int b, bool dual, const std::string& folder) = 0;
  // Opens the window of the hubs to print of the dome (N, a, b), or its dual, at the cut
  // of the window; its folder dialog starts in folder.
  virtual void WriteHubs(int facesPerVertex, int a, int b, bool dual, const std::string& folder) = 0;
};
