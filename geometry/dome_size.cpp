// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry/dome_size.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Returns a view into the caller's characters, so it is valid no longer than they are. Text made
// of blanks alone becomes empty.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Digits with at most one decimal point or comma, at least one digit: "2", "1,5", ".5".
// No sign, no exponent, nothing else.
std::optional<double> PlainDecimal(std::string_view text) {
  text = Trimmed(text);
  std::string digits;
  int separators = 0, digitCount = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      ++digitCount;
      digits += c;
    } else if (c == '.' || c == ',') {
      if (++separators > 1) return std::nullopt;
      // A comma is rewritten as a point because std::from_chars reads a point whatever the locale.
      digits += '.';
    } else {
      return std::nullopt;
    }
  }
  // Refuses an empty text and a lone separator, which pass the loop without a digit.
  if (digitCount == 0) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The number must use up all the digits. A run of digits too large for a double is reported as
  // an error by from_chars and gives nothing.
  if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::string RadiusRangeText() { return "un nombre de mètres de 0,001 à 1 000 000"; }

std::string CutFractionRefusal(const std::string& typed) {
  return "la coupe « " + typed + " » n'est pas une fraction de la hauteur au-dessus de 0 et jusqu'à 1 (« 3/8 », « 0,5 », « 1 »)";
}

std::optional<double> ParseRadius(std::string_view text) {
  const std::optional<double> value = PlainDecimal(text);
  // Both ends are accepted: "0,001" passes and "0,0005" does not.
  if (!value || !(*value >= kSmallestRadius && *value <= kLargestRadius)) return std::nullopt;
  return value;
}

std::optional<double> ParseCutFraction(std::string_view text) {
  text = Trimmed(text);
  std::optional<double> value;
  // Splits at the first slash, so in "1/2/3" the second part is "2/3", which PlainDecimal refuses.
  // Each part is trimmed separately, so "3 / 8" gives 0.375.
  if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
    const std::optional<double> top = PlainDecimal(text.substr(0, slash));
    const std::optional<double> bottom = PlainDecimal(text.substr(slash + 1));
    // Zero below the slash is turned away before the division.
    if (!top || !bottom || *bottom == 0) return std::nullopt;
    value = *top / *bottom;
  } else {
    value = PlainDecimal(text);
  }
  // Shared by both spellings: "8/3" is refused like "2,5", and "0/5" like "0".
  if (!value || *value <= 0 || *value > 1) return std::nullopt;
  return value;
}
