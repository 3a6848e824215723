// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An entry of TableEntries: «0013 = [3;1]», T with four digits and leading zeros, then the
// pair (a, b) as plain decimals.

#include <optional>
#include <string>

struct DensityPair {
  int T = 0;
  int A = 0;
  int B = 0;
};

std::string DensityEntry(int a, int b, int t);
// The three numbers of an entry, or nothing when the text is not one.
std::optional<DensityPair> ReadDensityEntry(const std::string& entry);
