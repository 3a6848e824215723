#pragma once
// The step sequencer: the selected steps in their fixed order, with captions, pauses,
// the scene file around steps 6 and 7 and the viewer page at the end.

#include <cstdint>

#include "core/dome_state.h"
#include "core/window.h"
#include "core/canvas.h"

void RunSteps(DomeState& st, Window& win, Canvas& canvas);
void ShowStepCaption(Window& win, int k);
void Pause(Window& win, std::int16_t seconds);

// Entry points of the window rules: a Draw command (cmdGo, a table row) and a redraw after a
// scroll-bar change. A request that arrives while a run lets events run is kept and run
// once the current run ends; runs never nest.
void RequestDraw(DomeState& st, Window& win, Canvas& canvas);
void RequestRedraw(DomeState& st, Window& win, Canvas& canvas);
