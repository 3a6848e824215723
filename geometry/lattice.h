// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The (a, b) lattice of the model face: point, segment and triangle records, and the
// barycentric weights that carry a lattice point onto a face. The rules of a and b are
// in dome_parameters.h.

#include <array>
#include <cstdint>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

#include "core/dome_state.h"
#include "geometry/dome_parameters.h"

// Three lattice points (s, t) of one small triangle of the model face.
struct LatticeTrianglePoints {
  std::array<std::int16_t, 3> S{};
  std::array<std::int16_t, 3> T{};
  bool operator==(const LatticeTrianglePoints&) const = default;
};

// Where a point of the closed model face lies: a corner, an edge (A1 opposite the weight
// u3, A2 opposite u1, A3 opposite u2) or inside.
enum class LatticePointClass : std::uint8_t { In, S1, S2, S3, A1, A2, A3 };
struct LatticePoint {
  std::int16_t S = 0, T = 0;
  LatticePointClass Class = LatticePointClass::In;
  bool operator==(const LatticePoint&) const = default;
};
inline bool IsCorner(LatticePointClass c) {
  return c == LatticePointClass::S1 || c == LatticePointClass::S2 || c == LatticePointClass::S3;
}
inline bool IsOnEdge(LatticePointClass c) {
  return c == LatticePointClass::A1 || c == LatticePointClass::A2 || c == LatticePointClass::A3;
}

// The lattice of the model face as numbers: what ModelPoints, LatticeTriangles and
// CornerTriangles spell out in text, entry for entry, for the pictures to read without
// parsing. Built once per lattice and never changed, so it may be shared.
struct ModelLattice {
  int A = 0, B = 0, Density = 0;
  // The points of the closed face, scanned by s, then t (ModelPoints).
  std::vector<LatticePoint> Points;
  // Six triangles around each point that is not a corner, 6·Points entries of which the
  // first 6(P − 3) are used (LatticeTriangles). The pictures fill the faces in this table
  // order, which decides which of two overlapping fills is seen, so it is kept as it is.
  std::vector<LatticeTrianglePoints> Triangles;
  std::array<int, 3> CornerEntry{};  // CornerTriangles: entry numbers from 1, 0 when none
  bool operator==(const ModelLattice&) const = default;
};

// The lattice of LatticeA and LatticeB, which the Draw command has checked: Density,
// LatticeGcd, the classes of the points, the records of points, segments and triangles,
// and Lattice, the same as numbers.
void BuildModelLattice(DomeState& st);
// Weight k (1..3) of lattice point (s, t); the three add up to Density.
// The weights of the point (s, t) of the (a, b) lattice over the corners of its face, the
// one rule the pictures and the solid (dome_mesh) share: exact integers for lattice
// points, doubles for line ends. density is a² + ab + b².
template <class Number>
Number LatticeWeight(Number a, Number b, Number density, Number s, Number t, int k) {
  switch (k) {
    case 1: return density - a * s - (a + b) * t;
    case 2: return (a + b) * s + b * t;
    case 3: return a * t - b * s;
    default: return 0;
  }
}
int BarycentricCoordinate(const DomeState& st, int s, int t, int k);
double BarycentricCoordinate(const DomeState& st, double s, double t, int k);
void ClassifyOutsidePoint(DomeState& st, int s, int t);

// NeighbourSteps: the steps (Δs, Δt) to the six lattice neighbours, turning once around
// the point; set once at start-up.
void SetNeighbourSteps(DomeState& st);
