// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Draw command: check N, size the tables, build the polyhedron and the lattice, run
// the steps.

#include "core/dome_state.h"
#include "core/window.h"
#include "core/canvas.h"

void DrawCommand(DomeState& st, Window& win, Canvas& canvas);

// a and b from txta and txtb into LatticeA and LatticeB, by the rules of dome_parameters.h:
// each refusal is told and its box put right before the next check.
void ReadLatticeBoxes(DomeState& st, Window& win);
