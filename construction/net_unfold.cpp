// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction/net_unfold.h"

#include "construction/net_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <numeric>
#include <unordered_map>

namespace {

struct Space {
  double x = 0, y = 0, z = 0;
};
Space Of(const MeshPoint& p) { return {p.x, p.y, p.z}; }
Space Minus(Space a, Space b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(Space a, Space b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Norm(Space a) { return std::sqrt(Dot(a, a)); }
// The angle between two directions, well conditioned near 0 and π.
double AngleBetween(Space a, Space b) {
  const Space c = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  return std::atan2(Norm(c), Dot(a, b));
}

// The angles around c of the fan over the corners.
double TurnAround(const std::vector<Space>& corners, Space c) {
  double sum = 0;
  for (std::size_t i = 0; i < corners.size(); ++i)
    sum += AngleBetween(Minus(corners[i], c), Minus(corners[(i + 1) % corners.size()], c));
  return sum;
}

constexpr double kPi = 3.14159265358979323846;
constexpr double kFullTurn = 2 * kPi;

}  // namespace

FlatFace LayFaceFlat(const DomeMesh& mesh, const std::vector<int>& face, bool fan) {
  FlatFace flat;
  std::vector<Space> corners;
  for (int p : face) corners.push_back(Of(mesh.points[std::size_t(p)]));
  const std::size_t n = corners.size();
  if (!fan || n == 3) {
    // The first side along +x, the rest counter-clockwise from outside.
    Flat at{0, 0};
    flat.corners.push_back(at);
    double heading = 0;
    for (std::size_t i = 1; i < n; ++i) {
      const double length = Norm(Minus(corners[i], corners[i - 1]));
      if (i > 1) heading += 3.14159265358979323846 - AngleBetween(Minus(corners[i - 2], corners[i - 1]),
                                                                   Minus(corners[i], corners[i - 1]));
      at = at + Flat{length * std::cos(heading), length * std::sin(heading)};
      flat.corners.push_back(at);
    }
    return flat;
  }

  // The centre on the line through the corners' mean along the outward direction: the
  // angles around it shrink from at least a full turn at the mean to nothing far out.
  Space mean{0, 0, 0};
  for (const Space& c : corners) mean.x += c.x / double(n), mean.y += c.y / double(n), mean.z += c.z / double(n);
  const double r = Norm(mean);
  const Space out = {mean.x / r, mean.y / r, mean.z / r};
  auto centreAt = [&](double t) { return Space{mean.x + t * out.x, mean.y + t * out.y, mean.z + t * out.z}; };
  double low = 0, high = 0;
  if (TurnAround(corners, centreAt(0)) > kFullTurn) {
    high = Norm(Minus(corners[0], mean)) + 1e-3;
    while (TurnAround(corners, centreAt(high)) > kFullTurn) high *= 2;
    for (int step = 0; step < 80 && high - low > 1e-15; ++step) {
      const double mid = (low + high) / 2;
      (TurnAround(corners, centreAt(mid)) > kFullTurn ? low : high) = mid;
    }
  }
  const Space c = centreAt((low + high) / 2);
  flat.fanned = true;
  flat.centreInSpace = {c.x, c.y, c.z};
  flat.centre = {0, 0};
  // Rounding may leave the turn a hair short or long of a full one: the angles are shared
  // out so that the fan closes exactly.
  std::vector<double> angles(n);
  for (std::size_t i = 0; i < n; ++i) angles[i] = AngleBetween(Minus(corners[i], c), Minus(corners[(i + 1) % n], c));
  const double total = std::accumulate(angles.begin(), angles.end(), 0.0);
  double heading = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double length = Norm(Minus(corners[i], c));
    flat.corners.push_back({length * std::cos(heading), length * std::sin(heading)});
    heading += angles[i] * kFullTurn / total;
  }
  return flat;
}

MeshEdges EdgesOf(const DomeMesh& mesh) {
  MeshEdges result;
  result.ofFace.resize(mesh.faces.size());
  std::unordered_map<std::uint64_t, int> byEnds;
  byEnds.reserve(mesh.faces.size() * 3);
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    const std::vector<int>& face = mesh.faces[f];
    for (std::size_t k = 0; k < face.size(); ++k) {
      const int p = face[k], q = face[(k + 1) % face.size()];
      const std::uint64_t key = std::uint64_t(std::min(p, q)) << 32 | std::uint64_t(std::max(p, q));
      const auto [it, isNew] = byEnds.emplace(key, int(result.edges.size()));
      if (isNew) {
        MeshEdge e;
        e.p = p, e.q = q, e.face[0] = int(f), e.side[0] = int(k);
        result.edges.push_back(e);
      } else {
        MeshEdge& e = result.edges[std::size_t(it->second)];
        e.face[1] = int(f), e.side[1] = int(k);
      }
      result.ofFace[f].push_back(it->second);
    }
  }
  return result;
}

void FaceTriangles(const PlacedFlatFace& face, bool fanned, std::vector<std::array<Flat, 3>>& out) {
  out.clear();
  const std::size_t n = face.corners.size();
  if (!fanned) {
    for (std::size_t i = 1; i + 1 < n; ++i) out.push_back({face.corners[0], face.corners[i], face.corners[i + 1]});
    return;
  }
  for (std::size_t i = 0; i < n; ++i) out.push_back({face.centre, face.corners[i], face.corners[(i + 1) % n]});
}

std::vector<TabTry> TabTries(double edgeMm) {
  const double degree = kPi / 180;
  const double tall = std::min(kTabMm, 0.4 * edgeMm);
  return {{tall, 45 * degree},
          {tall / 2, 45 * degree},
          {std::min(kTabMm / 2, 0.15 * edgeMm), 20 * degree},
          {std::min(kTabMm / 4, 0.08 * edgeMm), 12 * degree}};
}

Shape TabOn(Flat p, Flat q, double height, double slant) {
  const Flat u = (1 / Length(q - p)) * (q - p);
  const Flat out = {u.y, -u.x};
  const double inset = height / std::tan(slant);
  return {{q, p, p + inset * u + height * out, q - inset * u + height * out}, 4};
}

Unfolding Unfold(const DomeMesh& mesh, const MeshEdges& edges, const std::vector<FlatFace>& shapes, PieceBound bound,
                 double tabMillimetres, const std::function<void(int done, int total)>& progress) {
  Unfolding net;
  const std::size_t faceCount = mesh.faces.size();
  net.shapes = shapes;
  net.faces.assign(faceCount, {});
  net.fold.assign(edges.edges.size(), false);
  net.tabFace.assign(edges.edges.size(), -1);
  net.tab.assign(edges.edges.size(), {});
  if (faceCount == 0) return net;

  // The pieces start from the top: the faces by the height of their centre.
  std::vector<int> order(faceCount);
  std::vector<double> height(faceCount, 0);
  for (std::size_t f = 0; f < faceCount; ++f)
    for (int p : mesh.faces[f]) height[f] += mesh.points[std::size_t(p)].z / double(mesh.faces[f].size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int f, int g) { return height[std::size_t(f)] > height[std::size_t(g)]; });

  double longest = 0;
  for (const MeshEdge& e : edges.edges)
    longest = std::max(longest, Norm(Minus(Of(mesh.points[std::size_t(e.p)]), Of(mesh.points[std::size_t(e.q)]))));
  // Overlaps shallower than a billionth of the radius are rounding between faces that touch.
  constexpr double kTouching = 1e-9;
  ShapeGrid grid(2 * longest, kTouching);
  std::vector<std::array<Flat, 3>> triangles;
  std::vector<std::pair<int, Shape>> tabs;

  // The tabs face f needs where it is placed: one on each side it shares with a face laid
  // before it, other than its hinge, each clear of the piece, of f and of each other.
  auto findTabs = [&](int f, const PlacedFlatFace& placed, int hinge) {
    tabs.clear();
    if (tabMillimetres <= 0) return true;
    const std::vector<int>& sides = edges.ofFace[std::size_t(f)];
    const std::size_t n = placed.corners.size();
    for (std::size_t k = 0; k < n; ++k) {
      const int e = sides[k];
      const MeshEdge& edge = edges.edges[std::size_t(e)];
      if (e == hinge || edge.Open()) continue;
      const int other = edge.face[0] == f ? edge.face[1] : edge.face[0];
      if (net.faces[std::size_t(other)].piece < 0) continue;
      const Flat p = placed.corners[k], q = placed.corners[(k + 1) % n];
      bool found = false;
      for (const TabTry& attempt : TabTries(Length(q - p) * tabMillimetres)) {
        const Shape tab = TabOn(p, q, attempt.height / tabMillimetres, attempt.slant);
        if (grid.Overlaps(tab)) continue;
        bool clear = true;
        for (const auto& t : triangles) clear = clear && !ConvexOverlap(tab.corners.data(), 4, t.data(), 3, kTouching);
        for (const auto& [_, other] : tabs)
          clear = clear && !ConvexOverlap(tab.corners.data(), 4, other.corners.data(), 4, kTouching);
        if (!clear) continue;
        tabs.push_back({e, tab});
        found = true;
        break;
      }
      if (!found) return false;
    }
    return true;
  };

  // The piece that last took each point. A face joins only when its points off the hinge
  // are new to the piece: every point then lies on the piece's outline, where its faces
  // leave room between them for the tabs. (A point met twice in one piece would close
  // the ring of faces around it but for one slit as narrow as the point's angle defect.)
  std::vector<int> pointPiece(mesh.points.size(), -1);

  int placedCount = 0;
  std::size_t nextSeed = 0;
  std::deque<std::pair<int, int>> frontier;  // (edge, the placed face it leaves from)
  while (placedCount < int(faceCount)) {
    while (net.faces[std::size_t(order[nextSeed])].piece >= 0) ++nextSeed;
    const int seed = order[nextSeed];
    const int piece = net.pieceCount++;
    grid.Clear();
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;

    // Takes the face with the tabs found for it.
    auto take = [&](int f, PlacedFlatFace placed) {
      placed.piece = piece;
      for (const auto& t : triangles) grid.Add(Shape::Triangle(t));
      for (const auto& [e, tab] : tabs) {
        grid.Add(tab);
        net.tabFace[std::size_t(e)] = f;
        net.tab[std::size_t(e)] = tab;
      }
      for (const Flat& p : placed.corners) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      for (int p : mesh.faces[std::size_t(f)]) pointPiece[std::size_t(p)] = piece;
      net.faces[std::size_t(f)] = std::move(placed);
      for (int e : edges.ofFace[std::size_t(f)]) frontier.push_back({e, f});
      ++placedCount;
      if (progress && (placedCount % 512 == 0 || placedCount == int(faceCount))) progress(placedCount, int(faceCount));
    };

    PlacedFlatFace first;
    first.corners = net.shapes[std::size_t(seed)].corners;
    first.centre = net.shapes[std::size_t(seed)].centre;
    FaceTriangles(first, net.shapes[std::size_t(seed)].fanned, triangles);
    // Alone on its piece, a face always has room for its tabs, however they come.
    if (!findTabs(seed, first, -1)) {
      tabs.clear();
      const std::size_t n = first.corners.size();
      for (std::size_t k = 0; k < n; ++k) {
        const int e = edges.ofFace[std::size_t(seed)][k];
        const MeshEdge& edge = edges.edges[std::size_t(e)];
        if (edge.Open() || net.faces[std::size_t(edge.face[0] == seed ? edge.face[1] : edge.face[0])].piece < 0) continue;
        const Flat p = first.corners[k], q = first.corners[(k + 1) % n];
        const TabTry low = TabTries(Length(q - p) * tabMillimetres).back();
        tabs.push_back({e, TabOn(p, q, low.height / tabMillimetres, low.slant)});
      }
    }
    take(seed, first);

    while (!frontier.empty()) {
      const auto [e, f] = frontier.front();
      frontier.pop_front();
      const MeshEdge& edge = edges.edges[std::size_t(e)];
      if (edge.Open()) continue;
      const int which = edge.face[0] == f ? 0 : 1;
      const int g = edge.face[1 - which];
      if (net.faces[std::size_t(g)].piece >= 0) continue;
      bool newPoints = true;
      for (int point : mesh.faces[std::size_t(g)])
        if (point != edge.p && point != edge.q && pointPiece[std::size_t(point)] == piece) newPoints = false;
      if (!newPoints) continue;
      const PlacedFlatFace& from = net.faces[std::size_t(f)];
      const std::size_t k = std::size_t(edge.side[which]), nf = from.corners.size();
      const std::size_t j = std::size_t(edge.side[1 - which]);
      const FlatFace& shape = net.shapes[std::size_t(g)];
      const std::size_t ng = shape.corners.size();
      // g's side j runs the other way along the shared edge.
      const Flat p = from.corners[k], q = from.corners[(k + 1) % nf];
      const Motion m = MotionOnto(shape.corners[j], shape.corners[(j + 1) % ng], q, p);
      PlacedFlatFace placed;
      placed.parent = f;
      placed.parentSide = int(j);
      for (const Flat& c : shape.corners) placed.corners.push_back(m(c));
      placed.corners[j] = q, placed.corners[(j + 1) % ng] = p;
      placed.centre = m(shape.centre);

      double nx0 = x0, nx1 = x1, ny0 = y0, ny1 = y1;
      for (const Flat& c : placed.corners) nx0 = std::min(nx0, c.x), nx1 = std::max(nx1, c.x), ny0 = std::min(ny0, c.y), ny1 = std::max(ny1, c.y);
      if (!bound.Fits(nx1 - nx0, ny1 - ny0)) continue;
      FaceTriangles(placed, shape.fanned, triangles);
      bool free = true;
      for (const auto& t : triangles)
        if (grid.Overlaps(Shape::Triangle(t))) {
          free = false;
          break;
        }
      if (!free || !findTabs(g, placed, e)) continue;
      net.fold[std::size_t(e)] = true;
      take(g, std::move(placed));
    }
  }
  return net;
}
