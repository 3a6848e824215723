// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of steps 1 to 5 on the real canvas, checked on the pixels that matter.

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "geometry/lattice.h"
#include "platform/qt_canvas.h"
#include "render/dome_test_state.h"
#include "render/geodesic_points.h"
#include "render/grid.h"
#include "render/hand_faces.h"
#include "render/step1.h"

namespace {

constexpr Rgb kBlack = MakeRgb(0, 0, 0);
constexpr Rgb kRed = MakeRgb(255, 0, 0);
constexpr Rgb kPink = MakeRgb(255, 200, 200);
constexpr Rgb kYellow = MakeRgb(200, 200, 0);
constexpr Rgb kSphere = MakeRgb(100, 100, 255);
constexpr Rgb kDot = MakeRgb(60, 60, 60);
constexpr Rgb kRay = MakeRgb(180, 180, 180);

std::array<int, 3> Corners(const DomeState& st, int f) {
  std::array<int, 3> v{};
  for (int k = 0; k < 3; ++k) v[k] = std::stoi(st.FaceVertices(f).substr(3 * k, 2));
  return v;
}

class Pictures : public ::testing::Test {
 protected:
  void Prepare() {
    canvas.resize(633, 481);
    canvas.SetWorldWindow(st.WorldLeft, st.WorldTop, st.WorldRight, st.WorldBottom);
    canvas.SetPenColour(kBlack);
    canvas.SetFillStyle(FillStyle::Solid);
    canvas.ClearCanvas();
  }
  void Build(int n, int a, int b) {
    BuildDome(st, win, n, a, b, true);
    Prepare();
  }
  void Lay(int a, int b, const std::vector<std::array<float, 3>>& vertices, const std::vector<std::string>& faces) {
    LayFaces(st, win, a, b, vertices, faces);
    Prepare();
  }

  Rgb PixelAt(int x, int y) {
    const QImage& img = canvas.Image();
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return MakeRgb(255, 255, 255);
    const QRgb p = img.pixel(x, y);
    return MakeRgb(qRed(p), qGreen(p), qBlue(p));
  }
  // Some pixel within r of the point has colour c.
  bool Near(PixelPoint p, Rgb c, int r = 1) {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (PixelAt(p.X + dx, p.Y + dy) == c) return true;
    return false;
  }
  int CountIn(int x0, int y0, int x1, int y1, Rgb c) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += PixelAt(x, y) == c;
    return n;
  }
  PixelPoint VertexPx(int v) { return WorldToPixel(st, st.ViewVertices(1, v), st.ViewVertices(3, v)); }
  double MeanOf(const std::array<int, 3>& v, int row) {
    return (static_cast<double>(st.ViewVertices(row, v[0])) + st.ViewVertices(row, v[1]) + st.ViewVertices(row, v[2])) / 3;
  }
  // Lattice point (s, t) on face f, in pixels.
  PixelPoint LatticePx(int f, double s, double t) {
    const auto v = Corners(st, f);
    double x = 0, z = 0;
    for (int k = 1; k <= 3; ++k) {
      const double u = BarycentricCoordinate(st, s, t, k);
      x += u * st.ViewVertices(1, v[k - 1]);
      z += u * st.ViewVertices(3, v[k - 1]);
    }
    return WorldToPixel(st, x / st.Density, z / st.Density);
  }

  DomeState st;
  FakeWindow win;
  QtCanvas canvas;
};

class Step1Pixels : public Pictures, public ::testing::WithParamInterface<int> {};

TEST_P(Step1Pixels, SphereGreyFacesRedAndPinkEdgesAndNumbers) {
  Build(GetParam(), 1, 0);
  const Rgb pen = MakeRgb(0, 128, 0);
  canvas.SetPenColour(pen);
  DrawStep1(st, canvas, win);

  // The sphere's outline shows all round, but where a vertex sits on it.
  const double r = st.Circumradius;
  int onOutline = 0;
  for (int i = 0; i < 16; ++i) {
    const double a = i * 2 * 3.14159265 / 16;
    onOutline += Near(WorldToPixel(st, r * std::cos(a), r * std::sin(a)), kSphere);
  }
  EXPECT_GE(onOutline, 13);

  // Each front face in its grey near its centre, lighter with height.
  for (int f = 1; f <= st.PolyFaceCount; ++f) {
    const auto v = Corners(st, f);
    if (!(MeanOf(v, 2) > 0)) continue;
    SCOPED_TRACE(st.FaceVertices(f));
    const int g = static_cast<int>(std::nearbyint(180 + 40 * (MeanOf(v, 3) + 2.2) / 2.2));
    EXPECT_TRUE(Near(WorldToPixel(st, MeanOf(v, 1), MeanOf(v, 3)), MakeRgb(g, g, g), 2));
  }

  // Edges between two front faces are red; between two back faces pale pink.
  std::map<std::pair<int, int>, std::vector<int>> facesOfEdge;
  for (int f = 1; f <= st.PolyFaceCount; ++f) {
    const auto v = Corners(st, f);
    for (int k = 0; k < 3; ++k) facesOfEdge[std::minmax(v[k], v[(k + 1) % 3])].push_back(f);
  }
  // Each edge keeps the colour of the higher-numbered of its two faces.
  int red = 0, pink = 0;
  for (const auto& [edge, faces] : facesOfEdge) {
    ASSERT_EQ(faces.size(), 2u);
    const bool front = MeanOf(Corners(st, std::max(faces[0], faces[1])), 2) > 0;
    const PixelPoint a = VertexPx(edge.first), b = VertexPx(edge.second);
    // A quarter of the way along, clear of the midpoints where edges cross in the picture.
    const PixelPoint q{(3 * a.X + b.X) / 4, (3 * a.Y + b.Y) / 4};
    SCOPED_TRACE(testing::Message() << edge.first << "-" << edge.second);
    EXPECT_TRUE(Near(q, front ? kRed : kPink));
    (front ? red : pink)++;
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(pink, 0);

  // Every vertex number, right of and below its vertex, in the pen colour.
  for (int v = 1; v <= st.PolyVertexCount; ++v) {
    SCOPED_TRACE(v);
    const PixelPoint p = VertexPx(v);
    EXPECT_GT(CountIn(p.X, p.Y, p.X + 40, p.Y + 20, pen), 5);
  }
}

INSTANTIATE_TEST_SUITE_P(Solids, Step1Pixels, ::testing::Values(3, 4, 5));

TEST_F(Pictures, StepTwoDrawsOnlyTheFamilyTheTopVertexSelects) {
  Build(5, 3, 0);
  SelectStep(st, 2);
  ChooseModelFace(st);
  SetGridFaceRanges(st, 2);
  DrawLatticeGrid(st, canvas);

  const std::string top = (st.ModelTopVertex < 10 ? "0" : "") + std::to_string(st.ModelTopVertex);
  const std::size_t pos = st.FaceVertices(st.ModelFace).find(top) + 1;
  ASSERT_TRUE(pos == 1 || pos == 4 || pos == 7);
  // A point on line 1 of each family and on no other line.
  const PixelPoint sLine = LatticePx(st.ModelFace, 1, 0.5);
  const PixelPoint tLine = LatticePx(st.ModelFace, 0.5, 1);
  const PixelPoint sumLine = LatticePx(st.ModelFace, 0.5, 0.5);
  EXPECT_EQ(Near(sLine, kYellow), pos == 1);
  EXPECT_EQ(Near(tLine, kYellow), pos == 4);
  EXPECT_EQ(Near(sumLine, kYellow), pos == 7);
}

TEST_F(Pictures, StepThreeHasRedEdgesOverTheGridOfTheModelFace) {
  Build(5, 3, 0);
  SelectStep(st, 3);
  ChooseModelFace(st);
  SetGridFaceRanges(st, 3);
  DrawLatticeGrid(st, canvas);
  const int f = st.ModelFace;
  EXPECT_TRUE(Near(LatticePx(f, 1, 0.5), kYellow));
  EXPECT_TRUE(Near(LatticePx(f, 0.5, 1), kYellow));
  EXPECT_TRUE(Near(LatticePx(f, 0.5, 0.5), kYellow));
  // With b = 0 three grid lines lie on the face's edges; the red edges cover them.
  const auto v = Corners(st, f);
  for (int k = 0; k < 3; ++k) {
    const PixelPoint a = VertexPx(v[k]), b = VertexPx(v[(k + 1) % 3]);
    const PixelPoint q{(3 * a.X + b.X) / 4, (3 * a.Y + b.Y) / 4};
    EXPECT_TRUE(Near(q, kRed));
    EXPECT_FALSE(Near(q, kYellow));
  }
}

TEST_F(Pictures, StepFourDrawsNothingOnAFaceTurnedAway) {
  // One face toward the viewer on the left, one turned away on the right.
  Lay(2, 0, {{-3, 1, -1}, {-1, 1, -1}, {-2, 1, 0.7f}, {-0.5f, -1, -1}, {1.5f, -1, -1}, {0.5f, -1, 0.7f}},
      {"01-02-03", "04-05-06"});
  SelectStep(st, 4);
  SetGridFaceRanges(st, 4);
  DrawLatticeGrid(st, canvas);
  const PixelPoint left = WorldToPixel(st, -1, 0), mid = WorldToPixel(st, -0.6, 0);
  // Left of the gap: lines and red edges; right of it nothing at all.
  EXPECT_GT(CountIn(0, 0, left.X, 480, kYellow), 50);
  EXPECT_GT(CountIn(0, 0, left.X, 480, kRed), 50);
  EXPECT_EQ(CountIn(mid.X, 0, 632, 480, kYellow), 0);
  EXPECT_EQ(CountIn(mid.X, 0, 632, 480, kRed), 0);
  EXPECT_EQ(CountIn(mid.X, 0, 632, 480, MakeRgb(255, 255, 255)), (633 - mid.X) * 481);
}

TEST_F(Pictures, StepFiveDarkDotsEverywhereLightRaysOnlyInFront) {
  Lay(3, 1, {{-3, 1, -1}, {-1, 1, -1}, {-2, 1, 0.7f}, {-0.5f, -1, -1}, {1.5f, -1, -1}, {0.5f, -1, 0.7f}},
      {"01-02-03", "04-05-06"});
  DrawGeodesicPoints(st, canvas);
  // Every lattice point of the face behind is a dark dot, and no ray leaves that face.
  for (int j = 1; j <= st.ModelPointCount; ++j) {
    const std::string& rec = st.ModelPoints(j);
    const int s = (rec[0] == '-' ? -1 : 1) * std::stoi(rec.substr(1, 2)), t = std::stoi(rec.substr(4, 2));
    EXPECT_EQ(PixelAt(LatticePx(2, s, t).X, LatticePx(2, s, t).Y), kDot) << rec;
  }
  const PixelPoint mid = WorldToPixel(st, -0.6, 0);
  EXPECT_EQ(CountIn(mid.X, 0, 632, 480, kRay), 0);
  EXPECT_GT(CountIn(0, 0, mid.X, 480, kRay), 20);
  EXPECT_EQ(CountIn(mid.X, 0, 632, 480, kDot), st.ModelPointCount);
}

}  // namespace
