#pragma once
// The (a, b) lattice of the model face: checks of a and b, point, segment and triangle
// records, and the barycentric weights that carry a lattice point onto a face.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/dome_state.h"
#include "core/window.h"

// The largest density T accepted: 30·T edges of an icosahedral dome must fit a signed
// 16-bit count (the integer part of 2^15 / 30).
constexpr std::int16_t kLatticeDensityLimit = 32768 / 30;

void BuildModelLattice(DomeState& st, Window& win);
void CheckLatticeParameters(DomeState& st, Window& win, std::int16_t& a, std::int16_t& b);
// Weight k (1..3) of lattice point (s, t); the three add up to Density.
int BarycentricCoordinate(const DomeState& st, int s, int t, int k);
double BarycentricCoordinate(const DomeState& st, double s, double t, int k);
void ClassifyOutsidePoint(DomeState& st, int s, int t);
std::string FormatRight(long value, int width);
std::string FormatSigned(double value, int width);

// The six-character key of a lattice point: «+ 0; 0», «- 1; 4», «+ 1;-1».
constexpr int kLatticeKeyWidth = 6;
std::string LatticeKey(int s, int t);
// The same six characters written at out, for the fast paths; false (nothing written)
// when s or t would not fit the two-digit fields.
bool WriteLatticeKey(char* out, int s, int t);
// s from characters 1–3 and t from characters 5–6 of a key (a blank may stand between
// the sign and the digits); false when the text is no key.
bool ParseLatticeKey(std::string_view key, int& s, int& t);

// NeighbourSteps: the steps (Δs, Δt) to the six lattice neighbours, turning once around
// the point; set once at start-up.
void SetNeighbourSteps(DomeState& st);
