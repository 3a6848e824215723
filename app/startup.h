// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up of the main window: constants, the world window of the canvas, the default
// options and the view presets for the default N. Nothing is drawn.

#include <string>

#include "core/dome_state.h"
#include "core/window.h"
#include "core/canvas.h"

// False when an unexpected failure stopped it; the message has then been shown and the
// window asked to end the program.
bool StartUp(DomeState& st, Window& win, Canvas& canvas);

// The start's work on the program's own folder that needs no window, so that it can be
// done ahead, on a thread of its own, while the window is made: whether the folder takes
// files and, when it does, the leftovers of a run cut short removed from it.
struct ReadiedFolder {
  std::string Folder;  // ending in '/', as StartUp names it
  bool TakesFiles = false;
  bool LeftoversRemoved = false;
};
ReadiedFolder ReadyProgramFolder(const std::string& programFolder) noexcept;

// StartUp with that work done ahead for the program's folder; for another folder, or with
// none, StartUp does the work itself.
bool StartUp(DomeState& st, Window& win, Canvas& canvas, const ReadiedFolder* readied);

// The message of an unexpected failure at start-up, after which the program ends.
std::string UnexpectedFailureText();
