// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menus and view controls of the main window: step selection, pauses, tints, the
// file options, the view scroll bars with their display boxes, the animation-frame mode.

#include <cstdint>
#include <string>

#include "core/dome_state.h"
#include "core/window.h"
#include "core/canvas.h"

void SelectStep(DomeState& st, Window& win, int k);  // mnuE1 … mnuE7
void SelectAllSteps(DomeState& st, Window& win);     // mnuE1a7
void SelectPause(DomeState& st, Window& win, std::int16_t seconds);  // 1, 2, 3, 5 or 8
void SelectFaceTint(Window& win, bool grey);                  // mnuColor, mnuGris
void SelectEdgeTint(Window& win, Canvas& canvas, bool white);  // mnuNoir, mnuBlanc
void TogglePictureOption(Window& win);                          // mnuBmp
void ToggleGifOption(Window& win);                              // mnuGif
void ToggleSceneOption(DomeState& st, Window& win, bool withShade);  // mnuG3DCouleur, mnuG3DOmbre

// The face tint and the files of the drawing request, as the menus stand now. Each run
// reads them as it starts, and RunOptionMenu again after every item, so that a tint or
// a file chosen while a drawing runs counts for the rest of it.
void ReadDrawingOptions(const Window& win, DrawingRequest& request);

// One of the menu items above by its name; false when the name is none of them.
bool RunOptionMenu(DomeState& st, Window& win, Canvas& canvas, const std::string& item);

// csh or csv moved: its display box follows, and a picture that stands is drawn again.
void ViewScrollChanged(DomeState& st, Window& win, Canvas& canvas, const std::string& bar);
// txth or txtv changed: it shows its scroll bar's value again.
void DisplayBoxChanged(Window& win, const std::string& box);

// Right mouse button on cmdGo.
void ToggleGifMode(DomeState& st, Window& win);
