// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed-width texts of the record, written and read here only:
//   the vertex number, two digits:         7 → «07»;
//   the face text, three of them:          «01-07-12»;
//   the lattice key of a point (s, t):     (1, −1) → «+ 1;-1».

#include <array>
#include <string>
#include <string_view>

// A vertex number in its two-digit form ("01" … "12").
std::string VertexText(int v);
// The face text of three vertex numbers, in the order given.
std::string FaceText(const std::array<int, 3>& v);
// The k-th (1..3) vertex number of a face text, read from character 3(k − 1) + 1; 0 when
// the text is too short there, holds no two digits there, or the number lies outside
// 1..vertexCount.
int FaceVertexNumber(const std::string& face, int k, int vertexCount = 99);
// The three vertex numbers of a face text, 0 where one cannot be read.
std::array<int, 3> FaceVertexNumbers(const std::string& face);

// The six-character key of a lattice point: «+ 0; 0», «- 1; 4», «+ 1;-1».
constexpr int kLatticeKeyWidth = 6;
std::string LatticeKey(int s, int t);
// The same six characters written at out, for the fast paths; false (nothing written)
// when s or t would not fit the two-digit fields.
bool WriteLatticeKey(char* out, int s, int t);
// s from characters 1–3 and t from characters 5–6 of a key (a blank may stand between
// the sign and the digits); false when the text is no key.
bool ParseLatticeKey(std::string_view key, int& s, int& t);
