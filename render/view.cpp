#include "render/view.h"

// Placeholder bodies until the drawing code lands.
void ApplyTilt(DomeState&, Window&) {}
void ApplySpin(DomeState&, Window&) {}
std::array<double, 3> TurnAboutAxis(const DomeState&, double x, double y, double z, double) { return {x, y, z}; }
