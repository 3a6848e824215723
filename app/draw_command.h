#pragma once
// The Draw command: check N, size the tables, build the polyhedron and the lattice, run
// the steps.

#include "app/dome_state.h"
#include "app/window.h"
#include "render/canvas.h"

void DrawCommand(DomeState& st, Window& win, Canvas& canvas);
