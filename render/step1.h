#pragma once
// The picture of step 1: the generating polyhedron.

#include "core/dome_state.h"
#include "core/window.h"
#include "core/canvas.h"

// A world point (x, z) in canvas pixels, for filled polygons.
PixelPoint WorldToPixel(const DomeState& st, double x, double z);
void DrawStep1(DomeState& st, Canvas& canvas, Window& win);
