// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction/flat_base.h"

#include <cmath>
#include <algorithm>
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

namespace {

struct Vec {
  double x, y, z;
};
Vec Minus(const MeshPoint& p, const MeshPoint& q) { return {p.x - q.x, p.y - q.y, p.z - q.z}; }
double Length(const Vec& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Newell's normal of a face, twice its area long, and its centre.
Vec AreaNormal(const DomeMesh& mesh, const std::vector<int>& face, Vec& centre) {
  Vec n{0, 0, 0};
  centre = {0, 0, 0};
  for (std::size_t k = 0; k < face.size(); ++k) {
    const MeshPoint& p = mesh.points[std::size_t(face[k])];
    const MeshPoint& q = mesh.points[std::size_t(face[(k + 1) % face.size()])];
    n.x += (p.y - q.y) * (p.z + q.z);
    n.y += (p.z - q.z) * (p.x + q.x);
    n.z += (p.x - q.x) * (p.y + q.y);
    centre.x += p.x / double(face.size()), centre.y += p.y / double(face.size()), centre.z += p.z / double(face.size());
  }
  return n;
}

// Whether every strut of the flattened cap keeps a third of its length and every panel
// still faces outwards. before and after share the points; after may have fewer faces.
bool StillSound(const DomeMesh& before, const DomeMesh& after, const std::vector<int>& from) {
  constexpr double kLeast = 1.0 / 3;
  for (const std::vector<int>& face : after.faces) {
    for (std::size_t k = 0; k < face.size(); ++k) {
      const int p = face[k], q = face[(k + 1) % face.size()];
      const double was = Length(Minus(before.points[std::size_t(from[std::size_t(p)])], before.points[std::size_t(from[std::size_t(q)])]));
      if (Length(Minus(after.points[std::size_t(p)], after.points[std::size_t(q)])) < kLeast * was) return false;
    }
    Vec centre;
    const Vec n = AreaNormal(after, face, centre);
    // Outwards: the normal and the centre, seen from the sphere's centre, agree.
    if (n.x * centre.x + n.y * centre.y + n.z * centre.z <= 1e-12) return false;
  }
  return true;
}

// V − E + F.
int EulerOf(const DomeMesh& mesh) {
  std::set<std::pair<int, int>> edges;
  for (const std::vector<int>& face : mesh.faces)
    for (std::size_t k = 0; k < face.size(); ++k)
      edges.insert(std::minmax(face[k], face[(k + 1) % face.size()]));
  return int(mesh.points.size()) - int(edges.size()) + int(mesh.faces.size());
}

int Root(std::vector<int>& parent, int p) {
  while (parent[std::size_t(p)] != p) p = parent[std::size_t(p)] = parent[std::size_t(parent[std::size_t(p)])];
  return p;
}

}  // namespace

FlatBase FlattenBase(DomeMesh& cap, double planeZ) {
  constexpr double kStill = 1e-12, kJoin = 1.0 / 3;
  const std::size_t count = cap.points.size();
  const std::vector<char> onRing = BaseRingPoints(cap);
  // On the unit sphere the plane meets it in a circle of this radius.
  const double ring = std::sqrt(std::max(0.0, 1 - planeZ * planeZ));
  auto onCircle = [&](double x, double y) {
    const double across = std::hypot(x, y);
    return MeshPoint{x * ring / across, y * ring / across, planeZ};
  };

  // Each hub of the rim straight onto the plane.
  std::vector<MeshPoint> placed = cap.points;
  for (std::size_t p = 0; p < count; ++p)
    if (onRing[p] && std::hypot(cap.points[p].x, cap.points[p].y) > 0) placed[p] = onCircle(cap.points[p].x, cap.points[p].y);

  // The struts of the rim that shrink too far join their hubs.
  std::vector<int> parent(count);
  for (std::size_t p = 0; p < count; ++p) parent[p] = int(p);
  for (const std::vector<int>& face : cap.faces)
    for (std::size_t k = 0; k < face.size(); ++k) {
      const int p = face[k], q = face[(k + 1) % face.size()];
      if (!onRing[std::size_t(p)] || !onRing[std::size_t(q)]) continue;
      const double was = Length(Minus(cap.points[std::size_t(p)], cap.points[std::size_t(q)]));
      if (Length(Minus(placed[std::size_t(p)], placed[std::size_t(q)])) < kJoin * was) parent[std::size_t(Root(parent, p))] = Root(parent, q);
    }
  std::vector<MeshPoint> sum(count, MeshPoint{0, 0, 0});
  std::vector<int> members(count, 0);
  for (std::size_t p = 0; p < count; ++p) {
    const std::size_t r = std::size_t(Root(parent, int(p)));
    sum[r].x += placed[p].x, sum[r].y += placed[p].y, ++members[r];
  }

  // The flattened cap: joined hubs once, the panels with their corners that are left.
  FlatBase result;
  DomeMesh flat;
  std::vector<int> newId(count, -1), from;
  for (std::size_t p = 0; p < count; ++p) {
    const std::size_t r = std::size_t(Root(parent, int(p)));
    if (newId[r] < 0) {
      newId[r] = int(flat.points.size());
      flat.points.push_back(members[r] > 1 ? onCircle(sum[r].x, sum[r].y) : placed[r]);
      from.push_back(int(r));
      const MeshPoint& now = flat.points.back();
      result.moved.push_back(members[r] > 1 || std::hypot(now.x - cap.points[r].x, now.y - cap.points[r].y, now.z - cap.points[r].z) > kStill);
      result.mergedHubs += members[r] > 1 ? members[r] - 1 : 0;
    }
    newId[p] = newId[r];
  }
  for (const std::vector<int>& face : cap.faces) {
    // A panel whose corners are all on the rim would lie on the floor: it goes.
    if (std::all_of(face.begin(), face.end(), [&](int p) { return onRing[std::size_t(p)] != 0; })) {
      ++result.droppedPanels;
      continue;
    }
    std::vector<int> corners;
    for (int p : face) {
      const int id = newId[std::size_t(p)];
      if (corners.empty() || corners.back() != id) corners.push_back(id);
    }
    while (corners.size() > 1 && corners.back() == corners.front()) corners.pop_back();
    if (corners.size() >= 3) {
      flat.faces.push_back(std::move(corners));
    } else {
      ++result.droppedPanels;
    }
  }
  // A joined hub stands for its first member, and is measured against it.
  if (!StillSound(cap, flat, from)) return {std::vector<char>(count, 0), 0, 0, false};
  // A hub whose panels all went goes with them.
  std::vector<int> used(flat.points.size(), -1);
  for (const std::vector<int>& face : flat.faces)
    for (int p : face) used[std::size_t(p)] = 0;
  DomeMesh kept;
  std::vector<char> keptMoved;
  for (std::size_t p = 0; p < flat.points.size(); ++p) {
    if (used[p] < 0) continue;
    used[p] = int(kept.points.size());
    kept.points.push_back(flat.points[p]);
    keptMoved.push_back(result.moved[p]);
  }
  for (std::vector<int>& face : flat.faces) {
    for (int& p : face) p = used[std::size_t(p)];
    kept.faces.push_back(std::move(face));
  }
  result.moved = std::move(keptMoved);
  flat = std::move(kept);
  // Still one piece with one rim: joining hubs may not pinch the cap.
  if (EulerOf(flat) != EulerOf(cap)) return {std::vector<char>(count, 0), 0, 0, false};
  cap = std::move(flat);
  return result;
}
