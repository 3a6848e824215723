// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The normal geodesic dome (step 6), its wire frame (step 5), the corner tables of the
// dual, and the 36 animation frames.

#include "core/canvas.h"
#include "core/dome_output.h"
#include "core/dome_state.h"
#include "core/run_host.h"
#include "render/dome_pass.h"

// The wire-frame pass draws the front half (and fills the corner tables); the shaded pass
// paints the dome, writes its scene lines and saves its picture and frames through out.
void DrawDome(DomeState& st, Canvas& canvas, RunHost& host, DomeOutput& out, PassKind kind,
              const DomeDrawOptions& options = {});
void DrawDomeFrames(DomeState& st, Canvas& canvas, RunHost& host, DomeOutput& out, const DomeDrawOptions& options = {});
