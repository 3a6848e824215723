// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/animation_frames.h"

// Turns a frame number into a filling pass at that frame's angle, and runs the sequence in which a
// callback paints with each pass before the canvas is saved.
Pass AnimationFramePass(const DomeState& st, const DomeDrawOptions& options, int frame) {
  Pass pass;
  pass.Fill = true;
  pass.Turned = true;
  pass.EveryOccurrence = options.FillEveryOccurrence;
  // Radians, by the record's own PiValue: frame 35, at 71 degrees, gets 71/180 of it.
  pass.Angle = double(st.PiValue) * AnimationFrameDegrees(frame) / 180;
  return pass;
}

void DrawAnimationFrames(DomeState& st, Canvas& canvas, RunHost& host, DomeOutput& out, const DomeDrawOptions& options,
                         DomeShape shape, const std::function<void(const Pass& pass, int frame)>& drawFrame) {
  for (int frame = 0; frame < kAnimationFrames; ++frame) {
    // Between frames only quitting and stopping are let through; they end the sequence.
    host.LetQuitThrough();
    // Leaves the loop only, so a stopped run still reaches EndFrames and gets its normal pointer
    // back.
    if (host.RunStopped()) break;
    drawFrame(AnimationFramePass(st, options, frame), frame);
    canvas.RefreshCanvas();
    out.SaveFrame(canvas, shape, AnimationFrameDegrees(frame));
  }
  out.EndFrames();
  host.SetNormalPointer();
}
