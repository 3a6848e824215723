// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number rules shared by every folder: rounding to nearest with ties to even, the
// reading of a number typed into a text box, and numbers written in a field of blanks.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

// Nearest integer, halves to the even neighbour (the default rounding mode).
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

// The power of ten of the first significant digit of a well-formed number that a double
// cannot hold ("1e999" → 999, "0.0001e-999" → -1003, 10 000 digits → 9 999), kept within
// a million either way: its sign says whether the number is too large or too small.
inline long DecimalOrderOf(const std::string& body) {
  constexpr long kFar = 1000000;
  std::size_t i = 0;
  if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
  long order = 0;
  bool significant = false;
  for (; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i) {
    if (body[i] != '0') significant = true;
    if (significant && order < kFar) ++order;
  }
  --order;  // the first significant digit of the whole part stands for 10^(digits - 1)
  if (i < body.size() && body[i] == '.') {
    ++i;
    if (!significant) order = -1;
    for (; !significant && i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i) {
      if (body[i] != '0') significant = true;
      else if (order > -kFar) --order;
    }
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i;
  }
  long exponent = 0;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    const bool negative = i < body.size() && body[i] == '-';
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    for (; i < body.size(); ++i) {
      if (exponent < kFar) exponent = exponent * 10 + (body[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return order + exponent;
}

// The text as a decimal number: optional blanks around it, an optional sign, digits with
// a point or a comma as decimal separator, an optional exponent. Anything else: no value.
// A number too large for a double is infinity of its sign ("1e999", 10 000 digits), so that
// it is refused as out of range and not as text; one too small to hold is zero of its sign.
inline std::optional<double> ParseNumber(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::nullopt;
  std::size_t end = text.find_last_not_of(" \t");
  std::string body = text.substr(begin, end - begin + 1);
  for (char& c : body) {
    if (c == ',') c = '.';
  }
  bool digit = false;
  std::size_t i = 0;
  if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') { ++i; digit = true; }
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') { ++i; digit = true; }
  }
  if (!digit) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    bool expDigit = false;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') { ++i; expDigit = true; }
    if (!expDigit) return std::nullopt;
  }
  if (i != body.size()) return std::nullopt;
  // from_chars ignores the locale, so a French desktop reads "3.5" and "3,5" alike.
  const char* first = body.c_str();
  if (*first == '+') ++first;
  double value = 0;
  auto [ptr, ec] = std::from_chars(first, body.c_str() + body.size(), value);
  if (ec == std::errc::result_out_of_range) {
    const double magnitude = DecimalOrderOf(body) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return body[0] == '-' ? -magnitude : magnitude;
  }
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A rounded value that fits a signed 16-bit field, or no value (never a wrap-around).
inline std::optional<std::int16_t> ToInt16(double v) {
  double r = RoundHalfEven(v);
  if (!(r >= std::numeric_limits<std::int16_t>::min() && r <= std::numeric_limits<std::int16_t>::max()))
    return std::nullopt;
  return static_cast<std::int16_t>(r);
}

// value right-aligned in width characters, blanks before it: (3, 2) → " 3".
inline std::string FormatRight(long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  return digits;
}

// The rounded value with its sign first and its digits right-aligned in width characters
// behind it: (−3, 2) → "- 3", (12, 2) → "+12"; halves round up.
inline std::string FormatSigned(double value, int width) {
  const long long n = static_cast<long long>(std::floor(value + 0.5));
  std::string digits = std::to_string(n < 0 ? -n : n);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  return (n < 0 ? "-" : "+") + digits;
}
