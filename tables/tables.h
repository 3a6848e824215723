// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ordered density list and the characteristics table, as the rows of the list that
// shows them.

#include <string>
#include <vector>

#include "core/dome_state.h"

// Fills TableEntries with the sorted entries; returns their number. Touches nothing of the
// dome that was built last (LatticeA, LatticeB, Density keep their values).
int CollectDensities(DomeState& st);
// The rows of each table, its header first (TableEntries filled on the way).
std::vector<std::string> DensityListRows(DomeState& st);
std::vector<std::string> CharacteristicsRows(DomeState& st);
