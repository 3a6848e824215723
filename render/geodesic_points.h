#pragma once
// The model face nearest the viewer, and the lattice points of every face carried to
// the sphere (step 5).

#include "app/dome_state.h"
#include "render/canvas.h"

void ChooseModelFace(DomeState& st);
void DrawGeodesicPoints(const DomeState& st, Canvas& canvas);
