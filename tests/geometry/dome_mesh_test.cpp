// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry/dome_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Solid {
  int n, a, b;
};

std::string Name(const Solid& d) {
  return "N=" + std::to_string(d.n) + " a=" + std::to_string(d.a) + " b=" + std::to_string(d.b);
}

// Faces, edges and vertices of the generating polyhedron.
int F0(int n) { return 4 * n / (6 - n); }
int E0(int n) { return 6 * n / (6 - n); }
int V0(int n) { return 12 / (6 - n); }
int Density(const Solid& d) { return d.a * d.a + d.a * d.b + d.b * d.b; }

double Distance(const MeshPoint& p, const MeshPoint& q) {
  return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
}

// Each undirected edge with the number of faces on it; false when a directed edge is met
// twice (two faces running the same way along an edge).
bool CountEdges(const DomeMesh& mesh, std::map<std::pair<int, int>, int>& edges) {
  std::set<std::pair<int, int>> directed;
  for (const std::vector<int>& face : mesh.faces)
    for (std::size_t k = 0; k < face.size(); ++k) {
      const int p = face[k], q = face[(k + 1) % face.size()];
      if (!directed.insert({p, q}).second) return false;
      ++edges[{std::min(p, q), std::max(p, q)}];
    }
  return true;
}

// The normal of the face's first corner, by the cross product of its two edges, against
// the direction of that corner: positive when the face turns counter-clockwise outside.
bool WoundOutwards(const DomeMesh& mesh, const std::vector<int>& face) {
  MeshPoint mean{};
  for (int p : face) {
    mean.x += mesh.points[std::size_t(p)].x;
    mean.y += mesh.points[std::size_t(p)].y;
    mean.z += mesh.points[std::size_t(p)].z;
  }
  double nx = 0, ny = 0, nz = 0;  // Newell's normal of the polygon
  for (std::size_t k = 0; k < face.size(); ++k) {
    const MeshPoint& p = mesh.points[std::size_t(face[k])];
    const MeshPoint& q = mesh.points[std::size_t(face[(k + 1) % face.size()])];
    nx += (p.y - q.y) * (p.z + q.z);
    ny += (p.z - q.z) * (p.x + q.x);
    nz += (p.x - q.x) * (p.y + q.y);
  }
  return nx * mean.x + ny * mean.y + nz * mean.z > 0;
}

// The distinct edge lengths, as a builder would list them, to 5 decimals.
std::set<long> ChordFactorsTo5Decimals(const DomeMesh& mesh) {
  std::map<std::pair<int, int>, int> edges;
  CountEdges(mesh, edges);
  std::set<long> lengths;
  for (const auto& [edge, count] : edges)
    lengths.insert(std::lround(1e5 * Distance(mesh.points[std::size_t(edge.first)], mesh.points[std::size_t(edge.second)])));
  return lengths;
}

const Solid kSolids[] = {{3, 1, 0}, {4, 1, 0}, {5, 1, 0}, {3, 2, 0}, {4, 1, 1}, {5, 2, 0}, {5, 3, 1}, {4, 3, 2},
                         {3, 5, 4}, {5, 6, 6}, {4, 7, 0}, {5, 33, 0}, {5, 19, 19}, {3, 32, 2}};

TEST(DomeMesh, CountsOfTheCharacteristicsTableAndAClosedSurfaceWoundOutwards) {
  for (const Solid& d : kSolids) {
    SCOPED_TRACE(Name(d));
    const int t = Density(d);
    const DomeMesh mesh = BuildDomeMesh(d.n, d.a, d.b, DomeShape::Normal);
    const int f = F0(d.n) * t, e = E0(d.n) * t;
    EXPECT_EQ(int(mesh.faces.size()), f);
    EXPECT_EQ(int(mesh.points.size()), e - f + 2);

    std::map<std::pair<int, int>, int> edges;
    ASSERT_TRUE(CountEdges(mesh, edges)) << "two faces run the same way along an edge";
    EXPECT_EQ(int(edges.size()), e);
    EXPECT_TRUE(std::all_of(edges.begin(), edges.end(), [](const auto& edge) { return edge.second == 2; }));

    int inwards = 0;
    for (const std::vector<int>& face : mesh.faces) {
      ASSERT_EQ(face.size(), 3u);
      if (!WoundOutwards(mesh, face)) ++inwards;
    }
    EXPECT_EQ(inwards, 0);

    // On the unit sphere, standing on vertex 1, and no two points welded apart: the
    // shortest strut is far longer than any rounding.
    double worst = 0, shortest = 10;
    for (const MeshPoint& p : mesh.points) worst = std::max(worst, std::abs(Distance(p, {}) - 1));
    for (const auto& [edge, count] : edges)
      shortest = std::min(shortest, Distance(mesh.points[std::size_t(edge.first)], mesh.points[std::size_t(edge.second)]));
    EXPECT_LT(worst, 1e-12);
    EXPECT_GT(shortest, 0.5 / (d.a + d.b) / 3);
    EXPECT_TRUE(std::any_of(mesh.points.begin(), mesh.points.end(), [](const MeshPoint& p) { return Distance(p, {0, 0, 1}) < 1e-12; }));
  }
}

TEST(DomeMesh, TheNVertexHubsAreThePolyhedronsVerticesAndTheRestAreSixWay) {
  for (const Solid& d : kSolids) {
    SCOPED_TRACE(Name(d));
    const DomeMesh mesh = BuildDomeMesh(d.n, d.a, d.b, DomeShape::Normal);
    std::map<int, int> valence;
    for (const std::vector<int>& face : mesh.faces)
      for (int p : face) ++valence[p];
    std::map<int, int> hubsByValence;
    for (const auto& [point, faces] : valence) ++hubsByValence[faces];
    std::map<int, int> expected{{d.n, V0(d.n)}};
    if (Density(d) > 1) expected[6] = int(mesh.points.size()) - V0(d.n);
    EXPECT_EQ(hubsByValence, expected);
  }
}

// Class I icosahedral domes, as the builders' tables give them (chord factors for a
// radius of 1).
TEST(DomeMesh, ChordFactorsOfClassOneIcosahedralDomes) {
  const struct {
    int frequency;
    std::set<long> factors;
  } cases[] = {
      {1, {105146}},
      {2, {54653, 61803}},
      {3, {34862, 40355, 41241}},
      {4, {25318, 29524, 29453, 31287, 32492, 29859}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.frequency) + "V");
    EXPECT_EQ(ChordFactorsTo5Decimals(BuildDomeMesh(5, c.frequency, 0, DomeShape::Normal)), c.factors);
  }
}

TEST(DomeMesh, DualOfTheIcosahedronIsARegularDodecahedron) {
  const DomeMesh dual = BuildDomeMesh(5, 1, 0, DomeShape::Dual);
  ASSERT_EQ(dual.points.size(), 20u);
  ASSERT_EQ(dual.faces.size(), 12u);
  std::map<std::pair<int, int>, int> edges;
  ASSERT_TRUE(CountEdges(dual, edges));
  EXPECT_EQ(edges.size(), 30u);
  // Edge of the dodecahedron inscribed in the unit sphere: 2 / (√3 φ).
  const double phi = (1 + std::sqrt(5.0)) / 2, edge = 2 / (std::sqrt(3.0) * phi);
  for (const auto& [e, count] : edges) {
    EXPECT_EQ(count, 2);
    EXPECT_NEAR(Distance(dual.points[std::size_t(e.first)], dual.points[std::size_t(e.second)]), edge, 1e-12);
  }
  for (const std::vector<int>& face : dual.faces) {
    EXPECT_EQ(face.size(), 5u);
    EXPECT_TRUE(WoundOutwards(dual, face));
  }
}

TEST(DomeMesh, DualHasAnNGonAtEachPolyhedronVertexAndHexagonsElsewhere) {
  for (const Solid& d : kSolids) {
    SCOPED_TRACE(Name(d));
    const int t = Density(d);
    const DomeMesh dual = BuildDomeMesh(d.n, d.a, d.b, DomeShape::Dual);
    // The characteristics table read backwards: S faces, A edges, F vertices.
    const int f = F0(d.n) * t, e = E0(d.n) * t, v = e - f + 2;
    EXPECT_EQ(int(dual.points.size()), f);
    EXPECT_EQ(int(dual.faces.size()), v);
    std::map<std::pair<int, int>, int> edges;
    ASSERT_TRUE(CountEdges(dual, edges));
    EXPECT_EQ(int(edges.size()), e);
    std::map<std::size_t, int> bySides;
    int inwards = 0;
    for (const std::vector<int>& face : dual.faces) {
      ++bySides[face.size()];
      if (!WoundOutwards(dual, face)) ++inwards;
    }
    std::map<std::size_t, int> expected{{std::size_t(d.n), V0(d.n)}};
    if (t > 1) expected[6] = v - V0(d.n);
    EXPECT_EQ(bySides, expected);
    EXPECT_EQ(inwards, 0);
  }
}

// A cap is a disc (V − E + F = 1) holding the top. On the coarsest solids a plane may
// leave nothing, or leave every face centre above it; from frequency 3 on it never does.
TEST(DomeMesh, CapsAreDiscsWithTheirTopKept) {
  const double cuts[] = {0.25, 0.375, 0.5, 0.625, 0.75, 0.3};
  for (const Solid& d : kSolids) {
    const DomeMesh whole = BuildDomeMesh(d.n, d.a, d.b, DomeShape::Normal);
    const DomeMesh dualWhole = BuildDomeMesh(d.n, d.a, d.b, DomeShape::Dual);
    for (double f : cuts) {
      SCOPED_TRACE(Name(d) + " cut " + std::to_string(f));
      for (const DomeMesh* mesh : {&whole, &dualWhole}) {
        const DomeMesh cap = CutDome(*mesh, f);
        std::map<std::pair<int, int>, int> edges;
        ASSERT_TRUE(CountEdges(cap, edges));
        // No point left without a face.
        std::set<int> used;
        for (const std::vector<int>& face : cap.faces) used.insert(face.begin(), face.end());
        EXPECT_EQ(used.size(), cap.points.size());
        const bool proper = !cap.faces.empty() && cap.faces.size() < mesh->faces.size();
        if (d.a + d.b >= 3) {
          EXPECT_TRUE(proper);
        }
        if (proper) {
          EXPECT_EQ(int(cap.points.size()) - int(edges.size()) + int(cap.faces.size()), 1);
        }
      }
      const DomeMesh cap = CutDome(whole, f);
      if (!cap.faces.empty()) {
        EXPECT_TRUE(std::any_of(cap.points.begin(), cap.points.end(), [](const MeshPoint& p) { return p.z > 1 - 1e-12; }));
      }
    }
  }
}

TEST(DomeMesh, HemisphereOfTheTwoFrequencyIcosahedralDome) {
  const DomeMesh cap = CutDome(BuildDomeMesh(5, 2, 0, DomeShape::Normal), 0.5);
  EXPECT_EQ(cap.faces.size(), 40u);
  EXPECT_EQ(cap.points.size(), 26u);
  std::map<std::pair<int, int>, int> edges;
  ASSERT_TRUE(CountEdges(cap, edges));
  EXPECT_EQ(edges.size(), 65u);
}

TEST(DomeMesh, TheWholeSphereIsKeptByACutOfOne) {
  const DomeMesh whole = BuildDomeMesh(4, 3, 1, DomeShape::Normal);
  const DomeMesh cut = CutDome(whole, 1);
  EXPECT_EQ(cut.faces, whole.faces);
  EXPECT_EQ(cut.points.size(), whole.points.size());
}

}  // namespace
