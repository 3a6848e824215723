// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/requests.h"

#include <algorithm>
#include <cstdint>

#include "app/draw_command.h"
#include "app/run_steps.h"

namespace {

// Runs the request and then, once each, whatever request arrived meanwhile.
void Serve(DomeState& st, Window& win, Canvas& canvas, std::int16_t request) {
  RequestQueue& queue = st.Requests;
  queue.Busy = true;
  queue.Pending = RequestQueue::kNone;
  while (request != RequestQueue::kNone && !win.Quitting()) {  // nothing more once the program ends
    // A draw runs whatever is on screen; the other requests need a standing picture and are
    // dropped when DomeShown is not 1.
    if (request == RequestQueue::kDraw) DrawCommand(st, win, canvas);
    else if (st.DomeShown == 1 && request == RequestQueue::kRedraw) RunSteps(st, win, canvas);
    else if (st.DomeShown == 1) RunStepsForView(st, win, canvas);
    // The slot is emptied before the next run starts, so a request arriving during that run is not
    // lost.
    request = queue.Pending;
    queue.Pending = RequestQueue::kNone;
  }
  queue.Busy = false;
}

void Ask(DomeState& st, Window& win, Canvas& canvas, std::int16_t request) {
  RequestQueue& queue = st.Requests;
  if (queue.Busy || queue.StepsRunning) {
    // There is one slot, not a list: five redraws asked for during a run become one, and of
    // different kinds the one with the highest constant stays.
    queue.Pending = std::max(queue.Pending, request);
    return;
  }
  Serve(st, win, canvas, request);
}

}  // namespace

void RequestDraw(DomeState& st, Window& win, Canvas& canvas) { Ask(st, win, canvas, RequestQueue::kDraw); }

void RequestRedraw(DomeState& st, Window& win, Canvas& canvas) { Ask(st, win, canvas, RequestQueue::kRedraw); }

void RequestViewRedraw(DomeState& st, Window& win, Canvas& canvas) { Ask(st, win, canvas, RequestQueue::kView); }
