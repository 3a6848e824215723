// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry/record_text.h"

#include "core/numbers.h"

// Writes vertex numbers, faces and lattice points as fixed-width text and reads them back by
// character position, so no reader has to search for separators. An unreadable vertex number comes
// back as 0, an unreadable key as false. Vertex numbers keep only their last two digits, so 112
// would be written as «12».
std::string VertexText(int v) {
  const char digits[3] = {static_cast<char>('0' + (v / 10) % 10), static_cast<char>('0' + v % 10), '\0'};
  return digits;
}

std::string FaceText(const std::array<int, 3>& v) {
  return VertexText(v[0]) + "-" + VertexText(v[1]) + "-" + VertexText(v[2]);
}

int FaceVertexNumber(const std::string& face, int k, int vertexCount) {
  // Each number takes two digits and a dash, so k = 2 starts at offset 3. For k = 0 the offset
  // wraps to a huge value, but the k test below returns before it is used.
  const std::size_t at = static_cast<std::size_t>(3 * (k - 1));
  if (k < 1 || k > 3 || at + 2 > face.size()) return 0;
  const char hi = face[at], lo = face[at + 1];
  if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return 0;
  const int v = (hi - '0') * 10 + (lo - '0');
  return v >= 1 && v <= vertexCount ? v : 0;
}

std::array<int, 3> FaceVertexNumbers(const std::string& face) {
  return {FaceVertexNumber(face, 1), FaceVertexNumber(face, 2), FaceVertexNumber(face, 3)};
}

std::string LatticeKey(int s, int t) {
  char key[kLatticeKeyWidth];
  if (WriteLatticeKey(key, s, t)) return std::string(key, kLatticeKeyWidth);
  return FormatSigned(s, 2) + ";" + FormatRight(t, 2);
}

bool WriteLatticeKey(char* out, int s, int t) {
  // t has two columns and no separate sign column, so −9 fits and −10 does not.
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
  if (key.size() < 6 || key[3] != ';') return false;
  // When s parses and t does not, s has already been overwritten although the result is false.
  return ParseField(key.substr(0, 3), s) && ParseField(key.substr(4, 2), t);
}
