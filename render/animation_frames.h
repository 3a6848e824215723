// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 36 frames of the turning dome, normal or dual.

#include <functional>
#include <string>

#include "core/canvas.h"
#include "core/dome_output.h"
#include "core/dome_state.h"
#include "core/run_host.h"
#include "render/dome_pass.h"

// The frames are turned 1, 3, ..., 71 degrees about the preset axis.
constexpr int kAnimationFrames = 36;
inline int AnimationFrameDegrees(int frame) { return 1 + 2 * frame; }
// The filling pass of frame 0 .. kAnimationFrames − 1.
Pass AnimationFramePass(const DomeState& st, const DomeDrawOptions& options, int frame);

// Frame after frame: drawFrame paints the dome with the filling pass of the frame, then the
// canvas is shown and saved as a frame of the shape.
void DrawAnimationFrames(DomeState& st, Canvas& canvas, RunHost& host, DomeOutput& out, const DomeDrawOptions& options,
                         DomeShape shape, const std::function<void(const Pass& pass, int frame)>& drawFrame);
