#include "construction/flat_base.h"

#include <cmath>
#include <set>
#include <utility>

std::vector<char> BaseRingPoints(const DomeMesh& cap) {
  std::set<std::pair<int, int>> sides;
  for (const std::vector<int>& face : cap.faces)
    for (std::size_t k = 0; k < face.size(); ++k) sides.insert({face[k], face[(k + 1) % face.size()]});
  std::vector<char> onRing(cap.points.size(), 0);
  for (const auto& [p, q] : sides)
    if (!sides.count({q, p})) onRing[std::size_t(p)] = onRing[std::size_t(q)] = 1;
  return onRing;
}

double CutPlaneZ(double fraction) { return 1 - 2 * fraction; }

std::vector<char> FlattenBase(DomeMesh& cap, double planeZ) {
  constexpr double kStill = 1e-12;
  std::vector<char> moved = BaseRingPoints(cap);
  // On the unit sphere the plane meets it in a circle of this radius.
  const double ring = std::sqrt(std::max(0.0, 1 - planeZ * planeZ));
  for (std::size_t p = 0; p < cap.points.size(); ++p) {
    if (!moved[p]) continue;
    MeshPoint& m = cap.points[p];
    const double across = std::hypot(m.x, m.y);
    if (across == 0) {  // a hub on the axis has no meridian: it stays
      moved[p] = 0;
      continue;
    }
    const MeshPoint flat{m.x * ring / across, m.y * ring / across, planeZ};
    moved[p] = std::hypot(flat.x - m.x, flat.y - m.y, flat.z - m.z) > kStill;
    m = flat;
  }
  return moved;
}
