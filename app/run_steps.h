// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The step sequencer: the selected steps in their fixed order, with captions, pauses,
// the scene file around steps 6 and 7 and the viewer page at the end.

#include <cstdint>

#include "core/dome_state.h"
#include "core/window.h"
#include "core/canvas.h"

void RunSteps(DomeState& st, Window& win, Canvas& canvas);
// The same steps drawn again for the canvas alone, once its size on screen has changed:
// no pause, no file, and the picture shown only when whole.
void RunStepsForView(DomeState& st, Window& win, Canvas& canvas);
void ShowStepCaption(Window& win, int k);
void Pause(Window& win, std::int16_t seconds);
