// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The requests of the window rules: a Draw command (cmdGo, a table row) and a redraw after
// a scroll-bar change. A request that arrives while a run lets events run is kept and run
// once the current run ends; runs never nest.

#include "core/canvas.h"
#include "core/dome_state.h"
#include "core/window.h"

void RequestDraw(DomeState& st, Window& win, Canvas& canvas);
void RequestRedraw(DomeState& st, Window& win, Canvas& canvas);
// The canvas's size on screen has changed: the picture is drawn again for it alone.
void RequestViewRedraw(DomeState& st, Window& win, Canvas& canvas);
