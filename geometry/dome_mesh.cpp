// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry/dome_mesh.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "core/dome_state.h"
#include "geometry/lattice.h"
#include "geometry/polyhedron.h"
#include "geometry/record_text.h"

namespace {

using Direction = std::array<double, 3>;

Direction Normalised(const Direction& p) {
  const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
  return {p[0] / r, p[1] / r, p[2] / r};
}

double Dot(const Direction& p, const Direction& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; }

// The generating polyhedron as the drawing builds it (same numbering, same oriented
// faces), its vertices turned so that vertex 1 stands on +z and vertex 2 lies towards +x.
struct StandingPolyhedron {
  std::vector<Direction> vertices;         // index v − 1, unit length
  std::vector<std::array<int, 3>> faces;   // vertex numbers, inward cycle of FaceVertices
};

StandingPolyhedron BuildStandingPolyhedron(int facesPerVertex) {
  DomeState st;
  st.Phi = static_cast<float>((std::sqrt(5.0) + 1) / 2);
  SizePolyhedronTables(st, static_cast<std::int16_t>(facesPerVertex));
  BuildPolyhedronVertices(st);
  BuildPolyhedronTopology(st);

  const std::vector<Direction> raw = PolyhedronVertexDirections(facesPerVertex);

  // A right-handed frame: ez through vertex 1, ex towards vertex 2, ey = ez × ex.
  const Direction ez = raw[0];
  const double along = Dot(raw[1], ez);
  const Direction ex = Normalised({raw[1][0] - along * ez[0], raw[1][1] - along * ez[1], raw[1][2] - along * ez[2]});
  const Direction ey = {ez[1] * ex[2] - ez[2] * ex[1], ez[2] * ex[0] - ez[0] * ex[2], ez[0] * ex[1] - ez[1] * ex[0]};

  StandingPolyhedron poly;
  for (const Direction& p : raw) poly.vertices.push_back({Dot(p, ex), Dot(p, ey), Dot(p, ez)});
  for (int f = 1; f <= st.PolyFaceCount; ++f) poly.faces.push_back(FaceVertexNumbers(st.FaceVertices(f)));
  return poly;
}

// A point of the dome named by its integer weights over the polyhedron vertices of a face
// that holds it (the weights add up to T): the same point met from any face gets the same
// name, with no rounding.
std::uint64_t PointName(std::array<std::pair<int, int>, 3> weights) {
  for (auto& weight : weights)
    if (weight.second == 0) weight = {0, 0};  // a vertex of weight 0 is no part of the name
  std::sort(weights.begin(), weights.end());
  std::uint64_t name = 0;
  for (const auto& [vertex, weight] : weights) name = (name << 24) | std::uint64_t(vertex) << 12 | std::uint64_t(weight);
  return name;
}

class PointWelder {
 public:
  PointWelder(const StandingPolyhedron& poly, int density, std::size_t expectedPoints) : poly_(poly), density_(density) {
    std::size_t slots = 16;
    while (slots < 2 * expectedPoints) slots *= 2;
    slots_.assign(slots, {0, 0});
    points_.reserve(expectedPoints);
    // The polyhedron's own vertices come first, in their numbering.
    for (int v = 1; v <= int(poly.vertices.size()); ++v) Id({{{v, density}, {0, 0}, {0, 0}}});
  }

  // weights over three vertex numbers, all ≥ 0.
  int Id(const std::array<std::pair<int, int>, 3>& weights) {
    const std::uint64_t name = PointName(weights);
    Slot& slot = SlotOf(name);
    if (slot.name == 0) {
      slot = {name, int(points_.size())};
      Direction q{0, 0, 0};
      for (const auto& [vertex, weight] : weights) {
        if (weight == 0) continue;
        const Direction& p = poly_.vertices[std::size_t(vertex - 1)];
        for (int i = 0; i < 3; ++i) q[std::size_t(i)] += weight * p[std::size_t(i)];
      }
      const Direction onSphere = Normalised({q[0] / density_, q[1] / density_, q[2] / density_});
      points_.push_back({onSphere[0], onSphere[1], onSphere[2]});
      if (2 * points_.size() > slots_.size()) Grow();
      return int(points_.size()) - 1;
    }
    return slot.id;
  }

  std::vector<MeshPoint> Take() { return std::move(points_); }

 private:
  const StandingPolyhedron& poly_;
  int density_;
  // The ids by name, in a table of open slots kept at most half full; no name is 0.
  struct Slot {
    std::uint64_t name;
    int id;
  };
  Slot& SlotOf(std::uint64_t name) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = std::size_t((name * 0x9E3779B97F4A7C15ull) >> 20) & mask;
    while (slots_[at].name != 0 && slots_[at].name != name) at = (at + 1) & mask;
    return slots_[at];
  }
  void Grow() {
    std::vector<Slot> old(2 * slots_.size(), Slot{0, 0});
    old.swap(slots_);
    for (const Slot& s : old)
      if (s.name != 0) SlotOf(s.name) = s;
  }
  std::vector<Slot> slots_;
  std::vector<MeshPoint> points_;
};

// The triangles of the dome, each once, wound counter-clockwise from outside.
DomeMesh BuildNormalDome(int facesPerVertex, int a, int b) {
  const StandingPolyhedron poly = BuildStandingPolyhedron(facesPerVertex);
  const int density = a * a + a * b + b * b;

  // The far vertex across each edge: the third vertex of the other face on that edge.
  std::map<std::pair<int, int>, std::vector<int>> facesOfEdge;
  for (std::size_t f = 0; f < poly.faces.size(); ++f)
    for (int k = 0; k < 3; ++k) {
      const int p = poly.faces[f][std::size_t(k)], q = poly.faces[f][std::size_t((k + 1) % 3)];
      facesOfEdge[{std::min(p, q), std::max(p, q)}].push_back(int(f));
    }
  auto faceAcross = [&](std::size_t f, int p, int q) {
    for (int g : facesOfEdge.at({std::min(p, q), std::max(p, q)}))
      if (std::size_t(g) != f) return g;
    assert(false && "every edge of the polyhedron has two faces");
    return 0;
  };
  auto farVertex = [&](std::size_t f, int p, int q) {
    for (int g : facesOfEdge.at({std::min(p, q), std::max(p, q)})) {
      if (std::size_t(g) == f) continue;
      for (int v : poly.faces[std::size_t(g)])
        if (v != p && v != q) return v;
    }
    assert(false && "every edge of the polyhedron has two faces");
    return 0;
  };

  // The counts of the characteristics table: F = F0 T triangles on V = (E0 − F0) T + 2 points.
  const std::size_t faceCount = poly.faces.size() * std::size_t(density);
  const std::size_t pointCount = faceCount / 2 + 2;
  PointWelder welder(poly, density, pointCount);
  std::vector<std::vector<int>> faces;
  faces.reserve(faceCount);

  for (std::size_t f = 0; f < poly.faces.size(); ++f) {
    const std::array<int, 3>& v = poly.faces[f];
    const std::array<int, 3> w = {farVertex(f, v[1], v[2]), farVertex(f, v[0], v[2]), farVertex(f, v[0], v[1])};
    const std::array<int, 3> across = {faceAcross(f, v[1], v[2]), faceAcross(f, v[0], v[2]), faceAcross(f, v[0], v[1])};

    // Lattice point (s, t) on this face; a point just beyond the edge opposite Vk lies on
    // the neighbouring face, with weight −uk on Wk and ui + uk, uj + uk on the edge's ends.
    auto weightsOf = [&](int s, int t) -> std::array<int, 3> {
      return {LatticeWeight(a, b, density, s, t, 1), LatticeWeight(a, b, density, s, t, 2),
              LatticeWeight(a, b, density, s, t, 3)};
    };
    auto idOf = [&](int s, int t) {
      const std::array<int, 3> u = weightsOf(s, t);
      for (int k = 0; k < 3; ++k) {
        if (u[std::size_t(k)] >= 0) continue;
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        const int uk = u[std::size_t(k)];
        assert(u[std::size_t(i)] + uk >= 0 && u[std::size_t(j)] + uk >= 0);
        return welder.Id({{{v[std::size_t(i)], u[std::size_t(i)] + uk},
                           {v[std::size_t(j)], u[std::size_t(j)] + uk},
                           {w[std::size_t(k)], -uk}}});
      }
      return welder.Id({{{v[0], u[0]}, {v[1], u[1]}, {v[2], u[2]}}});
    };

    // Every small triangle whose centre lies in the closed face; its corners lie on the
    // face or just across one of its edges. Each lattice cell gives an upward and a
    // downward triangle, both counter-clockwise in the lattice plane.
    auto consider = [&](const std::array<std::pair<int, int>, 3>& corners) {
      std::array<int, 3> centre{0, 0, 0};
      for (const auto& [s, t] : corners) {
        const std::array<int, 3> u = weightsOf(s, t);
        for (int k = 0; k < 3; ++k) centre[std::size_t(k)] += u[std::size_t(k)];
      }
      if (centre[0] < 0 || centre[1] < 0 || centre[2] < 0) return;
      // A centre on an edge of the face is met from both faces of that edge: the face
      // met first keeps the triangle. (A centre never lies on a vertex, a lattice point.)
      for (std::size_t k = 0; k < 3; ++k)
        if (centre[k] == 0 && std::size_t(across[k]) < f) return;
      const std::array<int, 3> ids = {idOf(corners[0].first, corners[0].second),
                                      idOf(corners[1].first, corners[1].second),
                                      idOf(corners[2].first, corners[2].second)};
      // Counter-clockwise in the lattice plane is counter-clockwise seen from inside
      // (the face cycle turns inwards), so the cycle is reversed for the outside.
      faces.push_back({ids[0], ids[2], ids[1]});
    };
    for (int s = -b - 1; s <= a + 1; ++s)
      for (int t = -1; t <= a + b + 1; ++t) {
        consider({{{s, t}, {s + 1, t}, {s, t + 1}}});
        consider({{{s + 1, t}, {s + 1, t + 1}, {s, t + 1}}});
      }
  }

  DomeMesh mesh;
  mesh.points = welder.Take();
  mesh.faces = std::move(faces);
  return mesh;
}

// One face for every point of the dome: the centres of the triangles around it, pushed
// onto the sphere, in the turning order of the triangles.
DomeMesh BuildDualOf(const DomeMesh& normal) {
  DomeMesh dual;
  dual.points.reserve(normal.faces.size());
  // The directed edges p→q of the triangles, grouped by p, each with its triangle.
  struct Leaving {
    int head, triangle;
  };
  const std::size_t pointCount = normal.points.size();
  std::vector<int> leavingStart(pointCount + 1, 0);
  for (const std::vector<int>& tri : normal.faces)
    for (int p : tri) ++leavingStart[std::size_t(p) + 1];
  for (std::size_t p = 0; p < pointCount; ++p) leavingStart[p + 1] += leavingStart[p];
  std::vector<Leaving> leaving(static_cast<std::size_t>(leavingStart[pointCount]));
  std::vector<int> next(leavingStart.begin(), leavingStart.end() - 1);
  std::vector<int> someTriangle(pointCount, -1);
  for (std::size_t i = 0; i < normal.faces.size(); ++i) {
    const std::vector<int>& tri = normal.faces[i];
    Direction c{0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      const int p = tri[std::size_t(k)];
      const MeshPoint& m = normal.points[std::size_t(p)];
      c[0] += m.x, c[1] += m.y, c[2] += m.z;
      leaving[std::size_t(next[std::size_t(p)]++)] = {tri[std::size_t((k + 1) % 3)], int(i)};
      someTriangle[std::size_t(p)] = int(i);
    }
    const Direction d = Normalised(c);
    dual.points.push_back({d[0], d[1], d[2]});
  }
  auto triangleOfEdge = [&](int p, int q) {
    for (int e = leavingStart[std::size_t(p)]; e < leavingStart[std::size_t(p) + 1]; ++e)
      if (leaving[std::size_t(e)].head == q) return leaving[std::size_t(e)].triangle;
    return -1;  // an open edge: no triangle beyond it
  };

  // In triangle (v, p, q), counter-clockwise from outside, the next triangle around v
  // holds the directed edge v→q.
  dual.faces.resize(normal.points.size());
  for (std::size_t v = 0; v < normal.points.size(); ++v) {
    const int first = someTriangle[v];
    int current = first;
    do {
      dual.faces[v].push_back(current);
      const std::vector<int>& tri = normal.faces[std::size_t(current)];
      int at = 0;
      while (tri[std::size_t(at)] != int(v)) ++at;
      const int q = tri[std::size_t((at + 2) % 3)];
      current = triangleOfEdge(int(v), q);
    } while (current >= 0 && current != first && dual.faces[v].size() <= normal.faces.size());
  }
  return dual;
}

}  // namespace

DomeMesh BuildDomeMesh(int facesPerVertex, int a, int b, DomeShape shape) {
  DomeMesh normal = BuildNormalDome(facesPerVertex, a, b);
  if (shape == DomeShape::Normal) return normal;
  return BuildDualOf(normal);
}

DomeMesh CutDome(const DomeMesh& whole, double fraction) {
  if (fraction >= 1) return whole;
  // On the unit sphere the top is at z = 1 and the diameter is 2. A face whose centre
  // lies within a hair of the plane counts as on it, and goes: rounding then cannot make
  // a dome and its mirror image differ.
  constexpr double kOnPlane = 1e-9;
  const double plane = 1 - 2 * fraction;
  std::vector<const std::vector<int>*> keptFaces;
  std::vector<int> newId(whole.points.size(), -1);
  for (const std::vector<int>& face : whole.faces) {
    double z = 0;
    for (int p : face) z += whole.points[std::size_t(p)].z;
    if (z / double(face.size()) <= plane + kOnPlane) continue;
    keptFaces.push_back(&face);
    for (int p : face) newId[std::size_t(p)] = 0;
  }
  // The points kept stay in their order, so the top is still the first when it is kept.
  DomeMesh cap;
  for (std::size_t p = 0; p < whole.points.size(); ++p) {
    if (newId[p] < 0) continue;
    newId[p] = int(cap.points.size());
    cap.points.push_back(whole.points[p]);
  }
  for (const std::vector<int>* face : keptFaces) {
    std::vector<int> renamed;
    for (int p : *face) renamed.push_back(newId[std::size_t(p)]);
    cap.faces.push_back(std::move(renamed));
  }
  return cap;
}
