// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/table_menu.h"

#include <string>
#include <vector>

#include "core/numbers.h"
#include "tables/tables.h"

namespace {

// The list box's place in twips, that of the window design; its width follows the table.
constexpr int kTableListLeft = 2760;
constexpr int kTableListTop = 80;
constexpr int kTableListHeight = 7968;
constexpr int kDensityListWidth = 3165;
const int kCharacteristicsWidth = static_cast<int>(RoundHalfEven(4187.5));

// Checks the menu item of the table shown, sizes the list box, swaps it for the canvas,
// empties it and fills it with the rows.
void ShowTableList(Window& win, const std::string& checkedItem, const std::string& uncheckedItem, int widthTwips,
                   const std::vector<std::string>& rows) {
  win.SetChecked(checkedItem, true);
  win.SetChecked(uncheckedItem, false);
  win.SetBounds(kTableList, kTableListLeft, kTableListTop, widthTwips, kTableListHeight);
  win.SetVisible("pct1", false);
  win.SetVisible(kTableList, true);
  win.SetFocus("txta");
  win.ListClear(kTableList);
  for (const std::string& row : rows) win.ListAdd(kTableList, row);
}

}  // namespace

void ShowDensityList(DomeState& st, Window& win) {
  ShowTableList(win, "mnuDens", "mnuCaract", kDensityListWidth, DensityListRows(st));
}

void ShowCharacteristicsTable(DomeState& st, Window& win) {
  ShowTableList(win, "mnuCaract", "mnuDens", kCharacteristicsWidth, CharacteristicsRows(st));
}
