#pragma once
// The dual dome (step 7): N-gons about the polyhedron vertices, then hexagons.

#include "app/dome_state.h"
#include "app/window.h"
#include "render/canvas.h"

void DrawDualDome(DomeState& st, Canvas& canvas, Window& win);
void DrawDualFrames(DomeState& st, Canvas& canvas, Window& win);
