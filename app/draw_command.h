#pragma once
// The Draw command: check N, size the tables, build the polyhedron and the lattice, run
// the steps.

#include "core/dome_state.h"
#include "core/window.h"
#include "core/canvas.h"

void DrawCommand(DomeState& st, Window& win, Canvas& canvas);
