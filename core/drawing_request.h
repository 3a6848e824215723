// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing request: what the window's menus and scroll bars ask of a drawing, read by
// the commands into plain data so that the pictures and the files below them never look
// at a control. The steps, the pauses and the animation mode are fields of the record of
// their own (StepOn, AllSteps, PauseSeconds, GifMode); the edge tint is the canvas's pen.

// The face tint of steps 6 and 7.
enum class FaceTint { Colour, Grey };

// The files a drawing writes besides showing its picture; none until a run reads the menus.
struct FilesWanted {
  bool Picture = false;  // the dome as a BMP file
  bool Gif = false;      // the animation frames assembled into an animated GIF
  bool Scene = false;    // the scene file (its last line, shade or not, is SceneTrailer)
};

// The view turns in degrees: the spin (horizontal bar) and the tilt (vertical bar).
struct ViewAngles {
  int Spin = 0;
  int Tilt = 0;
};

struct DrawingRequest {
  FaceTint Faces = FaceTint::Colour;
  FilesWanted Files;
  ViewAngles View;
};

inline bool InColour(const DrawingRequest& request) { return request.Faces == FaceTint::Colour; }
