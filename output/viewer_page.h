#pragma once
// The viewer page "Orbelo.htm", rewritten so that its viewer shows the new scene file.

#include "app/dome_state.h"
#include "app/window.h"

void RewriteViewerPage(DomeState& st, Window& win);
