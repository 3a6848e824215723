#pragma once
// The view turns of the polyhedron (tilt by csv, then spin by csh), the turn about the
// preset axis used by the animation frames, and the world seen in canvas pixels.

#include <array>

#include "core/canvas.h"
#include "core/dome_state.h"
#include "core/window.h"

void ApplyTilt(DomeState& st, Window& win);
void ApplySpin(DomeState& st, Window& win);
// Turn of (x, y, z) by angle radians about (AxisX, AxisY, AxisZ).
std::array<double, 3> TurnAboutAxis(const DomeState& st, double x, double y, double z, double angle);
// A world point (x, z) in canvas pixels, for filled polygons.
PixelPoint WorldToPixel(const DomeState& st, double x, double z);
