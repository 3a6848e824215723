// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The struts cut from stock bars of one length: how many bars, what each bar gives, and
// what is left over. Longest struts first, each into the bar that it leaves the least of
// (best fit decreasing), which stays within 11/9 of the fewest bars possible.

#include <vector>

struct StockPattern {
  std::vector<int> pieces;  // how many of each strut type one bar gives
  int bars = 0;             // how many bars are cut this way
  double wasteMm = 0;       // left of each of them
};

struct CuttingPlan {
  double stockMm = 0;
  int barCount = 0;
  double wasteMm = 0;  // over all the bars
  int tooLong = -1;    // the first strut type longer than a bar (then there is no plan)
  std::vector<StockPattern> patterns;  // the most bars first
};

// cutMm[t] and counts[t]: the cut length and number of the struts of type t; stockMm > 0.
// The saw's kerf is taken as nothing.
CuttingPlan PlanCuts(const std::vector<double>& cutMm, const std::vector<int>& counts, double stockMm);
