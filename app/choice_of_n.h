// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The choice of N in txtN and the preset view that comes with each N.

#include "core/dome_state.h"
#include "core/window.h"

// The change rule of txtN: only "3", "4" and "5" are taken; anything else is told and
// replaced by "5".
void ReadChoiceOfN(DomeState& st, Window& win);

// The scroll bars and the animation axis of the N in txtN; the picture shown is out of
// date from now on (DomeShown 0).
void ApplyViewPresets(DomeState& st, Window& win);
