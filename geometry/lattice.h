#pragma once
// The (a, b) lattice of the model face: point, segment and triangle records, and the
// barycentric weights that carry a lattice point onto a face. The rules of a and b are
// in dome_parameters.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/dome_state.h"
#include "geometry/dome_parameters.h"

// The lattice of LatticeA and LatticeB, which the Draw command has checked: Density,
// LatticeGcd, the classes of the points and the records of points, segments and triangles.
void BuildModelLattice(DomeState& st);
// Weight k (1..3) of lattice point (s, t); the three add up to Density.
int BarycentricCoordinate(const DomeState& st, int s, int t, int k);
double BarycentricCoordinate(const DomeState& st, double s, double t, int k);
void ClassifyOutsidePoint(DomeState& st, int s, int t);

// NeighbourSteps: the steps (Δs, Δt) to the six lattice neighbours, turning once around
// the point; set once at start-up.
void SetNeighbourSteps(DomeState& st);
