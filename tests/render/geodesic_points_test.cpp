// SPDX-License-Identifier: GPL-3.0-or-later
// The model face nearest the viewer, and the lattice points of step 5.

#include <gtest/gtest.h>

#include <cmath>

#include "render/dome_test_state.h"
#include "render/geodesic_points.h"
#include "render/hand_faces.h"
#include "support/fake_canvas.h"
#include "support/fake_window.h"

namespace {

constexpr Rgb kDot = MakeRgb(60, 60, 60);
constexpr Rgb kRay = MakeRgb(180, 180, 180);

TEST(ChooseModelFace, EqualDepthsKeepTheHigherNumberAndTheEarlierTopVertex) {
  DomeState st;
  FakeWindow win;
  // Faces 2 and 3 are equally near; face 3's vertices 5 and 6 stand equally high.
  LayFaces(st, win, 1, 0,
           {{0, 0, 0}, {1, 0.5f, 0}, {0, 0.5f, 1}, {2, 0.5f, 1}, {1, 0.5f, 2}, {3, 0.5f, 2}, {0, -3, 0}},
           {"01-02-07", "02-03-04", "04-05-06", "01-07-02"});
  ChooseModelFace(st);
  EXPECT_EQ(st.ModelFace, 3);
  EXPECT_EQ(st.ModelTopVertex, 5);
}

// Worked apart from this program: the vertices of each polyhedron turned by the tilt csv
// and then the spin csh, the face of largest mean depth y, and its corner of largest z.
// Each case is clear of ties by at least 0.1 in depth and 0.3 in height.
struct ModelFaceCase {
  int N, Spin, Tilt;
  int Face, TopVertex;
  friend void PrintTo(const ModelFaceCase& c, std::ostream* os) {
    *os << "N " << c.N << ", csh " << c.Spin << ", csv " << c.Tilt;
  }
};

class ChooseModelFaceOf : public ::testing::TestWithParam<ModelFaceCase> {};

TEST_P(ChooseModelFaceOf, TheNearestFaceAndItsHighestVertex) {
  const ModelFaceCase& c = GetParam();
  DomeState st;
  FakeWindow win;
  BuildDome(st, win, c.N, 1, 0);
  win.SetValue("csh", c.Spin);
  win.SetValue("csv", c.Tilt);
  ApplyTilt(st, win.Value("csv"));
  ApplySpin(st, win.Value("csh"));
  ChooseModelFace(st);
  EXPECT_EQ(st.ModelFace, c.Face);
  EXPECT_EQ(st.ModelTopVertex, c.TopVertex);
}

INSTANTIATE_TEST_SUITE_P(Views, ChooseModelFaceOf,
                         ::testing::Values(ModelFaceCase{3, 42, -19, 1, 1},     // the preset views
                                           ModelFaceCase{4, -113, -20, 8, 4},
                                           ModelFaceCase{5, 55, -35, 1, 3},
                                           ModelFaceCase{3, -90, 10, 2, 1},      // and others
                                           ModelFaceCase{4, 30, 40, 3, 1},
                                           ModelFaceCase{5, -150, 70, 15, 7}));

TEST(GeodesicPoints, OneTriangleFacesShowOnlyTheVerticesWithRaysOfNoLength) {
  DomeState st;
  FakeWindow win;
  BuildDome(st, win, 5, 1, 0, true);
  FakeCanvas canvas;
  DrawGeodesicPoints(st, canvas);
  EXPECT_EQ(canvas.Count(CanvasOp::Point), 3 * 20);
  EXPECT_EQ(canvas.Count(CanvasOp::Clear), 0);
  EXPECT_EQ(canvas.Ops.back().What, CanvasOp::Refresh);
  for (const auto& op : canvas.Ops) {
    if (op.What == CanvasOp::Point) {
      EXPECT_EQ(op.Colour, kDot);
      bool atVertex = false;
      for (int v = 1; v <= 12; ++v) {
        atVertex = atVertex || (std::fabs(op.X1 - st.ViewVertices(1, v)) < 1e-5 &&
                                std::fabs(op.Y1 - st.ViewVertices(3, v)) < 1e-5);
      }
      EXPECT_TRUE(atVertex);
    }
    if (op.What == CanvasOp::Line) {
      EXPECT_NEAR(op.X1, op.X2, 1e-5);
      EXPECT_NEAR(op.Y1, op.Y2, 1e-5);
    }
  }
}

TEST(GeodesicPoints, IcosahedronThreeOneHasOneHundredEightyDots) {
  DomeState st;
  FakeWindow win;
  BuildDome(st, win, 5, 3, 1, true);
  ASSERT_EQ(st.ModelPointCount, 9);
  FakeCanvas canvas;
  DrawGeodesicPoints(st, canvas);
  EXPECT_EQ(canvas.Count(CanvasOp::Point), 180);
  // Each ray starts at the dot just plotted and ends on the sphere's outline or inside it.
  for (std::size_t i = 0; i < canvas.Ops.size(); ++i) {
    const CanvasOp& op = canvas.Ops[i];
    if (op.What != CanvasOp::Line) continue;
    EXPECT_EQ(op.Colour, kRay);
    ASSERT_GT(i, 0u);
    EXPECT_EQ(canvas.Ops[i - 1].What, CanvasOp::Point);
    EXPECT_EQ(canvas.Ops[i - 1].X1, op.X1);
    EXPECT_EQ(canvas.Ops[i - 1].Y1, op.Y1);
    EXPECT_LE(std::hypot(op.X2, op.Y2), st.Circumradius + 1e-5);
  }
}

TEST(GeodesicPoints, RaysOnlyFromPointsInFront) {
  struct Case {
    float Depth;
    int Rays;  // of the P = 9 points of (3, 1)
  };
  for (const Case c : {Case{1, 9}, Case{-1, 0}}) {
    SCOPED_TRACE(c.Depth);
    DomeState st;
    FakeWindow win;
    LayFaces(st, win, 3, 1, {{-1, c.Depth, -0.5f}, {1, c.Depth, -0.5f}, {0, c.Depth, 1}}, {"01-02-03"});
    FakeCanvas canvas;
    DrawGeodesicPoints(st, canvas);
    EXPECT_EQ(canvas.Count(CanvasOp::Point), 9);
    EXPECT_EQ(canvas.Count(CanvasOp::Line), c.Rays);
  }
}

}  // namespace
