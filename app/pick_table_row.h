#pragma once
// A row picked in lstDensité: draw the dome it names.

#include "app/dome_state.h"
#include "app/window.h"
#include "render/canvas.h"

void PickTableRow(DomeState& st, Window& win, Canvas& canvas);
