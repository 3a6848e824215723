// The lattice lines of steps 2 to 5 and the red edges over them.

#include <gtest/gtest.h>

#include <cmath>

#include "render/dome_test_state.h"
#include "render/grid.h"
#include "render/hand_faces.h"
#include "support/fake_canvas.h"
#include "support/fake_window.h"

namespace {

constexpr Rgb kYellow = MakeRgb(200, 200, 0);
constexpr Rgb kRed = MakeRgb(255, 0, 0);

std::vector<CanvasOp> LinesOf(const FakeCanvas& canvas, Rgb colour) {
  std::vector<CanvasOp> out;
  for (const auto& op : canvas.Ops)
    if (op.What == CanvasOp::Line && op.Colour == colour) out.push_back(op);
  return out;
}

struct Vec2 {
  double X, Z;
};
Vec2 At(const DomeState& st, int v) { return {st.ViewVertices(1, v), st.ViewVertices(3, v)}; }

// Is the line parallel to the segment from p to q (on the canvas)?
bool Parallel(const CanvasOp& line, Vec2 p, Vec2 q) {
  const double dx = line.X2 - line.X1, dz = line.Y2 - line.Y1;
  const double ex = q.X - p.X, ez = q.Z - p.Z;
  return std::fabs(dx * ez - dz * ex) < 1e-5 * (std::hypot(dx, dz) * std::hypot(ex, ez) + 1e-12);
}

bool Length0(const CanvasOp& line) { return std::hypot(line.X2 - line.X1, line.Y2 - line.Y1) < 1e-6; }

// One flat front face (y = 1 everywhere) with its three corners well apart.
class OneFace : public ::testing::Test {
 protected:
  void Lay(int a, int b) {
    LayFaces(st, win, a, b, {{-1, 1, -0.5f}, {1.2f, 1, -0.7f}, {0.1f, 1, 1.4f}}, {"01-02-03"});
    st.ModelFace = 1;
  }
  void Draw(int step) {
    SelectStep(st, step);
    SetGridFaceRanges(st, step);
    canvas.Reset();
    DrawLatticeGrid(st, canvas);
  }
  DomeState st;
  FakeWindow win;
  FakeCanvas canvas;
};

TEST_F(OneFace, OneTriangleHasOnlyTheFaceEdgesAsLines) {
  Lay(1, 0);
  Draw(3);
  const auto yellow = LinesOf(canvas, kYellow);
  // Sum lines 0 and 1, s lines 0 and 1, t lines 0 and 1.
  ASSERT_EQ(yellow.size(), 6u);
  int points = 0;
  for (const auto& l : yellow) {
    if (Length0(l)) {
      ++points;
      continue;
    }
    const bool isEdge = Parallel(l, At(st, 1), At(st, 2)) || Parallel(l, At(st, 2), At(st, 3)) ||
                        Parallel(l, At(st, 3), At(st, 1));
    EXPECT_TRUE(isEdge);
  }
  EXPECT_EQ(points, 3);
}

TEST_F(OneFace, WithBZeroTheFamiliesRunAlongTheEdges) {
  Lay(4, 0);
  Draw(3);
  const auto yellow = LinesOf(canvas, kYellow);
  ASSERT_EQ(yellow.size(), 15u);  // three families of a + b + 1 lines
  // Sum lines first (along S2–S3), then s lines (along S1–S3), then t lines (along S1–S2).
  const Vec2 s1 = At(st, 1), s2 = At(st, 2), s3 = At(st, 3);
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE(i);
    if (Length0(yellow[i])) continue;
    if (i < 5) EXPECT_TRUE(Parallel(yellow[i], s2, s3));
    else if (i < 10) EXPECT_TRUE(Parallel(yellow[i], s1, s3));
    else EXPECT_TRUE(Parallel(yellow[i], s1, s2));
  }
  // The t line 0 is the edge S1–S2 itself.
  EXPECT_NEAR(yellow[10].X1, s1.X, 1e-6);
  EXPECT_NEAR(yellow[10].Y1, s1.Z, 1e-6);
  EXPECT_NEAR(yellow[10].X2, s2.X, 1e-6);
  EXPECT_NEAR(yellow[10].Y2, s2.Z, 1e-6);
}

TEST_F(OneFace, WithBEqualToANoFamilyFollowsAnEdge) {
  Lay(1, 1);
  Draw(3);
  const auto yellow = LinesOf(canvas, kYellow);
  ASSERT_EQ(yellow.size(), 9u);
  for (const auto& l : yellow) {
    if (Length0(l)) continue;
    EXPECT_FALSE(Parallel(l, At(st, 1), At(st, 2)));
    EXPECT_FALSE(Parallel(l, At(st, 2), At(st, 3)));
    EXPECT_FALSE(Parallel(l, At(st, 3), At(st, 1)));
  }
}

TEST_F(OneFace, StepTwoDrawsTheFamilyTheTopVertexSelects) {
  struct Case {
    int Top;
    const char* Family;
    int ParallelFrom, ParallelTo;  // the face edge the family runs along (b = 0)
  };
  for (const Case c : {Case{1, "s", 1, 3}, Case{2, "t", 1, 2}, Case{3, "sum", 2, 3}}) {
    SCOPED_TRACE(c.Family);
    Lay(3, 0);
    st.ModelTopVertex = static_cast<std::int16_t>(c.Top);
    Draw(2);
    const auto yellow = LinesOf(canvas, kYellow);
    ASSERT_EQ(yellow.size(), 4u);
    for (const auto& l : yellow) {
      if (!Length0(l)) {
        EXPECT_TRUE(Parallel(l, At(st, c.ParallelFrom), At(st, c.ParallelTo)));
      }
    }
    // Red edges close the picture, shown at the end.
    EXPECT_EQ(LinesOf(canvas, kRed).size(), 3u);
    EXPECT_EQ(canvas.Ops.back().What, CanvasOp::Refresh);
    EXPECT_EQ(canvas.Ops.front().What, CanvasOp::Clear);
  }
}

TEST(GridRanges, StepTwoWithAnUnknownTopVertexLeavesTheRanges) {
  DomeState st;
  st.PolyFaceCount = 1;
  st.FaceVertices.Resize(1);
  st.FaceVertices(1) = "01-02-03";
  st.ModelFace = 1;
  st.ModelTopVertex = 7;
  st.SumLinesFirst = 5;
  SetGridFaceRanges(st, 2);
  EXPECT_EQ(st.SumLinesFirst, 5);
  SetGridFaceRanges(st, 9);
  EXPECT_EQ(st.SumLinesFirst, 5);
  SetGridFaceRanges(st, 4);
  EXPECT_EQ(st.SumLinesFirst, 1);
  EXPECT_EQ(st.TLinesLast, 1);
}

TEST(Grid, AFaceWhoseDepthsAddUpToZeroGetsItsLinesAndEdges) {
  DomeState st;
  FakeWindow win;
  LayFaces(st, win, 2, 0, {{-1, 0.5f, 0}, {1, -0.25f, 0}, {0, -0.25f, 1}, {0, -1, 0}}, {"01-02-03", "01-02-04"});
  SelectStep(st, 4);
  SetGridFaceRanges(st, 4);
  FakeCanvas canvas;
  DrawLatticeGrid(st, canvas);
  // Only the first face: 3 families of 3 lines, and its red edges four times over.
  EXPECT_EQ(LinesOf(canvas, kYellow).size(), 9u);
  EXPECT_EQ(LinesOf(canvas, kRed).size(), 12u);
}

class GridOnEachSolid : public ::testing::TestWithParam<int> {};

TEST_P(GridOnEachSolid, StepFourLinesOnlyOnFacesNotTurnedAwayRedOnTop) {
  const int n = GetParam();
  DomeState st;
  FakeWindow win;
  BuildDome(st, win, n, 3, 1, true);
  SelectStep(st, 4);
  SetGridFaceRanges(st, 4);
  FakeCanvas canvas;
  DrawLatticeGrid(st, canvas);

  int front = 0;
  for (int f = 1; f <= st.PolyFaceCount; ++f) {
    const std::string& text = st.FaceVertices(f);
    double y = 0;
    for (int k = 0; k < 3; ++k) y += st.ViewVertices(2, std::stoi(text.substr(3 * k, 2)));
    front += y >= 0;
  }
  ASSERT_GT(front, 0);
  ASSERT_LT(front, st.PolyFaceCount);
  // a + b + 1 = 5 lines in each of the three families, on each face not turned away.
  EXPECT_EQ(static_cast<int>(LinesOf(canvas, kYellow).size()), 15 * front);
  // Red edges before, between the families and after them: four times.
  EXPECT_EQ(static_cast<int>(LinesOf(canvas, kRed).size()), 4 * 3 * front);
  EXPECT_EQ(st.EdgeColorText, "255");

  // The last lines are red: the grid lies under them.
  std::size_t lastYellow = 0, refreshes = 0;
  for (std::size_t i = 0; i < canvas.Ops.size(); ++i) {
    if (canvas.Ops[i].What == CanvasOp::Line && canvas.Ops[i].Colour == kYellow) lastYellow = i;
    refreshes += canvas.Ops[i].What == CanvasOp::Refresh;
  }
  for (std::size_t i = lastYellow + 1; i < canvas.Ops.size(); ++i) {
    if (canvas.Ops[i].What == CanvasOp::Line) {
      EXPECT_EQ(canvas.Ops[i].Colour, kRed);
    }
  }
  EXPECT_EQ(refreshes, 3u);
}

INSTANTIATE_TEST_SUITE_P(Solids, GridOnEachSolid, ::testing::Values(3, 4, 5));

}  // namespace
