#pragma once
// The ordered density list and the characteristics table, shown in lstDensité.

#include "core/dome_state.h"
#include "core/window.h"

// Fills TableEntries with the sorted entries; returns their number. Touches nothing of the
// dome that was built last (LatticeA, LatticeB, Density keep their values).
int CollectDensities(DomeState& st);
// The Click rules of mnuDens and mnuCaract: the list box takes the place of the canvas.
void ShowDensityList(DomeState& st, Window& win);
void ShowCharacteristicsTable(DomeState& st, Window& win);
