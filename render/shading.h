#pragma once
// The four lights and the shading rule of the filled faces of steps 6 and 7.

#include <array>

#include "core/dome_state.h"
#include "core/window.h"
#include "core/canvas.h"

void ComputeLights(DomeState& st);
// hue 0..239, luminance 0..240, saturation 0..240, whole numbers
std::array<int, 3> RgbToHls(double red, double green, double blue);
std::array<double, 3> HlsToRgb(int hue, double luminance, double saturation);
// Colour of a face whose outward direction is (cx, cy, cz); colour or grey by the tint menu.
Rgb ComputeFaceColour(const DomeState& st, const Window& win, double cx, double cy, double cz);
