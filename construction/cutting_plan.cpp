// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction/cutting_plan.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

// Packs the struts into stock bars: gives up on a type longer than a bar, places the rest longest
// first into the fullest bar that still takes them, then gathers bars with equal pieces into
// patterns.
CuttingPlan PlanCuts(const std::vector<double>& cutMm, const std::vector<int>& counts, double stockMm) {
  // A hair of a millimetre so that two halves of a bar fit in it.
  constexpr double kFit = 1e-6;
  CuttingPlan plan;
  plan.stockMm = stockMm;
  for (std::size_t t = 0; t < cutMm.size(); ++t)
    if (counts[t] > 0 && cutMm[t] > stockMm + kFit) {
      plan.tooLong = int(t);
      return plan;
    }

  std::vector<std::size_t> longestFirst;
  for (std::size_t t = 0; t < cutMm.size(); ++t)
    if (counts[t] > 0 && cutMm[t] > 0) longestFirst.push_back(t);
  std::stable_sort(longestFirst.begin(), longestFirst.end(), [&](std::size_t x, std::size_t y) { return cutMm[x] > cutMm[y]; });

  std::vector<std::vector<int>> bars;         // the pieces of each bar
  std::vector<double> left;                   // what is left of each bar
  std::multiset<std::pair<double, int>> room;  // (left, bar), to find the tightest fit
  for (std::size_t t : longestFirst)
    for (int i = 0; i < counts[t]; ++i) {
      // With 6000 mm bars and pieces 2 × 2500 and 2 × 1000, the first 1000 fills bar 0 and the
      // second opens bar 1.
      auto fit = room.lower_bound({cutMm[t] - kFit, -1});
      int bar;
      if (fit == room.end()) {
        bar = int(bars.size());
        bars.emplace_back(cutMm.size(), 0);
        left.push_back(stockMm);
      } else {
        bar = fit->second;
        // The key holds the old remainder, so the entry leaves the set here and returns below with
        // the new one.
        room.erase(fit);
      }
      ++bars[std::size_t(bar)][t];
      // kFit lets a piece overrun by a hair, so the remainder stops at 0.
      left[std::size_t(bar)] = std::max(0.0, left[std::size_t(bar)] - cutMm[t]);
      room.insert({left[std::size_t(bar)], bar});
    }

  std::map<std::vector<int>, StockPattern> byPieces;
  for (std::size_t b = 0; b < bars.size(); ++b) {
    StockPattern& pattern = byPieces[bars[b]];
    pattern.pieces = bars[b];
    ++pattern.bars;
    // Bars with equal pieces were cut in the same order, so each writes the same remainder.
    pattern.wasteMm = left[b];
    plan.wasteMm += left[b];
  }
  plan.barCount = int(bars.size());
  for (auto& [pieces, pattern] : byPieces) plan.patterns.push_back(pattern);
  std::stable_sort(plan.patterns.begin(), plan.patterns.end(),
                   [](const StockPattern& x, const StockPattern& y) { return x.bars > y.bars; });
  return plan;
}
