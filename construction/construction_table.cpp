// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction/construction_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "construction/space_vectors.h"

namespace {

using namespace space;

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

// Where to start reading a ring of letters so that it reads first in order: a panel and
// its turned copy agree; its mirror image reads backwards and stays apart.
std::size_t FirstTurn(const std::vector<int>& ring) {
  const std::size_t n = ring.size();
  std::size_t best = 0;
  for (std::size_t k = 1; k < n; ++k)
    for (std::size_t i = 0; i < n; ++i) {
      const int x = ring[(k + i) % n], y = ring[(best + i) % n];
      if (x != y) {
        if (x < y) best = k;
        break;
      }
    }
  return best;
}


Vec Centre(const DomeMesh& mesh, const std::vector<int>& face) {
  Vec c{0, 0, 0};
  for (int p : face)
    for (int i = 0; i < 3; ++i) c[std::size_t(i)] += At(mesh, p)[std::size_t(i)] / double(face.size());
  return c;
}

// A triangle's area; a polygon's as the triangles from its centre, as a bent panel is built.
double FaceArea(const DomeMesh& mesh, const std::vector<int>& face) {
  if (face.size() == 3) return Length(Cross(Minus(At(mesh, face[1]), At(mesh, face[0])), Minus(At(mesh, face[2]), At(mesh, face[0])))) / 2;
  const Vec c = Centre(mesh, face);
  double area = 0;
  for (std::size_t k = 0; k < face.size(); ++k)
    area += Length(Cross(Minus(At(mesh, face[k]), c), Minus(At(mesh, face[(k + 1) % face.size()]), c))) / 2;
  return area;
}

double OutOfPlane(const DomeMesh& mesh, const std::vector<int>& face, const Vec& normal) {
  if (face.size() == 3) return 0;
  const Vec c = Centre(mesh, face);
  double most = 0;
  for (int p : face) most = std::max(most, std::fabs(Dot(Minus(At(mesh, p), c), normal)));
  return most;
}

}  // namespace

std::string StrutLetter(int index) {
  std::string name;
  for (int i = index + 1; i > 0; i = (i - 1) / 26) name.insert(name.begin(), char('A' + (i - 1) % 26));
  return name;
}

ConstructionTable BuildConstructionTable(const DomeMesh& mesh, const std::vector<char>& moved) {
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
  // beyond the tolerance from the first of the current type. The struts a flattened base
  // moved are swept apart, then every type takes its letter in order of length.
  auto isMoved = [&](const Edge& e) {
    return !moved.empty() && (moved[std::size_t(e.p)] || moved[std::size_t(e.q)]);
  };
  std::vector<std::tuple<bool, double, int>> byLength(edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i) byLength[i] = {isMoved(edges[i]), edges[i].length, int(i)};
  std::sort(byLength.begin(), byLength.end());
  std::vector<StrutType> swept;
  for (const auto& [movedEdge, length, i] : byLength) {
    if (swept.empty() || swept.back().moved != movedEdge || length - swept.back().chordFactor >= kStrutTolerance) {
      StrutType type;
      type.chordFactor = length;
      type.moved = movedEdge;
      swept.push_back(type);
    }
    edges[std::size_t(i)].type = int(swept.size()) - 1;
  }
  std::vector<int> order(swept.size()), rank(swept.size());
  for (std::size_t t = 0; t < order.size(); ++t) order[t] = int(t);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    return swept[std::size_t(x)].chordFactor < swept[std::size_t(y)].chordFactor;
  });
  for (std::size_t t = 0; t < order.size(); ++t) {
    rank[std::size_t(order[t])] = int(t);
    table.struts.push_back(swept[std::size_t(order[t])]);
    table.struts.back().letter = StrutLetter(int(t));
  }
  for (Edge& e : edges) {
    e.type = rank[std::size_t(e.type)];
    StrutType& type = table.struts[std::size_t(e.type)];
    if (type.count == 0) {
      // Both ends on the sphere: the strut meets either tangent plane at asin(c / 2).
      const Vec pp = At(mesh, e.p);
      type.hubAngle = Degrees(std::asin(std::clamp(-Dot(Minus(At(mesh, e.q), pp), pp) / (e.length * Length(pp)), -1.0, 1.0)));
    }
    ++type.count;
    table.edges.push_back({e.p, e.q, e.type, e.faces[1] < 0});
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
  std::vector<std::map<std::vector<int>, HubType>::iterator> hubAt(pointCount);
  std::vector<int> key;
  for (std::size_t p = 0; p < pointCount; ++p) {
    const auto first = strutsAt.begin() + hubStart[p], last = strutsAt.begin() + hubStart[p + 1];
    std::sort(first, last);
    key.assign(1, -int(last - first));
    key.insert(key.end(), first, last);
    auto it = hubs.find(key);
    if (it == hubs.end()) it = hubs.emplace(key, HubType{}).first;
    hubAt[p] = it;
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
    hub.index = int(table.hubs.size());
    table.hubs.push_back(hub);
  }
  for (std::size_t p = 0; p < pointCount; ++p) table.hubOfPoint.push_back(hubAt[p]->second.index);

  // Panels: by their struts read counter-clockwise from outside, from the turn that
  // comes first, with the corner angles in that order.
  std::map<std::vector<int>, PanelType> panels;
  std::vector<std::map<std::vector<int>, PanelType>::iterator> panelAt(faceCount);
  std::vector<int> ring;
  for (std::size_t f = 0; f < faceCount; ++f) {
    const std::vector<int>& face = mesh.faces[f];
    const std::size_t n = face.size();
    ring.clear();
    for (int s = faceStart[f]; s < faceStart[f + 1]; ++s) ring.push_back(edges[std::size_t(faceEdges[std::size_t(s)])].type);
    const std::size_t turn = FirstTurn(ring);
    key.assign(1, int(n));
    for (std::size_t i = 0; i < n; ++i) key.push_back(ring[(turn + i) % n]);
    auto it = panels.find(key);
    if (it == panels.end()) {
      it = panels.emplace(key, PanelType{}).first;
      PanelType& panel = it->second;
      panel.sides = int(n);
      panel.strutTypes.assign(key.begin() + 1, key.end());
      for (std::size_t i = 0; i < n; ++i)
        panel.letters += (i ? " " : "") + table.struts[std::size_t(panel.strutTypes[i])].letter;
      // Side k runs from corner k to corner k + 1.
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = (turn + i) % n;
        // A triangle's corner opposite side k is k + 2; a polygon's corner after it is k + 1.
        const Vec c = At(mesh, face[n == 3 ? (k + 2) % n : (k + 1) % n]);
        const Vec from = At(mesh, face[k]), to = At(mesh, face[n == 3 ? (k + 1) % n : (k + 2) % n]);
        panel.angles.push_back(AngleBetween(Minus(from, c), Minus(to, c)));
      }
      panel.area = FaceArea(mesh, face);
    }
    PanelType& panel = it->second;
    ++panel.count;
    panel.outOfPlane = std::max(panel.outOfPlane, OutOfPlane(mesh, face, normals[f]));
    panelAt[f] = it;
  }
  for (auto& [panelKey, panel] : panels) {
    panel.index = int(table.panels.size());
    table.panels.push_back(panel);
  }
  for (auto& [panelKey, panel] : panels) {
    std::vector<int> reversed(panelKey.rbegin(), panelKey.rend() - 1);
    key.assign(1, panelKey[0]);
    const std::size_t turn = FirstTurn(reversed);
    for (std::size_t i = 0; i < reversed.size(); ++i) key.push_back(reversed[(turn + i) % reversed.size()]);
    const auto other = panels.find(key);
    if (key != panelKey && other != panels.end()) table.panels[std::size_t(panel.index)].mirror = other->second.index;
  }
  for (std::size_t f = 0; f < faceCount; ++f) table.panelOfFace.push_back(panelAt[f]->second.index);
  return table;
}
