// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture of step 1: the generating polyhedron.

#include "core/dome_state.h"
#include "core/run_host.h"
#include "core/canvas.h"

void DrawStep1(DomeState& st, Canvas& canvas, RunHost& host);
