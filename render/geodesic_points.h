// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The model face nearest the viewer, and the lattice points of every face carried to
// the sphere (step 5).

#include "core/dome_state.h"
#include "core/canvas.h"

void ChooseModelFace(DomeState& st);
void DrawGeodesicPoints(const DomeState& st, Canvas& canvas);
