#include "app/run_steps.h"

#include "app/draw_command.h"

// Placeholder bodies until the sequencer lands.
void RunSteps(DomeState&, Window&, Canvas&) {}
void ShowStepCaption(Window&, int) {}
void Pause(Window&, std::int16_t) {}
void RequestDraw(DomeState& st, Window& win, Canvas& canvas) { DrawCommand(st, win, canvas); }
void RequestRedraw(DomeState& st, Window& win, Canvas& canvas) {
  if (st.DomeShown == 1) RunSteps(st, win, canvas);
}
