/*
 * Turns lattice points into fixed-width text keys and back. A key is a sign and two places for s,
 * a semicolon, then two places for t, so (5, 7) is "+ 5; 7". LatticeKey uses the direct writer for
 * values that fit and falls back on the general formatters for the others, whose keys may be
 * longer. The parser reads by position and accepts the blanks that the padding leaves.
 */
#include "geometry/lattice.h"

#include <cmath>
#include <cstdlib>

std::string FormatRight(long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  return digits;
}

std::string FormatSigned(double value, int width) {
  // Halves go up: 2.5 becomes 3 and -2.5 becomes -2. The width counts the digits without the sign,
  // which stands before the padding.
  const long long n = static_cast<long long>(std::floor(value + 0.5));
  std::string digits = std::to_string(n < 0 ? -n : n);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  return (n < 0 ? "-" : "+") + digits;
}

std::string LatticeKey(int s, int t) {
  char key[kLatticeKeyWidth];
  if (WriteLatticeKey(key, s, t)) return std::string(key, kLatticeKeyWidth);
  return FormatSigned(s, 2) + ";" + FormatRight(t, 2);
}

bool WriteLatticeKey(char* out, int s, int t) {
  // t has two places in which a minus must also fit, hence -9 as its lower bound. On false nothing
  // has been written to out.
  if (s < -99 || s > 99 || t < -9 || t > 99) return false;
  const int m = s < 0 ? -s : s;
  out[0] = s < 0 ? '-' : '+';
  out[1] = m < 10 ? ' ' : static_cast<char>('0' + m / 10);
  out[2] = static_cast<char>('0' + m % 10);
  out[3] = ';';
  out[4] = t < 0 ? '-' : t < 10 ? ' ' : static_cast<char>('0' + t / 10);
  out[5] = static_cast<char>('0' + (t < 0 ? -t : t) % 10);
  return true;
}

namespace {

// A signed integer written with blanks before it or between its sign and its digits.
bool ParseField(std::string_view field, int& value) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  while (i < field.size() && field[i] == ' ') ++i;
  // A field that is blank or holds just a sign is no number. On failure value keeps what it had.
  if (i == field.size()) return false;
  int v = 0;
  for (; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
    v = v * 10 + (field[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

}  // namespace

bool ParseLatticeKey(std::string_view key, int& s, int& t) {
  // Characters after the sixth are ignored, so the first key of a longer record can be read in
  // place. When t is bad, s may already have been written.
  if (key.size() < 6 || key[3] != ';') return false;
  return ParseField(key.substr(0, 3), s) && ParseField(key.substr(4, 2), t);
}
