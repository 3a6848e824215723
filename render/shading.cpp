#include "render/shading.h"

// Placeholder bodies until the drawing code lands.
void ComputeLights(DomeState&) {}
std::array<int, 3> RgbToHls(double, double, double) { return {0, 0, 0}; }
std::array<double, 3> HlsToRgb(int, double, double) { return {0, 0, 0}; }
Rgb ComputeFaceColour(const DomeState&, const Window&, double, double, double) { return 0; }
