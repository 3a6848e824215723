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

// The message of an unexpected failure at start-up, after which the program ends.
std::string UnexpectedFailureText();
