#pragma once
// The (a, b) lattice of the model face: checks of a and b, point, segment and triangle
// records, and the barycentric weights that carry a lattice point onto a face.

#include <cstdint>
#include <string>

#include "app/dome_state.h"
#include "app/window.h"

void BuildModelLattice(DomeState& st, Window& win);
void CheckLatticeParameters(DomeState& st, Window& win, std::int16_t& a, std::int16_t& b);
// Weight k (1..3) of lattice point (s, t); the three add up to Density.
int BarycentricCoordinate(const DomeState& st, int s, int t, int k);
double BarycentricCoordinate(const DomeState& st, double s, double t, int k);
void ClassifyOutsidePoint(DomeState& st, int s, int t);
std::string FormatRight(long value, int width);
std::string FormatSigned(double value, int width);
