// SPDX-License-Identifier: GPL-3.0-or-later
// The dual dome of step 7: N-gons about the polyhedron vertices, then hexagons.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "output/dome_files.h"
#include "render/dome.h"
#include "render/dome_test_state.h"
#include "render/dual_dome.h"
#include "render/dual_faces.h"
#include "render/shading.h"
#include "render/step1.h"
#include "support/dual_face_list.h"
#include "support/fake_canvas.h"
#include "support/temporary_app_folder.h"
#include "support/fake_window.h"

namespace {

struct DualCase {
  const char* Name;
  int N, A, B;
  int Ngons, Hexagons;
  friend void PrintTo(const DualCase& c, std::ostream* os) { *os << c.Name; }
};

// Step 7 alone, as the sequencer runs it: the mode-1 pass, then the dual.
void PrepareDual(DomeState& st, FakeWindow& win, const DualCase& c) {
  BuildDome(st, win, c.N, c.A, c.B, true);
  SelectStep(st, 7);
  FakeCanvas scratch;
  DomeFiles files(st, win);
  DrawDome(st, scratch, win, files, PassKind::WireFrame);
}

// +1 when the corners go once round the face counter-clockwise seen from outside, −1 when
// clockwise, 0 otherwise: the angles between consecutive corners about the face's centre,
// in the plane across the centre's direction, must all have one sign and add up to a
// whole turn.
int TurningSense(const DualFace& f) {
  std::array<double, 3> m{0, 0, 0};
  for (int k = 0; k < f.Count; ++k)
    for (int r = 0; r < 3; ++r) m[r] += f.Corners[k][r] / f.Count;
  const double length = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
  const std::array<double, 3> n{m[0] / length, m[1] / length, m[2] / length};
  // The corner seen from the centre, laid flat on the plane across n.
  const auto from = [&](int k) {
    const auto& p = f.Corners[k % f.Count];
    std::array<double, 3> u{p[0] - m[0], p[1] - m[1], p[2] - m[2]};
    const double along = u[0] * n[0] + u[1] * n[1] + u[2] * n[2];
    for (int r = 0; r < 3; ++r) u[r] -= along * n[r];
    return u;
  };
  double total = 0;
  int positive = 0, negative = 0;
  for (int k = 0; k < f.Count; ++k) {
    const auto u = from(k), w = from(k + 1);
    const std::array<double, 3> cross{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    const double turn = std::atan2(cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2],
                                   u[0] * w[0] + u[1] * w[1] + u[2] * w[2]);
    total += turn;
    positive += turn > 1e-6;
    negative += turn < -1e-6;
  }
  const double whole = 2 * std::acos(-1.0);
  if (positive == f.Count && std::fabs(total - whole) < 1e-6) return 1;
  if (negative == f.Count && std::fabs(total + whole) < 1e-6) return -1;
  return 0;
}

class DualFaces : public ::testing::TestWithParam<DualCase> {};

// The dual of the polyhedron itself for a = 1, b = 0, and the N-gons and hexagons of the
// larger domes; every corner lies on the sphere.
TEST_P(DualFaces, CountsAndCornersOnTheSphere) {
  const DualCase& c = GetParam();
  DomeState st;
  FakeWindow win;
  DomeFiles files(st, win);
  PrepareDual(st, win, c);
  const std::vector<DualFace> faces = BuildDualFaces(st);
  ASSERT_EQ(static_cast<int>(faces.size()), c.Ngons + c.Hexagons);
  std::set<int> senses;
  const double r = st.Circumradius;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(faces[i].Count, i < static_cast<std::size_t>(c.Ngons) ? c.N : 6);
    for (int k = 0; k < faces[i].Count; ++k) {
      const auto& p = faces[i].Corners[k];
      EXPECT_NEAR(std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]), r, 1e-5);
    }
    // No corner twice.
    for (int k = 0; k < faces[i].Count; ++k)
      for (int m = k + 1; m < faces[i].Count; ++m) {
        const auto &p = faces[i].Corners[k], &q = faces[i].Corners[m];
        EXPECT_GT(std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]), 1e-3);
      }
    // Seen from outside, along the centre's direction, the corners go once round the
    // centre, every step turning the same way.
    const int sense = TurningSense(faces[i]);
    EXPECT_NE(sense, 0) << "corners that do not go once round in one sense";
    senses.insert(sense);
  }
  EXPECT_EQ(senses.size(), 1u) << "every face turns the same way";
  // The picture fills exactly the faces that look at the viewer.
  DomeDrawOptions every;
  every.FillEveryOccurrence = true;
  FakeCanvas canvas;
  DrawDualDome(st, canvas, win, files, every);
  int front = 0;
  for (const DualFace& f : faces) {
    double my = 0;
    float ySum = 0;
    for (int k = 0; k < f.Count; ++k) { my += f.Corners[k][1]; ySum += f.Corners[k][1]; }
    front += f.Count == 6 ? ySum > 0 : my > 0;
  }
  EXPECT_EQ(canvas.Count(CanvasOp::Polygon), front);
  EXPECT_GT(front, 0);
  EXPECT_LT(front, static_cast<int>(faces.size()));
  // A hexagon that comes from both faces of an edge with the same pixels is filled once.
  FakeCanvas once;
  DrawDualDome(st, once, win, files);
  EXPECT_LE(once.Count(CanvasOp::Polygon), front);
  EXPECT_GE(once.Count(CanvasOp::Polygon), front - c.Hexagons / 2);
  // (2, 0): every hexagon is about an edge midpoint, met from both faces.
  if (c.A == 2 && c.B == 0) {
    EXPECT_LT(once.Count(CanvasOp::Polygon), front);
  }
}

INSTANTIATE_TEST_SUITE_P(Domes, DualFaces,
                         ::testing::Values(DualCase{"tetrahedron_1_0", 3, 1, 0, 4, 0}, DualCase{"cube_1_0", 4, 1, 0, 6, 0},
                                           DualCase{"dodecahedron_1_0", 5, 1, 0, 12, 0},
                                           DualCase{"octahedron_1_1", 4, 1, 1, 6, 8},
                                           DualCase{"icosahedron_1_1", 5, 1, 1, 12, 20},
                                           DualCase{"icosahedron_2_0", 5, 2, 0, 12, 60},
                                           DualCase{"icosahedron_3_1", 5, 3, 1, 12, 120}),
                         [](const auto& info) { return std::string(info.param.Name); });

// a = 1, b = 0 on the octahedron: the squares of the cube, whose corners are the pushed
// face centres (±R/√3, ±R/√3, ±R/√3), four about each vertex.
TEST(DualDome, CubeCornersArePushedFaceCentres) {
  DomeState st;
  FakeWindow win;
  BuildDome(st, win, 4, 1, 0);
  const double third = st.Circumradius / std::sqrt(3.0);
  const std::vector<DualFace> faces = BuildDualFaces(st);
  ASSERT_EQ(faces.size(), 6u);
  for (int v = 1; v <= 6; ++v) {
    SCOPED_TRACE(v);
    for (int k = 0; k < 4; ++k)
      for (int r = 0; r < 3; ++r) EXPECT_NEAR(std::fabs(faces[v - 1].Corners[k][r]), third, 1e-5);
    // The square about vertex v has every corner on v's side.
    for (int k = 0; k < 4; ++k) {
      double dot = 0;
      for (int r = 0; r < 3; ++r) dot += faces[v - 1].Corners[k][r] * st.ViewVertices(r + 1, v);
      EXPECT_GT(dot, 0);
    }
  }
}

// The N records of each vertex are taken in increasing position p, whatever order the
// table holds them in.
TEST(DualDome, NgonRecordsInVertexThenPositionOrder) {
  DomeState st;
  FakeWindow win;
  PrepareDual(st, win, {"", 5, 3, 1, 12, 120});
  const std::vector<int> order = NgonRecordOrder(st);
  ASSERT_EQ(order.size(), 60u);
  for (std::size_t k = 0; k < order.size(); ++k) {
    EXPECT_EQ(st.NgonVertices(4, order[k]), static_cast<float>(k / 5 + 1));
    EXPECT_EQ(st.NgonVertices(5, order[k]), static_cast<float>(k % 5 + 1));
  }
  // The pentagon about vertex 1 starts from the record of position 1.
  const DualFace pentagon = NgonFace(st, order, 1, false, 0);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(pentagon.Corners[0][r], st.NgonVertices(r + 1, order[0]));
}

// The cube of a = 1, b = 0 on the octahedron, seen straight on: of its six squares only
// the one about vertex 3, (0, R, 0), has a mean depth above 0 (four others have mean depth
// exactly 0). It is filled in the colour of the direction (0, 1, 0), red 174, green 163,
// blue 155 (grey 155), and its corners (±R/√3, R/√3, ±R/√3) fall, by the world window of a
// 633 × 481 canvas, on the pixels x = 291 or 532 and y = 120 or 361.
TEST(DualDome, CaptionFillsInTheFaceShadeAndFinalRefresh) {
  for (bool colour : {true, false}) {
    SCOPED_TRACE(colour ? "colour" : "grey");
    DomeState st;
    FakeWindow win;
    DomeFiles files(st, win);
    BuildDome(st, win, 4, 1, 0);  // not turned
    SelectStep(st, 7);
    FakeCanvas scratch;
    DrawDome(st, scratch, win, files, PassKind::WireFrame);
    st.Drawing.Faces = colour ? FaceTint::Colour : FaceTint::Grey;
    win.LetEventsRunCount = 0;
    FakeCanvas canvas;
    canvas.SetPenColour(MakeRgb(255, 255, 255));
    DrawDualDome(st, canvas, win, files);
    EXPECT_EQ(win.Caption(), "Etude et visualisation des dômes géodésiques : étape finale n° 7");
    ASSERT_GE(canvas.Ops.size(), 2u);
    EXPECT_EQ(canvas.Ops[1].What, CanvasOp::Clear);  // after the pen of the test
    EXPECT_EQ(canvas.Ops.back().What, CanvasOp::Refresh);
    EXPECT_EQ(win.LetEventsRunCount, 0);
    ASSERT_EQ(canvas.Count(CanvasOp::Polygon), 1);
    const CanvasOp& square = *std::find_if(canvas.Ops.begin(), canvas.Ops.end(),
                                           [](const CanvasOp& op) { return op.What == CanvasOp::Polygon; });
    EXPECT_EQ(square.Colour, colour ? MakeRgb(174, 163, 155) : MakeRgb(155, 155, 155));
    EXPECT_EQ(square.PenAtTime, MakeRgb(255, 255, 255));
    ASSERT_EQ(square.Points.size(), 4u);
    std::set<std::pair<int, int>> corners;
    for (const PixelPoint& p : square.Points) corners.insert({p.X, p.Y});
    EXPECT_EQ(corners, (std::set<std::pair<int, int>>{{291, 120}, {291, 361}, {532, 120}, {532, 361}}));
    // Once round: each corner and the next differ in one of x and y, not both.
    for (int k = 0; k < 4; ++k) {
      const PixelPoint p = square.Points[k], q = square.Points[(k + 1) % 4];
      EXPECT_EQ((p.X != q.X) + (p.Y != q.Y), 1) << k;
    }
  }
}

// a = b = 1 on the octahedron, seen straight on: the square about vertex 3, (0, R, 0), and
// the four hexagons about the centres of the faces round it, directions (±1, 1, ±1), face
// the viewer. Worked apart from this program: each face's shade is that of its direction,
// and its corners are the pushed centroids of its small triangles (the four at vertex 3
// for the square, the six round the centre for a hexagon), on the pixels below. A corner on the equator falls on y = 240.5, which rounding leaves to
// either side, so there y may be 240 or 241.
TEST(DualDome, OctahedronOneOneSeenStraightOn) {
  using Pixels = std::set<std::pair<int, int>>;
  struct Face {
    Rgb Colour, Grey;
    Pixels Corners;
  };
  const Face faces[] = {
      {MakeRgb(174, 163, 155), MakeRgb(155, 155, 155), {{313, 240}, {411, 142}, {411, 339}, {510, 240}}},
      {MakeRgb(199, 243, 182), MakeRgb(239, 239, 239), {{411, 57}, {411, 142}, {510, 57}, {510, 240}, {595, 142}, {595, 240}}},
      {MakeRgb(95, 142, 184), MakeRgb(111, 111, 111), {{228, 142}, {228, 240}, {313, 57}, {313, 240}, {411, 57}, {411, 142}}},
      {MakeRgb(242, 137, 158), MakeRgb(199, 199, 199), {{411, 339}, {411, 424}, {510, 240}, {510, 424}, {595, 240}, {595, 339}}},
      {MakeRgb(124, 51, 183), MakeRgb(71, 71, 71), {{228, 240}, {228, 339}, {313, 240}, {313, 424}, {411, 339}, {411, 424}}},
  };
  for (bool colour : {true, false}) {
    SCOPED_TRACE(colour ? "colour" : "grey");
    DomeState st;
    FakeWindow win;
    DomeFiles files(st, win);
    BuildDome(st, win, 4, 1, 1);  // not turned
    SelectStep(st, 7);
    FakeCanvas scratch;
    DrawDome(st, scratch, win, files, PassKind::WireFrame);
    st.Drawing.Faces = colour ? FaceTint::Colour : FaceTint::Grey;
    FakeCanvas canvas;
    DrawDualDome(st, canvas, win, files);
    ASSERT_EQ(canvas.Count(CanvasOp::Polygon), 5);
    std::vector<bool> seen(std::size(faces), false);
    for (const CanvasOp& op : canvas.Ops) {
      if (op.What != CanvasOp::Polygon) continue;
      Pixels corners;
      for (const PixelPoint& p : op.Points) corners.insert({p.X, p.Y == 241 ? 240 : p.Y});
      bool found = false;
      for (std::size_t i = 0; i < std::size(faces); ++i) {
        if ((colour ? faces[i].Colour : faces[i].Grey) != op.Colour) continue;
        found = true;
        seen[i] = true;
        EXPECT_EQ(op.Points.size(), faces[i].Corners.size()) << "face " << i;
        EXPECT_EQ(corners, faces[i].Corners) << "face " << i;
      }
      EXPECT_TRUE(found) << "a polygon in an unexpected shade " << op.Colour;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 5);
  }
}

// The picture is shown as it builds up, hexagon by hexagon, at most once a screen frame:
// with each hexagon taking longer than a frame, after every hexagon filled.
TEST(DualDome, RefreshAfterEachHexagonFilled) {
  DomeState st;
  FakeWindow win;
  DomeFiles files(st, win);
  PrepareDual(st, win, {"", 5, 2, 0, 12, 60});
  int frontHexagons = 0;
  for (const DualFace& f : BuildDualFaces(st)) {
    float ySum = 0;
    for (int k = 0; k < f.Count; ++k) ySum += f.Corners[k][1];
    frontHexagons += f.Count == 6 && ySum > 0;
  }
  ASSERT_GT(frontHexagons, 0);
  win.ClockTick = 0.05;
  DomeDrawOptions every;
  every.FillEveryOccurrence = true;
  FakeCanvas slow;
  DrawDualDome(st, slow, win, files, every);
  EXPECT_EQ(slow.Count(CanvasOp::Refresh), frontHexagons + 1);
  // Faster than a screen: only the final picture.
  win.ClockTick = 0;
  FakeCanvas fast;
  DrawDualDome(st, fast, win, files);
  EXPECT_EQ(fast.Count(CanvasOp::Refresh), 1);
}

// GifMode: 36 frames after the picture, turned by 1, 3, ..., 71 degrees; the caption stays.
// About the vertical axis the cube's corner (R/√3)(1, 1, 1) of the square about vertex 1
// turns to x = (R/√3)(cos θ − sin θ).
TEST(DualFrames, ThirtySixTurnedFrames) {
  DomeState st;
  FakeWindow win;
  DomeFiles files(st, win);
  BuildDome(st, win, 4, 1, 0);
  SelectStep(st, 7);
  st.GifMode = 1;
  const TemporaryAppFolder folder(st);  // the 36 frame files go there
  st.AxisX = 0;
  st.AxisY = 0;
  st.AxisZ = 1;
  win.SetBusyPointer();
  FakeCanvas canvas;
  DrawDualDome(st, canvas, win, files);
  EXPECT_EQ(canvas.Count(CanvasOp::Clear), 1 + 36);
  EXPECT_EQ(win.Caption(), "Etude et visualisation des dômes géodésiques : étape finale n° 7");
  EXPECT_FALSE(win.Busy);

  // The corner (R/√3)(1, 1, 1) of the square about (0, R, 0), which faces the viewer in
  // every frame, is seen at x = (R/√3)(cos θ − sin θ), z = R/√3.
  const double third = st.Circumradius / std::sqrt(3.0);
  auto seenAt = [&](int degrees) {
    const double theta = double(st.PiValue) * degrees / 180;
    return WorldToPixel(st, third * (std::cos(theta) - std::sin(theta)), third);
  };
  std::vector<std::vector<PixelPoint>> corners(37);
  int frame = -1;
  for (const auto& op : canvas.Ops) {
    if (op.What == CanvasOp::Clear) ++frame;
    if (op.What == CanvasOp::Polygon && frame >= 0) corners[frame].insert(corners[frame].end(), op.Points.begin(), op.Points.end());
  }
  auto has = [&](int f, PixelPoint p) {
    return std::any_of(corners[f].begin(), corners[f].end(), [p](PixelPoint q) { return q.X == p.X && q.Y == p.Y; });
  };
  for (int f = 0; f <= 36; ++f) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(has(f, seenAt(f == 0 ? 0 : 2 * f - 1)));
  }
  EXPECT_FALSE(has(1, seenAt(0)));
  EXPECT_EQ(frame, 36);
}

}  // namespace
