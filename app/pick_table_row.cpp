// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pick_table_row.h"

#include <optional>
#include <string>

#include "app/choice_of_n.h"
#include "app/requests.h"
#include "app/table_menu.h"
#include "core/trim_blanks.h"

namespace {

// The text up to the first blank, and what follows it, trimmed; nothing without a blank.
std::optional<std::pair<std::string, std::string>> SplitAtBlank(const std::string& text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string::npos) return std::nullopt;
  return std::make_pair(text.substr(0, blank), TrimBlanks(text.substr(blank + 1)));
}

// «    [ 3; 1] =>   13»: a and b into txta and txtb; N stays as it is.
bool PickDensityRow(Window& win, int row) {
  if (row <= 6) return false;  // header rows, or no row selected
  const std::string r = TrimBlanks(win.ListRow(kTableList, row));
  const std::size_t arrow = r.find(" =>");
  if (r.empty() || r[0] != '[' || arrow == std::string::npos) return false;
  const std::string inner = r.substr(1, arrow - 1);  // « 3; 1]»
  const std::size_t semi = inner.find(';');
  const std::size_t close = inner.find(']');
  if (semi == std::string::npos || close == std::string::npos || close < semi) return false;
  const std::string a = TrimBlanks(inner.substr(0, semi));
  const std::string b = TrimBlanks(inner.substr(semi + 1, close - semi - 1));
  if (a.empty() || b.empty()) return false;
  win.SetText("txta", a);
  win.SetText("txtb", b);
  return true;
}

// «4 32  2  1092      8736 13104  4370»: N, a and b into txtN, txta and txtb.
bool PickCharacteristicsRow(DomeState& st, Window& win, int row) {
  const std::string r = TrimBlanks(win.ListRow(kTableList, row));
  if (row <= 7 || r.empty()) return false;  // header rows and the blank rows between groups
  const auto n = SplitAtBlank(r);
  if (!n) return false;
  const auto a = SplitAtBlank(n->second);
  if (!a || a->first.empty() || a->second.empty()) return false;
  const std::string b = SplitAtBlank(a->second) ? SplitAtBlank(a->second)->first : a->second;
  win.SetText("txtN", n->first);  // runs the rule of txtN, which checks N
  win.SetText("txta", a->first);
  win.SetText("txtb", b);
  // Also when txtN already showed this N: the view starts again from the presets.
  ApplyViewPresets(st, win);
  return true;
}

}  // namespace

void PickTableRow(DomeState& st, Window& win, Canvas& canvas) {
  const int row = win.ListSelected(kTableList);
  bool picked = false;
  if (win.Checked("mnuCaract")) picked = PickCharacteristicsRow(st, win, row);
  else if (win.Checked("mnuDens")) picked = PickDensityRow(win, row);
  if (picked) RequestDraw(st, win, canvas);
}
