#include "render/dome.h"

// Placeholder bodies until the domes land.
void DrawDome(DomeState&, Canvas&, Window&, int) {}
void DrawDomeFrames(DomeState&, Canvas&, Window&) {}
