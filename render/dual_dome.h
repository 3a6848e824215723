// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dual dome (step 7): N-gons about the polyhedron vertices, then hexagons; its scene
// lines, picture and frames go through out.

#include "core/canvas.h"
#include "core/dome_output.h"
#include "core/dome_state.h"
#include "core/run_host.h"
#include "render/dome_pass.h"

void DrawDualDome(DomeState& st, Canvas& canvas, RunHost& host, DomeOutput& out, const DomeDrawOptions& options = {});
void DrawDualFrames(DomeState& st, Canvas& canvas, RunHost& host, DomeOutput& out, const DomeDrawOptions& options = {});
