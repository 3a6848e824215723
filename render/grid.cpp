#include "render/grid.h"

// Placeholder bodies until the drawing code lands.
void SetGridFaceRanges(DomeState&, int) {}
void DrawLatticeGrid(DomeState&, Canvas&) {}
void DrawFrontEdges(DomeState&, Canvas&) {}
