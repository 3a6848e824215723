#include "render/dual_dome.h"

// Placeholder bodies until the domes land.
void DrawDualDome(DomeState&, Canvas&, Window&) {}
void DrawDualFrames(DomeState&, Canvas&, Window&) {}
