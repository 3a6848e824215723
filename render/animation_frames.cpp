// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/animation_frames.h"

void DrawAnimationFrames(DomeState& st, Canvas& canvas, RunHost& host, DomeOutput& out, const DomeDrawOptions& options,
                         DomeShape shape, const std::function<void(const Pass& pass)>& drawFrame) {
  Pass pass;
  pass.Fill = true;
  pass.Turned = true;
  pass.EveryOccurrence = options.FillEveryOccurrence;
  // Degrees 1, 3, ..., 71: the loop bound of 71.9 stops it after the 36th frame.
  for (int degrees = 1; degrees <= 71; degrees += 2) {
    // Between frames only quitting and stopping are let through; they end the sequence.
    host.LetQuitThrough();
    if (host.RunStopped()) break;
    pass.Angle = double(st.PiValue) * degrees / 180;
    drawFrame(pass);
    canvas.RefreshCanvas();
    out.SaveFrame(canvas, shape, degrees);
  }
  out.EndFrames();
  host.SetNormalPointer();
}
