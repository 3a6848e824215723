#include "construction/construction_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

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
  const std::size_t pointCount = mesh.points.size(), faceCount = mesh.faces.size();
  table.pointCount = int(pointCount);
  table.faceCount = int(faceCount);

  // The sides of every face, one after the other: face f holds sides faceStart[f] on.
  std::vector<int> faceStart(faceCount + 1, 0);
  for (std::size_t f = 0; f < faceCount; ++f) faceStart[f + 1] = faceStart[f] + int(mesh.faces[f].size());
  const std::size_t sideCount = std::size_t(faceStart[faceCount]);

  // Gather the edges with the faces on either side: the sides grouped by their lower
  // point, so that the two sides of an edge meet among the few sides of that point.
  struct Side {
    int upper, face, slot;
  };
  std::vector<int> lowerStart(pointCount + 1, 0);
  for (const std::vector<int>& face : mesh.faces)
    for (std::size_t k = 0; k < face.size(); ++k) ++lowerStart[std::size_t(std::min(face[k], face[(k + 1) % face.size()])) + 1];
  for (std::size_t p = 0; p < pointCount; ++p) lowerStart[p + 1] += lowerStart[p];
  std::vector<Side> sides(sideCount);
  {
    std::vector<int> next(lowerStart.begin(), lowerStart.end() - 1);
    for (std::size_t f = 0; f < faceCount; ++f) {
      const std::vector<int>& face = mesh.faces[f];
      for (std::size_t k = 0; k < face.size(); ++k) {
        const int p = face[k], q = face[(k + 1) % face.size()];
        sides[std::size_t(next[std::size_t(std::min(p, q))]++)] = {std::max(p, q), int(f), faceStart[f] + int(k)};
      }
    }
  }
  std::vector<Edge> edges;
  edges.reserve(sideCount / 2 + pointCount);
  std::vector<int> faceEdges(sideCount);
  for (std::size_t p = 0; p < pointCount; ++p) {
    const std::size_t firstEdge = edges.size();
    for (int i = lowerStart[p]; i < lowerStart[p + 1]; ++i) {
      const Side& side = sides[std::size_t(i)];
      std::size_t e = firstEdge;
      while (e < edges.size() && edges[e].q != side.upper) ++e;
      if (e == edges.size()) {
        Edge added;
        added.p = int(p), added.q = side.upper;
        added.length = Length(Minus(At(mesh, int(p)), At(mesh, side.upper)));
        edges.push_back(added);
      }
      Edge& edge = edges[e];
      edge.faces[edge.faces[0] < 0 ? 0 : 1] = side.face;
      faceEdges[std::size_t(side.slot)] = int(e);
    }
  }
  table.edgeCount = int(edges.size());

  std::vector<Vec> normals(faceCount);
  for (std::size_t f = 0; f < faceCount; ++f) normals[f] = Normal(mesh, mesh.faces[f]);

  // Strut types: a sweep over the sorted lengths opens a new type when a length lies
  // beyond the tolerance from the first of the current type.
  std::vector<std::pair<double, int>> byLength(edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i) byLength[i] = {edges[i].length, int(i)};
  std::sort(byLength.begin(), byLength.end());
  for (const auto& [length, i] : byLength) {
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
    const double dihedral = 180 - AngleBetween(normals[std::size_t(e.faces[0])], normals[std::size_t(e.faces[1])]);
    if (!type.hasDihedral) {
      type.hasDihedral = true;
      type.dihedralMin = type.dihedralMax = dihedral;
    }
    type.dihedralMin = std::min(type.dihedralMin, dihedral);
    type.dihedralMax = std::max(type.dihedralMax, dihedral);
  }

  // Hubs: the struts at each point, and whether it lies on the base ring.
  std::vector<int> hubStart(pointCount + 1, 0);
  for (const Edge& e : edges) ++hubStart[std::size_t(e.p) + 1], ++hubStart[std::size_t(e.q) + 1];
  for (std::size_t p = 0; p < pointCount; ++p) hubStart[p + 1] += hubStart[p];
  std::vector<int> strutsAt(static_cast<std::size_t>(hubStart[pointCount]));
  std::vector<char> onBase(pointCount, 0);
  {
    std::vector<int> next(hubStart.begin(), hubStart.end() - 1);
    for (const Edge& e : edges) {
      strutsAt[std::size_t(next[std::size_t(e.p)]++)] = e.type;
      strutsAt[std::size_t(next[std::size_t(e.q)]++)] = e.type;
      if (e.faces[1] < 0) onBase[std::size_t(e.p)] = onBase[std::size_t(e.q)] = 1;
    }
  }
  // By −valence, then the letters: the most struts first.
  std::map<std::vector<int>, HubType> hubs;
  std::vector<int> key;
  for (std::size_t p = 0; p < pointCount; ++p) {
    const auto first = strutsAt.begin() + hubStart[p], last = strutsAt.begin() + hubStart[p + 1];
    std::sort(first, last);
    key.assign(1, -int(last - first));
    key.insert(key.end(), first, last);
    auto it = hubs.find(key);
    if (it == hubs.end()) it = hubs.emplace(key, HubType{}).first;
    HubType& hub = it->second;
    ++hub.count;
    if (onBase[p]) {
      ++hub.baseCount;
      ++table.baseHubs;
      const MeshPoint& m = mesh.points[p];
      table.baseRadius = std::max(table.baseRadius, std::hypot(m.x, m.y));
    }
    table.lowestZ = p == 0 ? mesh.points[p].z : std::min(table.lowestZ, mesh.points[p].z);
  }
  for (auto& [hubKey, hub] : hubs) {
    const std::vector<int> types(hubKey.begin() + 1, hubKey.end());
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
  std::vector<int> ring;
  for (std::size_t f = 0; f < faceCount; ++f) {
    const std::vector<int>& face = mesh.faces[f];
    ring.clear();
    for (int s = faceStart[f]; s < faceStart[f + 1]; ++s) ring.push_back(edges[std::size_t(faceEdges[std::size_t(s)])].type);
    if (face.size() == 3) {
      key = ring;
      std::sort(key.begin(), key.end());
    } else {
      key = CanonicalRing(ring);
    }
    key.insert(key.begin(), int(face.size()));
    auto it = panels.find(key);
    if (it != panels.end()) {
      ++it->second.count;
      continue;
    }
    PanelType& panel = panels.emplace(key, PanelType{}).first->second;
    panel.count = 1;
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
  for (auto& [panelKey, panel] : panels) table.panels.push_back(panel);
  return table;
}
