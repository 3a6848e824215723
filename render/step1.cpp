#include "render/step1.h"

// Placeholder bodies until the drawing code lands.
PixelPoint WorldToPixel(const DomeState&, double, double) { return {}; }
void DrawStep1(DomeState&, Canvas&, Window&) {}
