/*
 * Prepares the window for either table; rows must be added after this call, since emptying the
 * list is its last step.
 */
#include "tables/table_view.h"

void ShowTableList(Window& win, const std::string& checkedItem, const std::string& uncheckedItem, int widthTwips) {
  win.SetChecked(checkedItem, true);
  win.SetChecked(uncheckedItem, false);
  win.SetBounds(kTableList, kTableListLeft, kTableListTop, widthTwips, kTableListHeight);
  win.SetVisible("pct1", false);
  win.SetVisible(kTableList, true);
  win.SetFocus("txta");
  win.ListClear(kTableList);
}
