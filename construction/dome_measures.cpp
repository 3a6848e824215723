// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction/dome_measures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>

#include "construction/space_vectors.h"

using namespace space;

DomeMeasures MeasureDome(const DomeMesh& piece) {
  DomeMeasures measures;
  if (piece.points.empty()) return measures;

  // The rim: the sides that only one face has, in the direction their face goes round.
  std::set<std::pair<int, int>> sides;
  for (const std::vector<int>& face : piece.faces)
    for (std::size_t k = 0; k < face.size(); ++k) sides.insert({face[k], face[(k + 1) % face.size()]});
  std::vector<std::pair<int, int>> rim;
  for (const auto& side : sides)
    if (!sides.count({side.second, side.first})) rim.push_back(side);

  // The floor seen from above (the shoelace over the rim) and the axis point that closes it.
  std::set<int> rimPoints;
  double twiceFloor = 0;
  for (const auto& [p, q] : rim) {
    const Vec a = At(piece, p), b = At(piece, q);
    twiceFloor += a[0] * b[1] - b[0] * a[1];
    measures.basePerimeter += Length(Minus(b, a));
    rimPoints.insert(p);
  }
  measures.floorArea = std::fabs(twiceFloor) / 2;
  Vec apex{0, 0, 0};
  for (int p : rimPoints) apex[2] += piece.points[std::size_t(p)].z / double(rimPoints.size());

  // Each panel as triangles from its centre: their areas, and the cones they make with the apex.
  auto triangle = [&](const Vec& a, const Vec& b, const Vec& c) {
    measures.coveringArea += Length(Cross(Minus(b, a), Minus(c, a))) / 2;
    measures.volume += Dot(Minus(a, apex), Cross(Minus(b, apex), Minus(c, apex))) / 6;
  };
  for (const std::vector<int>& face : piece.faces) {
    const std::size_t n = face.size();
    if (n == 3) {
      triangle(At(piece, face[0]), At(piece, face[1]), At(piece, face[2]));
      continue;
    }
    Vec c{0, 0, 0};
    for (int p : face)
      for (std::size_t i = 0; i < 3; ++i) c[i] += At(piece, p)[i] / double(n);
    for (std::size_t k = 0; k < n; ++k) triangle(c, At(piece, face[k]), At(piece, face[(k + 1) % n]));
  }

  double top = piece.points.front().z, lowest = top;
  for (const MeshPoint& m : piece.points) top = std::max(top, m.z), lowest = std::min(lowest, m.z);
  measures.height = top - lowest;
  return measures;
}
