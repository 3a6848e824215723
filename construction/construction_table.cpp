#include "construction/construction_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <unordered_map>

namespace {

using Vec = std::array<double, 3>;

Vec At(const DomeMesh& mesh, int p) {
  const MeshPoint& m = mesh.points[std::size_t(p)];
  return {m.x, m.y, m.z};
}
Vec Minus(const Vec& p, const Vec& q) { return {p[0] - q[0], p[1] - q[1], p[2] - q[2]}; }
double Dot(const Vec& p, const Vec& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; }
double Length(const Vec& p) { return std::sqrt(Dot(p, p)); }
double Degrees(double radians) { return radians * 180 / std::numbers::pi; }
double AngleBetween(const Vec& p, const Vec& q) {
  return Degrees(std::acos(std::clamp(Dot(p, q) / (Length(p) * Length(q)), -1.0, 1.0)));
}

// The outward normal of a face (Newell's, for polygons that are not quite flat), unit length.
Vec Normal(const DomeMesh& mesh, const std::vector<int>& face) {
  Vec n{0, 0, 0};
  for (std::size_t k = 0; k < face.size(); ++k) {
    const Vec p = At(mesh, face[k]), q = At(mesh, face[(k + 1) % face.size()]);
    n[0] += (p[1] - q[1]) * (p[2] + q[2]);
    n[1] += (p[2] - q[2]) * (p[0] + q[0]);
    n[2] += (p[0] - q[0]) * (p[1] + q[1]);
  }
  const double r = Length(n);
  return {n[0] / r, n[1] / r, n[2] / r};
}

struct Edge {
  int p = 0, q = 0;       // p < q
  int faces[2] = {-1, -1};
  int type = 0;
  double length = 0;
};

std::uint64_t EdgeName(int p, int q) {
  return std::uint64_t(std::uint32_t(std::min(p, q))) << 32 | std::uint32_t(std::max(p, q));
}

// The letters of a polygon read in turning order, started where the text comes first and
// read in whichever direction comes first: a panel and its turned or flipped copy agree.
std::vector<int> CanonicalRing(std::vector<int> ring) {
  std::vector<int> best = ring;
  for (int flip = 0; flip < 2; ++flip) {
    for (std::size_t k = 0; k < ring.size(); ++k) {
      std::rotate(ring.begin(), ring.begin() + 1, ring.end());
      best = std::min(best, ring);
    }
    std::reverse(ring.begin(), ring.end());
  }
  return best;
}

}  // namespace

std::string StrutLetter(int index) {
  std::string name;
  for (int i = index + 1; i > 0; i = (i - 1) / 26) name.insert(name.begin(), char('A' + (i - 1) % 26));
  return name;
}

ConstructionTable BuildConstructionTable(const DomeMesh& mesh) {
  ConstructionTable table;
  table.pointCount = int(mesh.points.size());
  table.faceCount = int(mesh.faces.size());

  // Gather the edges with the faces on either side.
  std::vector<Edge> edges;
  std::unordered_map<std::uint64_t, int> edgeOf;
  edgeOf.reserve(mesh.faces.size() * 2);
  std::vector<std::vector<int>> faceEdges(mesh.faces.size());
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    const std::vector<int>& face = mesh.faces[f];
    for (std::size_t k = 0; k < face.size(); ++k) {
      const int p = face[k], q = face[(k + 1) % face.size()];
      const auto [it, added] = edgeOf.try_emplace(EdgeName(p, q), int(edges.size()));
      if (added) {
        Edge e;
        e.p = std::min(p, q), e.q = std::max(p, q);
        e.length = Length(Minus(At(mesh, p), At(mesh, q)));
        edges.push_back(e);
      }
      Edge& e = edges[std::size_t(it->second)];
      e.faces[e.faces[0] < 0 ? 0 : 1] = int(f);
      faceEdges[f].push_back(it->second);
    }
  }
  table.edgeCount = int(edges.size());

  // Strut types: a sweep over the sorted lengths opens a new type when a length lies
  // beyond the tolerance from the first of the current type.
  std::vector<int> byLength(edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i) byLength[i] = int(i);
  std::sort(byLength.begin(), byLength.end(), [&](int i, int j) { return edges[std::size_t(i)].length < edges[std::size_t(j)].length; });
  for (int i : byLength) {
    Edge& e = edges[std::size_t(i)];
    if (table.struts.empty() || e.length - table.struts.back().chordFactor >= kStrutTolerance) {
      StrutType type;
      type.letter = StrutLetter(int(table.struts.size()));
      type.chordFactor = e.length;
      // Both ends on the sphere: the strut meets either tangent plane at asin(c / 2).
      const Vec pp = At(mesh, e.p);
      type.hubAngle = Degrees(std::asin(std::clamp(-Dot(Minus(At(mesh, e.q), pp), pp) / (e.length * Length(pp)), -1.0, 1.0)));
      table.struts.push_back(type);
    }
    e.type = int(table.struts.size()) - 1;
    StrutType& type = table.struts.back();
    ++type.count;
    if (e.faces[1] < 0) {
      ++type.baseCount;
      ++table.baseStruts;
      continue;
    }
    const double dihedral =
        180 - AngleBetween(Normal(mesh, mesh.faces[std::size_t(e.faces[0])]), Normal(mesh, mesh.faces[std::size_t(e.faces[1])]));
    if (!type.hasDihedral) {
      type.hasDihedral = true;
      type.dihedralMin = type.dihedralMax = dihedral;
    }
    type.dihedralMin = std::min(type.dihedralMin, dihedral);
    type.dihedralMax = std::max(type.dihedralMax, dihedral);
  }

  // Hubs: the struts at each point, and whether it lies on the base ring.
  std::vector<std::vector<int>> strutsAt(mesh.points.size());
  std::vector<char> onBase(mesh.points.size(), 0);
  for (const Edge& e : edges) {
    strutsAt[std::size_t(e.p)].push_back(e.type);
    strutsAt[std::size_t(e.q)].push_back(e.type);
    if (e.faces[1] < 0) onBase[std::size_t(e.p)] = onBase[std::size_t(e.q)] = 1;
  }
  std::map<std::pair<int, std::vector<int>>, HubType> hubs;  // by (−valence, letters)
  for (std::size_t p = 0; p < mesh.points.size(); ++p) {
    std::vector<int>& types = strutsAt[p];
    std::sort(types.begin(), types.end());
    HubType& hub = hubs[{-int(types.size()), types}];
    ++hub.count;
    if (onBase[p]) {
      ++hub.baseCount;
      ++table.baseHubs;
      const MeshPoint& m = mesh.points[p];
      table.baseRadius = std::max(table.baseRadius, std::hypot(m.x, m.y));
    }
    table.lowestZ = p == 0 ? mesh.points[p].z : std::min(table.lowestZ, mesh.points[p].z);
  }
  for (auto& [key, hub] : hubs) {
    const std::vector<int>& types = key.second;
    hub.valence = int(types.size());
    for (std::size_t i = 0; i < types.size();) {
      std::size_t j = i;
      while (j < types.size() && types[j] == types[i]) ++j;
      if (!hub.composition.empty()) hub.composition += " + ";
      hub.composition += std::to_string(j - i) + " × " + table.struts[std::size_t(types[i])].letter;
      hub.strutTypes.push_back(types[i]);
      i = j;
    }
    table.hubs.push_back(hub);
  }

  // Panels: a triangle by its three struts from the shortest, with the angle opposite
  // each; a polygon by its struts in turning order.
  std::map<std::vector<int>, PanelType> panels;
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    const std::vector<int>& face = mesh.faces[f];
    std::vector<int> ring;
    for (int e : faceEdges[f]) ring.push_back(edges[std::size_t(e)].type);
    std::vector<int> key = face.size() == 3 ? ring : CanonicalRing(ring);
    if (face.size() == 3) std::sort(key.begin(), key.end());
    key.insert(key.begin(), int(face.size()));
    PanelType& panel = panels[key];
    if (panel.count++ > 0) continue;
    panel.sides = int(face.size());
    for (std::size_t i = 1; i < key.size(); ++i)
      panel.letters += (i > 1 ? " " : "") + table.struts[std::size_t(key[i])].letter;
    if (face.size() != 3) continue;
    // Edge k runs from corner k to corner k + 1; the corner opposite it is k + 2.
    std::vector<std::pair<int, double>> opposite;
    for (std::size_t k = 0; k < 3; ++k) {
      const Vec c = At(mesh, face[(k + 2) % 3]);
      opposite.push_back({ring[k], AngleBetween(Minus(At(mesh, face[k]), c), Minus(At(mesh, face[(k + 1) % 3]), c))});
    }
    std::sort(opposite.begin(), opposite.end());
    for (const auto& [type, angle] : opposite) panel.angles.push_back(angle);
  }
  for (auto& [key, panel] : panels) table.panels.push_back(panel);
  return table;
}
