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

// Frames at 1, 3, ..., 71 degrees about the preset axis: drawFrame paints the dome with
// the filling pass of that frame, then the canvas is shown and saved as a frame of the shape.
void DrawAnimationFrames(DomeState& st, Canvas& canvas, RunHost& host, DomeOutput& out, const DomeDrawOptions& options,
                         DomeShape shape, const std::function<void(const Pass& pass)>& drawFrame);
