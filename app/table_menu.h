// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu items «Tables»: the density list or the characteristics table takes the place
// of the canvas in lstDensité.

#include <string>

#include "core/dome_state.h"
#include "core/window.h"

inline const std::string kTableList = "lstDensité";

void ShowDensityList(DomeState& st, Window& win);           // mnuDens
void ShowCharacteristicsTable(DomeState& st, Window& win);  // mnuCaract
