// SPDX-License-Identifier: GPL-3.0-or-later
// The lattice lines of steps 2 to 5 and the red edges over them.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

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

// Every lattice line of step 4 runs across its face from one side to the other: on the
// model face S1 = (0, 0), S2 = (a, b), S3 = (−b, a + b), line k of the sum family is
// s + t = k (k = 0 … a + b), of the s family s = k (k = −b … a), of the t family t = k
// (k = 0 … a + b). Its ends are where that line meets the face's sides, carried to the
// turned face by the affine map that takes S1, S2, S3 to the face's three corners.
struct GridCase {
  int N, A, B;
  friend void PrintTo(const GridCase& c, std::ostream* os) { *os << "N " << c.N << ", a " << c.A << ", b " << c.B; }
};

class GridLineEnds : public ::testing::TestWithParam<GridCase> {};

struct LatticeAt {
  double S, T;
};

// The two points where L(s, t) = k meets the sides of the model face, the farthest
// apart when the line runs along a side; one point twice when it only touches a corner.
std::array<LatticeAt, 2> ChordOf(const std::array<LatticeAt, 3>& corner, const std::array<double, 3>& level, double k) {
  std::vector<LatticeAt> hits;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    if (level[i] == k) hits.push_back(corner[i]);
    if ((level[i] - k) * (level[j] - k) < 0) {
      const double w = (k - level[i]) / (level[j] - level[i]);
      hits.push_back({corner[i].S + w * (corner[j].S - corner[i].S), corner[i].T + w * (corner[j].T - corner[i].T)});
    }
  }
  std::array<LatticeAt, 2> best{hits.at(0), hits.at(0)};
  double far = -1;
  for (const LatticeAt& p : hits)
    for (const LatticeAt& q : hits) {
      const double d = std::hypot(p.S - q.S, p.T - q.T);
      if (d > far) far = d, best = {p, q};
    }
  return best;
}

TEST_P(GridLineEnds, EachLineEndsOnTheFaceSidesAndOnItsOwnLine) {
  const GridCase c = GetParam();
  DomeState st;
  FakeWindow win;
  BuildDome(st, win, c.N, c.A, c.B, true);
  SelectStep(st, 4);
  SetGridFaceRanges(st, 4);
  FakeCanvas canvas;
  DrawLatticeGrid(st, canvas);

  const double a = c.A, b = c.B, density = a * a + a * b + b * b;
  std::vector<std::array<Vec2, 3>> front;
  for (int f = 1; f <= st.PolyFaceCount; ++f) {
    const std::string& text = st.FaceVertices(f);
    std::array<Vec2, 3> corners{};
    double y = 0;
    for (int k = 0; k < 3; ++k) {
      const int v = std::stoi(text.substr(3 * k, 2));
      corners[k] = At(st, v);
      y += st.ViewVertices(2, v);
    }
    if (y >= 0) front.push_back(corners);
  }
  const auto onFace = [&](const std::array<Vec2, 3>& v, LatticeAt p) {
    const double alpha = (p.S * (a + b) + p.T * b) / density, beta = (a * p.T - b * p.S) / density;
    return Vec2{v[0].X + alpha * (v[1].X - v[0].X) + beta * (v[2].X - v[0].X),
                v[0].Z + alpha * (v[1].Z - v[0].Z) + beta * (v[2].Z - v[0].Z)};
  };
  const std::array<LatticeAt, 3> corner{LatticeAt{0, 0}, LatticeAt{a, b}, LatticeAt{-b, a + b}};
  struct Family {
    const char* Name;
    std::array<double, 3> Level;  // L at S1, S2, S3
    int From, To;
  };
  const Family families[] = {{"sum", {0, a + b, a}, 0, c.A + c.B},
                             {"s", {0, a, -b}, -c.B, c.A},
                             {"t", {0, b, a + b}, 0, c.A + c.B}};

  const auto yellow = LinesOf(canvas, kYellow);
  std::size_t i = 0;
  for (const Family& family : families) {
    for (int k = family.From; k <= family.To; ++k) {
      const auto chord = ChordOf(corner, family.Level, k);
      for (const auto& face : front) {
        SCOPED_TRACE(testing::Message() << family.Name << " line " << k << ", line " << i << " drawn");
        ASSERT_LT(i, yellow.size());
        const CanvasOp& l = yellow[i++];
        const Vec2 p = onFace(face, chord[0]), q = onFace(face, chord[1]);
        const double straight = std::hypot(l.X1 - p.X, l.Y1 - p.Z) + std::hypot(l.X2 - q.X, l.Y2 - q.Z);
        const double crossed = std::hypot(l.X1 - q.X, l.Y1 - q.Z) + std::hypot(l.X2 - p.X, l.Y2 - p.Z);
        EXPECT_LT(std::min(straight, crossed), 1e-4)
            << "drawn (" << l.X1 << ", " << l.Y1 << ")–(" << l.X2 << ", " << l.Y2 << "), ends (" << p.X << ", "
            << p.Z << ")–(" << q.X << ", " << q.Z << ")";
      }
    }
  }
  EXPECT_EQ(i, yellow.size()) << "no other yellow line";
}

INSTANTIATE_TEST_SUITE_P(Domes, GridLineEnds,
                         ::testing::Values(GridCase{3, 1, 0}, GridCase{3, 2, 1}, GridCase{4, 3, 0}, GridCase{4, 2, 2},
                                           GridCase{4, 5, 2}, GridCase{5, 1, 1}, GridCase{5, 3, 1}, GridCase{5, 4, 3},
                                           GridCase{5, 2, 0}),
                         [](const auto& info) {
                           const GridCase& c = info.param;
                           return "N" + std::to_string(c.N) + "a" + std::to_string(c.A) + "b" + std::to_string(c.B);
                         });

}  // namespace
