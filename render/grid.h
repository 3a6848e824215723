// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lattice lines of steps 2 to 5 on the faces of the turned polyhedron.

#include "core/dome_state.h"
#include "core/canvas.h"

void SetGridFaceRanges(DomeState& st, int step);
void DrawLatticeGrid(DomeState& st, Canvas& canvas);
void DrawFrontEdges(DomeState& st, Canvas& canvas);
