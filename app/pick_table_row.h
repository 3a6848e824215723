// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A row picked in lstDensité: draw the dome it names.

#include "core/dome_state.h"
#include "core/window.h"
#include "core/canvas.h"

void PickTableRow(DomeState& st, Window& win, Canvas& canvas);
