// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/polyhedron.h"
#include "polyhedron_tables.h"

namespace {

// Builds the tetrahedron, octahedron and icosahedron (N = 3, 4, 5) and compares their vertices
// with tables of plain coordinates. Each test calls SizePolyhedronTablesFor first, which sets Phi
// and the animation mode, then BuildPolyhedronVertices, and reads Circumradius and
// BaseVertices(row, vertex), both indexes from 1. The solids share one sphere, so an expected
// coordinate is the plain one stretched to the icosahedron's radius, and times 6/13 in animation
// mode.
const double kPhi = (std::sqrt(5.0) + 1) / 2;
// A vertex (1, φ, 0) has length √(1 + φ²), and φ² = φ + 1 turns that into √(2 + φ) ≈ 1.902.
const double kR5 = std::sqrt(2 + kPhi);  // the icosahedron's circumradius at edge 2

double Distance(const DomeState& st, int i, int j) {
  double d2 = 0;
  for (int r = 1; r <= 3; ++r) d2 += std::pow(double(st.BaseVertices(r, i)) - st.BaseVertices(r, j), 2);
  return std::sqrt(d2);
}

double Length(const DomeState& st, int v) {
  double d2 = 0;
  for (int r = 1; r <= 3; ++r) d2 += std::pow(double(st.BaseVertices(r, v)), 2);
  return std::sqrt(d2);
}

// Row v − 1 of unscaled is vertex v, so the order of the rows is checked too. unscaledRadius must
// be the length of the rows, √3 for (1, 1, 1), or the stretched coordinates miss the sphere.
struct Solid {
  int n;
  double unscaledRadius;
  std::vector<std::array<double, 3>> unscaled;  // the numbering of the program
};

const Solid kSolids[] = {
    {3, std::sqrt(3.0), {{1, 1, 1}, {-1, 1, -1}, {1, -1, -1}, {-1, -1, 1}}},
    {4, 1, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, -1}, {0, -1, 0}}},
    {5, kR5, {{1, kPhi, 0}, {kPhi, 0, 1}, {0, 1, kPhi}, {-1, kPhi, 0}, {kPhi, 0, -1}, {0, -1, kPhi},
              {1, -kPhi, 0}, {-kPhi, 0, 1}, {0, 1, -kPhi}, {-1, -kPhi, 0}, {-kPhi, 0, -1}, {0, -1, -kPhi}}},
};

TEST(PolyhedronVertices, AllThreeSolidsLieOnTheSameSphereInBothScales) {
  for (const Solid& solid : kSolids)
    for (int gif : {0, 1}) {
      SCOPED_TRACE("N = " + std::to_string(solid.n) + ", animation mode " + std::to_string(gif));
      DomeState st;
      SizePolyhedronTablesFor(st, solid.n, gif);
      BuildPolyhedronVertices(st);
      const double scale = gif ? 6.0 / 13.0 : 1.0;
      EXPECT_NEAR(st.Circumradius, kR5 * scale, 1e-5);
      // The same radius as a plain number, independent of kR5: 1.902 · 6/13 ≈ 0.878.
      EXPECT_NEAR(st.Circumradius, gif ? 0.878 : 1.902, 5e-4);
      const int v0 = static_cast<int>(solid.unscaled.size());
      // Stops here on a wrong count, because the loop below indexes both tables up to v0.
      ASSERT_EQ(st.BaseVertices.Cols(), v0);
      for (int v = 1; v <= v0; ++v) {
        EXPECT_NEAR(Length(st, v), st.Circumradius, 1e-5) << "vertex " << v;
        for (int r = 1; r <= 3; ++r)
          EXPECT_NEAR(st.BaseVertices(r, v), solid.unscaled[v - 1][r - 1] * kR5 / solid.unscaledRadius * scale, 1e-5)
              << "vertex " << v << ", row " << r;
      }
    }
}

TEST(PolyhedronVertices, OctahedronInTheNormalMode) {
  DomeState st;
  SizePolyhedronTablesFor(st, 4);
  BuildPolyhedronVertices(st);
  EXPECT_NEAR(st.BaseVertices(1, 1), 1.902, 5e-4);
  EXPECT_EQ(st.BaseVertices(2, 1), 0.0f);
  EXPECT_EQ(st.BaseVertices(3, 2), st.BaseVertices(1, 1));
  // Vertices 1 and 2 lie on perpendicular axes, so their distance is √2 times the radius.
  EXPECT_NEAR(Distance(st, 1, 2), std::sqrt(2.0) * kR5, 1e-5);
}

TEST(PolyhedronVertices, TetrahedronEdgeAndCoordinates) {
  DomeState st;
  SizePolyhedronTablesFor(st, 3);
  BuildPolyhedronVertices(st);
  // Each vertex is (±c, ±c, ±c) with c = 1.902 / √3 ≈ 1.098; two vertices differ in sign on two
  // axes, which makes the edge 2√2 · c ≈ 3.106.
  for (int v = 1; v <= 4; ++v)
    for (int r = 1; r <= 3; ++r) EXPECT_NEAR(std::fabs(st.BaseVertices(r, v)), 1.098, 5e-4);
  for (int i = 1; i <= 3; ++i)
    for (int j = i + 1; j <= 4; ++j) EXPECT_NEAR(Distance(st, i, j), 3.106, 5e-4);
}

TEST(PolyhedronVertices, IcosahedronInTheAnimationModeIsScaledByTheFloatRatio) {
  DomeState st;
  SizePolyhedronTablesFor(st, 5, 1);
  BuildPolyhedronVertices(st);
  const float scale = 6.0f / 13.0f;
  EXPECT_EQ(st.BaseVertices(1, 1), scale);
  // Compared exactly, so the order of rounding matters: the float ratio is widened, multiplied in
  // double and rounded to float once.
  EXPECT_EQ(st.BaseVertices(2, 1), static_cast<float>(double(scale) * st.Phi));
  EXPECT_EQ(st.BaseVertices(3, 1), 0.0f);
  EXPECT_NEAR(st.BaseVertices(2, 1), 0.747, 5e-4);

  DomeState normal;
  SizePolyhedronTablesFor(normal, 5, 0);
  BuildPolyhedronVertices(normal);
  EXPECT_NEAR(st.Circumradius / normal.Circumradius, 6.0 / 13.0, 1e-6);
  // Normal-mode icosahedron: the coordinates are exactly 0, ±1 and ±φ.
  EXPECT_EQ(normal.BaseVertices(1, 2), normal.Phi);
  EXPECT_EQ(normal.BaseVertices(1, 1), 1.0f);
}

TEST(PolyhedronVertices, AnotherNChangesNothing) {
  DomeState st;
  SizePolyhedronTablesFor(st, 5);
  BuildPolyhedronVertices(st);
  const DomeState before = st;
  // No solid has 6 faces at a vertex. The second build must leave the 12 icosahedron vertices and
  // the radius as they were.
  st.FacesPerVertex = 6;
  BuildPolyhedronVertices(st);
  EXPECT_EQ(st.Circumradius, before.Circumradius);
  for (int v = 1; v <= 12; ++v)
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(st.BaseVertices(r, v), before.BaseVertices(r, v));
}

}  // namespace
