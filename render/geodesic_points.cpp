#include "render/geodesic_points.h"

// Placeholder bodies until the drawing code lands.
void ChooseModelFace(DomeState&) {}
void DrawGeodesicPoints(const DomeState&, Canvas&) {}
