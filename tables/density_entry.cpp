// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/density_entry.h"

#include <charconv>

namespace {

// Reads [begin, end) as one decimal number; a blank, a stray character or a value too large for
// int gives nothing.
std::optional<int> ReadInt(const std::string& text, std::size_t begin, std::size_t end) {
  if (begin >= end || end > text.size()) return std::nullopt;
  int value = 0;
  auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
  if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
  return value;
}

}  // namespace

std::string DensityEntry(int a, int b, int t) {
  std::string digits = std::to_string(t);
  // The zeros make text order follow T up to 9999; a longer T is left whole and would sort out of
  // place.
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return digits + " = [" + std::to_string(a) + ";" + std::to_string(b) + "]";
}

std::optional<DensityPair> ReadDensityEntry(const std::string& entry) {
  // T before " = ", a between "[" and ";", b between ";" and "]".
  const std::size_t equals = entry.find(" = ");
  const std::size_t open = entry.find('[');
  const std::size_t semi = entry.find(';');
  const std::size_t close = entry.find(']');
  // The place of " = " needs no test: if it came after the bracket, ReadInt would meet the bracket
  // and fail.
  if (equals == std::string::npos || open == std::string::npos || semi == std::string::npos ||
      close == std::string::npos || !(open < semi && semi < close))
    return std::nullopt;
  auto t = ReadInt(entry, 0, equals);
  auto a = ReadInt(entry, open + 1, semi);
  auto b = ReadInt(entry, semi + 1, close);
  if (!t || !a || !b) return std::nullopt;
  // T comes first here, as in DensityPair, but last in the arguments of DensityEntry.
  return DensityPair{*t, *a, *b};
}
