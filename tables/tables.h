#pragma once
// The ordered density list and the characteristics table, shown in lstDensité.

#include "app/dome_state.h"
#include "app/window.h"

// Fills TableEntries with the sorted entries; returns their number.
int CollectDensities(DomeState& st);
void ShowDensityList(DomeState& st, Window& win);
void ShowCharacteristicsTable(DomeState& st, Window& win);
