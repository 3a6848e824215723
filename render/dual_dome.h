#pragma once
// The dual dome (step 7): N-gons about the polyhedron vertices, then hexagons.

#include "core/dome_state.h"
#include "core/window.h"
#include "core/canvas.h"
#include "render/dome.h"

void DrawDualDome(DomeState& st, Canvas& canvas, Window& win);
void DrawDualFrames(DomeState& st, Canvas& canvas, Window& win);

// Hexagons that come twice with the same pixels are filled once unless every occurrence
// is asked for (the tests compare both images).
void DrawDualDome(DomeState& st, Canvas& canvas, Window& win, const DomeDrawOptions& options);
void DrawDualFrames(DomeState& st, Canvas& canvas, Window& win, const DomeDrawOptions& options);
