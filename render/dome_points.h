// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lattice points of the model face carried onto a face of the polyhedron and onto the
// sphere, and the small-triangle table of the model face read once per picture.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/dome_state.h"

using Vec3 = std::array<double, 3>;

// The frame of face f: its vertices V1..V3 (FaceVertices) and, across the edge opposite
// Vk, the far vertex Wk of the neighbouring face (AdjacencyTriplets), from ViewVertices.
struct FaceFrame {
  bool Valid = false;
  std::array<int, 3> Number{};             // vertex numbers of V1, V2, V3
  std::array<std::array<float, 3>, 3> V{};  // V1..V3
  // Ck for a point beyond the edge opposite Vk: the two other vertices minus Wk, the
  // neighbouring face unfolded into the plane of face f.
  std::array<std::array<float, 3>, 3> Unfolded{};
};
FaceFrame ReadFaceFrame(const DomeState& st, int f);

// The flat point Q of lattice point (s, t) on the face: (u1·C1 + u2·C2 + u3·C3) ÷ T.
Vec3 CarryOntoFace(const DomeState& st, const FaceFrame& frame, int s, int t);
// R · Q ÷ |Q|.
inline Vec3 PushOntoSphere(double radius, const Vec3& q) {
  const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
  if (length == 0) return q;  // only the centre itself, which no lattice point reaches
  return {radius * q[0] / length, radius * q[1] / length, radius * q[2] / length};
}
// (S1 + S2 + S3) ÷ 3, coordinate by coordinate.
inline Vec3 Centroid(const Vec3& a, const Vec3& b, const Vec3& c) {
  return {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
}

// The used entries 1..6(P − 3) of the lattice's triangles (Lattice, the numbers of
// LatticeTriangles), read once: the distinct lattice points they name, the three point numbers of each entry, and for each entry the next entry of
// the table that names the same small triangle (0 when none).
struct DomeLattice {
  int EntryCount = 0;
  std::vector<std::int16_t> PointS, PointT;            // point i, from 0
  std::vector<std::array<int, 3>> EntryPoints;         // entry j at index j − 1
  std::vector<int> NextSame;                           // entry number, 0 when none
  // The entry's triangle touches the edge of the model face (a point on it or beyond), so
  // the neighbouring face may meet the same triangle.
  std::vector<char> NearEdge;
  std::array<int, 3> CornerEntry{};                    // CornerTriangles, 0 when none
};
DomeLattice ReadDomeLattice(const DomeState& st);
