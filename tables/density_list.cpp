// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "geometry/lattice.h"
#include "tables/density_entry.h"
#include "tables/tables.h"

namespace {

constexpr int kTableEntryCount = 364;

const char* const kDensityHeader[] = {
    "    Liste des densités ",
    "       a² + ab + b²",
    "en fonction des paramètres",
    "       a    et   b",
    " ",
    "    [ a; b] => Densité",
    "    ˜˜˜˜˜˜˜˜˜˜˜˜˜˜˜˜˜˜",
};

}  // namespace

int CollectDensities(DomeState& st) {
  // The loop counters are our own: the dome built last keeps its a, b and T.
  std::vector<std::string> entries;
  for (int a = 1; a <= st.MaxA; ++a) {
    for (int b = 0; b <= a; ++b) {
      const int t = a * (a + b) + b * b;
      if (t > kLatticeDensityLimit) break;  // larger b only give larger T
      entries.push_back(DensityEntry(a, b, t));
    }
  }
  // A plain text sort orders by T (four digits lead); for equal T the digits of a decide,
  // so (11, 2) comes before (7, 7).
  std::sort(entries.begin(), entries.end());

  const int count = static_cast<int>(entries.size());
  st.TableEntries.Resize(std::max(kTableEntryCount, count));
  for (int i = 1; i <= count; ++i) st.TableEntries(i) = entries[i - 1];
  return count;
}

std::vector<std::string> DensityListRows(DomeState& st) {
  const int count = CollectDensities(st);
  std::vector<std::string> rows(std::begin(kDensityHeader), std::end(kDensityHeader));
  for (int i = 1; i <= count; ++i) {
    const auto entry = ReadDensityEntry(st.TableEntries(i));
    if (!entry) continue;  // only CollectDensities writes the entries
    rows.push_back("    [" + FormatRight(entry->A, 2) + ";" + FormatRight(entry->B, 2) + "] => " + FormatRight(entry->T, 4));
  }
  return rows;
}
