// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Vectors of space for the builders' measures: a point of the solid, differences, dot and
// cross products, lengths, in the solid's own units.

#include <array>
#include <cmath>
#include <cstddef>

#include "geometry/dome_mesh.h"

namespace space {

using Vec = std::array<double, 3>;

inline Vec At(const DomeMesh& mesh, int p) {
  const MeshPoint& m = mesh.points[std::size_t(p)];
  return {m.x, m.y, m.z};
}
inline Vec Minus(const Vec& p, const Vec& q) { return {p[0] - q[0], p[1] - q[1], p[2] - q[2]}; }
inline Vec Cross(const Vec& p, const Vec& q) {
  return {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
}
inline double Dot(const Vec& p, const Vec& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; }
inline double Length(const Vec& p) { return std::sqrt(Dot(p, p)); }

}  // namespace space
