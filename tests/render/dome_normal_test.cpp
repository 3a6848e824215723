// SPDX-License-Identifier: GPL-3.0-or-later
// The normal dome of step 6, its wire frame of step 5, and the corner tables it leaves
// for the dual dome.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/dome_output.h"
#include "output/dome_files.h"
#include "render/dome.h"
#include "render/dome_test_state.h"
#include "render/shading.h"
#include "render/step1.h"
#include "support/fake_canvas.h"
#include "support/temporary_app_folder.h"
#include "support/fake_window.h"

namespace {

struct FaceCase {
  const char* Name;
  int N;
  int FrontFaces;  // faces of the unturned polyhedron whose corners have y summing above 0
};

std::vector<const CanvasOp*> Polygons(const FakeCanvas& canvas) {
  std::vector<const CanvasOp*> out;
  for (const auto& op : canvas.Ops)
    if (op.What == CanvasOp::Polygon) out.push_back(&op);
  return out;
}

class OnePointDome : public ::testing::TestWithParam<std::tuple<FaceCase, int>> {};

// a = 1, b = 0: the polyhedron's own front faces, filled in both modes, each in the shade
// of its mean point; no corner table.
TEST_P(OnePointDome, FillsTheFrontFacesOfThePolyhedron) {
  const auto [c, mode] = GetParam();
  DomeState st;
  FakeWindow win;
  DomeFiles files(st, win);
  BuildDome(st, win, c.N, 1, 0);
  SelectStep(st, mode == 1 ? 7 : 6);
  FakeCanvas canvas;
  DrawDome(st, canvas, win, files, mode == 1 ? PassKind::WireFrame : PassKind::Shaded);

  const auto polygons = Polygons(canvas);
  ASSERT_EQ(static_cast<int>(polygons.size()), c.FrontFaces);
  EXPECT_EQ(canvas.Count(CanvasOp::Line), 0);
  EXPECT_EQ(win.LetEventsRunCount, 0);
  // Walk the faces in order: each front face is the next polygon, with its own colour.
  std::size_t next = 0;
  for (int f = 1; f <= st.PolyFaceCount; ++f) {
    int v[3];
    for (int k = 0; k < 3; ++k) v[k] = std::stoi(st.FaceVertices(f).substr(3 * k, 2));
    float ySum = 0;
    for (int k = 0; k < 3; ++k) ySum += st.ViewVertices(2, v[k]);
    if (!(ySum > 0)) continue;
    SCOPED_TRACE(st.FaceVertices(f));
    ASSERT_LT(next, polygons.size());
    const CanvasOp& poly = *polygons[next++];
    ASSERT_EQ(poly.Points.size(), 3u);
    double m[3];
    for (int r = 1; r <= 3; ++r)
      m[r - 1] = static_cast<float>((double(st.ViewVertices(r, v[0])) + st.ViewVertices(r, v[1]) + st.ViewVertices(r, v[2])) / 3);
    EXPECT_EQ(poly.Colour, ComputeFaceColour(st, m[0], m[1], m[2]));
    for (int k = 0; k < 3; ++k) {
      const PixelPoint want = WorldToPixel(st, st.ViewVertices(1, v[k]), st.ViewVertices(3, v[k]));
      EXPECT_EQ(poly.Points[k].X, want.X);
      EXPECT_EQ(poly.Points[k].Y, want.Y);
    }
  }
  EXPECT_EQ(next, polygons.size());
  EXPECT_EQ(st.HexagonVertices.Size3(), 0);
  for (int i = 1; i <= st.NgonVertices.Cols(); ++i)
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(st.NgonVertices(r, i), 0.0f);
}

// Unturned: the tetrahedron shows the two faces opposite its vertices of negative y, the
// octahedron the four faces about (0, R, 0), the icosahedron eight faces (four more lie
// edge-on, their y values adding up to exactly 0).
INSTANTIATE_TEST_SUITE_P(Solids, OnePointDome,
                         ::testing::Combine(::testing::Values(FaceCase{"tetrahedron", 3, 2}, FaceCase{"octahedron", 4, 4},
                                                              FaceCase{"icosahedron", 5, 8}),
                                            ::testing::Values(1, 2)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).Name) + "_mode" +
                                  std::to_string(std::get<1>(info.param));
                         });

// The octahedron of a = 1, b = 0 unturned shows the four faces about (0, R, 0), whose mean
// points point along (±1, 1, ±1); their shades, worked from the lights apart from this
// program, in the colour of each direction.
TEST(NormalDome, OctahedronFacesInTheirWorkedShades) {
  DomeState st;
  FakeWindow win;
  DomeFiles files(st, win);
  BuildDome(st, win, 4, 1, 0);
  SelectStep(st, 6);
  FakeCanvas canvas;
  DrawDome(st, canvas, win, files, PassKind::Shaded);
  std::set<Rgb> shades;
  for (const CanvasOp* poly : Polygons(canvas)) shades.insert(poly->Colour);
  EXPECT_EQ(shades, (std::set<Rgb>{MakeRgb(199, 243, 182), MakeRgb(95, 142, 184), MakeRgb(242, 137, 158),
                                   MakeRgb(124, 51, 183)}));
  EXPECT_EQ(Polygons(canvas).size(), 4u);
}

TEST(NormalDome, StepSixSetsItsCaptionAndClearsTheCanvasFirst) {
  DomeState st;
  FakeWindow win;
  DomeFiles files(st, win);
  BuildDome(st, win, 5, 3, 1, true);
  SelectStep(st, 6);
  FakeCanvas canvas;
  DrawDome(st, canvas, win, files, PassKind::Shaded);
  ASSERT_FALSE(canvas.Ops.empty());
  EXPECT_EQ(win.Caption(), "Etude et visualisation des dômes géodésiques : étape finale n° 6");
  const auto firstClear = std::find_if(canvas.Ops.begin(), canvas.Ops.end(), [](const CanvasOp& op) { return op.What == CanvasOp::Clear; });
  const auto firstPolygon = std::find_if(canvas.Ops.begin(), canvas.Ops.end(), [](const CanvasOp& op) { return op.What == CanvasOp::Polygon; });
  ASSERT_NE(firstPolygon, canvas.Ops.end());
  EXPECT_LT(firstClear, firstPolygon);
  EXPECT_EQ(canvas.Ops.back().What, CanvasOp::Refresh);
  EXPECT_EQ(canvas.Style, FillStyle::Solid);
  // Events run once per face of the icosahedron.
  EXPECT_EQ(win.LetEventsRunCount, 20);
}

// Octahedron, a = 1, b = 1, unturned: every small triangle joins a vertex to the centres
// of the two faces on one of its edges. The eight triangles across the edges in the plane
// y = 0 have centroids with y exactly 0: neither filled nor drawn. The eight across the
// edges at (0, R, 0) face the viewer, each met once from each of its two faces.
TEST(NormalDome, TrianglesEdgeOnAreNeitherFilledNorDrawn) {
  DomeState st;
  FakeWindow win;
  DomeFiles files(st, win);
  BuildDome(st, win, 4, 1, 1);

  SelectStep(st, 6);
  DomeDrawOptions every;
  every.FillEveryOccurrence = true;
  FakeCanvas filled;
  DrawDome(st, filled, win, files, PassKind::Shaded, every);
  EXPECT_EQ(filled.Count(CanvasOp::Polygon), 16);
  EXPECT_EQ(filled.Count(CanvasOp::Line), 0);
  // Both meetings of a triangle give the same pixels: it is filled once.
  FakeCanvas once;
  DrawDome(st, once, win, files, PassKind::Shaded);
  EXPECT_EQ(once.Count(CanvasOp::Polygon), 8);

  SelectStep(st, 5);
  FakeCanvas wire;
  DrawDome(st, wire, win, files, PassKind::WireFrame);
  EXPECT_EQ(wire.Count(CanvasOp::Polygon), 0);
  EXPECT_EQ(wire.Count(CanvasOp::Clear), 0);  // drawn over the step-5 picture
  ASSERT_EQ(wire.Count(CanvasOp::Line), 48);
  const double r = st.Circumradius;
  for (const auto& op : wire.Ops) {
    if (op.What != CanvasOp::Line) continue;
    EXPECT_EQ(op.Colour, MakeRgb(0, 0, 0));
    // World units (x, z) of points on the sphere.
    EXPECT_LE(std::hypot(op.X1, op.Y1), r * 1.0001);
    EXPECT_LE(std::hypot(op.X2, op.Y2), r * 1.0001);
  }
}

// The wire frame keeps to the front half on a turned dome too: each triangle drawn has its
// three lines, and turning the dome half round (csh + 180) draws the complement.
TEST(NormalDome, WireFrameOfTheFrontHalfOnly) {
  DomeState st;
  FakeWindow win;
  DomeFiles files(st, win);
  BuildDome(st, win, 5, 2, 1, true);
  SelectStep(st, 5);
  // Every occurrence drawn, as the table has them.
  DomeDrawOptions every;
  every.FillEveryOccurrence = true;
  FakeCanvas wire;
  DrawDome(st, wire, win, files, PassKind::WireFrame, every);
  const int front = wire.Count(CanvasOp::Line);
  ASSERT_GT(front, 0);
  EXPECT_EQ(front % 3, 0);

  win.SetValue("csh", win.Value("csh") + 180 > 180 ? win.Value("csh") - 180 : win.Value("csh") + 180);
  ApplyTilt(st, win.Value("csv"));
  ApplySpin(st, win.Value("csh"));
  FakeCanvas back;
  DrawDome(st, back, win, files, PassKind::WireFrame, every);
  // Every entry on every face is met once, on one side or the other.
  const int entries = st.PolyFaceCount * 6 * (st.ModelPointCount - 3);
  EXPECT_EQ((front + back.Count(CanvasOp::Line)) / 3, entries);
}

// Step 7 alone: the mode-1 pass draws nothing but fills the corner tables.
TEST(NormalDome, StepSevenAloneFillsTheCornerTables) {
  DomeState st;
  FakeWindow win;
  DomeFiles files(st, win);
  BuildDome(st, win, 5, 3, 1, true);
  ASSERT_EQ(st.ModelPointCount, 9);
  SelectStep(st, 7);
  FakeCanvas canvas;
  DrawDome(st, canvas, win, files, PassKind::WireFrame);
  EXPECT_EQ(canvas.Count(CanvasOp::Polygon), 0);
  EXPECT_EQ(canvas.Count(CanvasOp::Line), 0);
  EXPECT_EQ(canvas.Count(CanvasOp::Clear), 0);

  const int n = 5, v0 = 12;
  ASSERT_EQ(st.NgonVertices.Cols(), n * v0);
  const double r = st.Circumradius;
  // Face order, then entry order: CornerTriangles = (1, 33, 17), so the corners of each
  // face come as k = 1, 3, 2.
  for (int f = 1; f <= 20; ++f) {
    const std::string& face = st.FaceVertices(f);
    const int want[3] = {std::stoi(face.substr(0, 2)), std::stoi(face.substr(6, 2)), std::stoi(face.substr(3, 2))};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(st.NgonVertices(4, 3 * (f - 1) + i + 1), want[i]) << "face " << face;
  }
  std::set<std::pair<int, int>> seen;
  for (int i = 1; i <= n * v0; ++i) {
    const int v = static_cast<int>(st.NgonVertices(4, i)), p = static_cast<int>(st.NgonVertices(5, i));
    EXPECT_GE(p, 1);
    EXPECT_LE(p, n);
    EXPECT_TRUE(seen.insert({v, p}).second) << v << "," << p;
    const double x = st.NgonVertices(1, i), y = st.NgonVertices(2, i), z = st.NgonVertices(3, i);
    EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), r, 1e-5);
    // The record sits by its own vertex: nearer to it than to any other.
    int nearest = 0;
    double best = 1e9;
    for (int w = 1; w <= v0; ++w) {
      const double d = std::hypot(x - st.ViewVertices(1, w), y - st.ViewVertices(2, w), z - st.ViewVertices(3, w));
      if (d < best) { best = d; nearest = w; }
    }
    EXPECT_EQ(nearest, v);
    // Position p is the place of the record's face in the ring of v.
    const std::string& ringFace = st.VertexFaces(p, v);
    const int f = (i - 1) / 3 + 1;
    std::set<std::string> faceVerts{st.FaceVertices(f).substr(0, 2), st.FaceVertices(f).substr(3, 2), st.FaceVertices(f).substr(6, 2)};
    std::set<std::string> ringVerts{ringFace.substr(0, 2), ringFace.substr(3, 2), ringFace.substr(6, 2)};
    EXPECT_EQ(faceVerts, ringVerts);
  }
  EXPECT_EQ(static_cast<int>(seen.size()), n * v0);

  ASSERT_EQ(st.HexagonVertices.Size3(), 20 * (9 - 3));
  for (int h = 1; h <= st.HexagonVertices.Size3(); ++h)
    for (int c = 1; c <= 6; ++c) {
      const double len = std::hypot(st.HexagonVertices(1, c, h), st.HexagonVertices(2, c, h), st.HexagonVertices(3, c, h));
      EXPECT_GT(len, 0.8 * r);  // a triangle centre, inside the sphere
      EXPECT_LT(len, r);
    }
}

// Octahedron, a = 2, b = 0: 8 faces × 18 entries are computed, and they make the 32 small
// triangles of the dome (8 faces × T = 4), each met from every non-corner point of it.
TEST(NormalDome, OctahedronTwoZeroMeetsThirtyTwoTriangles) {
  DomeState st;
  FakeWindow win;
  DomeFiles files(st, win);
  BuildDome(st, win, 4, 2, 0, true);
  SelectStep(st, 7);
  FakeCanvas canvas;
  DrawDome(st, canvas, win, files, PassKind::WireFrame);
  ASSERT_EQ(st.HexagonVertices.Size3(), 8 * 3);
  // Copies of a triangle met from two faces agree to within float precision.
  std::vector<std::array<double, 3>> distinct;
  int computed = 0;
  for (int h = 1; h <= st.HexagonVertices.Size3(); ++h)
    for (int c = 1; c <= 6; ++c) {
      ++computed;
      const std::array<double, 3> p{st.HexagonVertices(1, c, h), st.HexagonVertices(2, c, h), st.HexagonVertices(3, c, h)};
      const bool known = std::any_of(distinct.begin(), distinct.end(), [&p](const auto& q) {
        return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]) < 1e-4;
      });
      if (!known) distinct.push_back(p);
    }
  EXPECT_EQ(computed, 144);
  EXPECT_EQ(distinct.size(), 32u);

  // Step 6 fills the front ones; drawing each once or at every meeting shows the same
  // triangles in the same colours.
  SelectStep(st, 6);
  FakeCanvas once, every;
  DrawDome(st, once, win, files, PassKind::Shaded);
  DomeDrawOptions all;
  all.FillEveryOccurrence = true;
  DrawDome(st, every, win, files, PassKind::Shaded, all);
  auto shapes = [](const FakeCanvas& canvas) {
    std::set<std::tuple<int, int, int, int, int, int, Rgb>> out;
    for (const auto& op : canvas.Ops)
      if (op.What == CanvasOp::Polygon) {
        std::array<std::pair<int, int>, 3> p{};
        for (int k = 0; k < 3; ++k) p[k] = {op.Points[k].X, op.Points[k].Y};
        std::sort(p.begin(), p.end());
        out.insert({p[0].first, p[0].second, p[1].first, p[1].second, p[2].first, p[2].second, op.Colour});
      }
    return out;
  };
  EXPECT_EQ(shapes(once), shapes(every));
  EXPECT_LT(once.Count(CanvasOp::Polygon), every.Count(CanvasOp::Polygon));
}

// Each filled triangle carries the shade of the centroid of its three sphere points: here
// the direction (1, 1, 1), whose shade, worked from the lights apart from this program, is
// red 199, green 243, blue 182.
TEST(NormalDome, FilledTrianglesCarryTheShadeOfTheirCentroid) {
  DomeState st;
  FakeWindow win;
  DomeFiles files(st, win);
  BuildDome(st, win, 4, 2, 0);
  SelectStep(st, 6);
  FakeCanvas canvas;
  DrawDome(st, canvas, win, files, PassKind::Shaded);
  // Unturned, the face 01-02-03 spans (R,0,0), (0,0,R), (0,R,0); its middle triangle
  // joins the three edge midpoints, pushed onto the sphere, and faces the viewer.
  const double r = st.Circumradius, m = r / std::sqrt(2.0);
  const PixelPoint corners[3] = {WorldToPixel(st, m, m), WorldToPixel(st, 0, m), WorldToPixel(st, m, 0)};
  bool found = false;
  for (const CanvasOp* poly : Polygons(canvas)) {
    int hits = 0;
    for (const auto& p : poly->Points)
      for (const auto& c : corners) hits += std::abs(p.X - c.X) <= 1 && std::abs(p.Y - c.Y) <= 1;
    if (hits == 3) {
      found = true;
      EXPECT_EQ(poly->Colour, MakeRgb(199, 243, 182));
    }
  }
  EXPECT_TRUE(found);
}

// Events are let run once per face, and once a picture has taken more than 3 seconds the
// canvas is shown after every face.
TEST(NormalDome, RefreshesAfterEachFaceOnceThreeSecondsHavePassed) {
  DomeState st;
  FakeWindow win;
  DomeFiles files(st, win);
  BuildDome(st, win, 4, 3, 0, true);
  SelectStep(st, 6);
  win.ClockTick = 0;
  win.OnLetEventsRun = [&win] { win.Now += 1; };  // each face takes one second
  FakeCanvas canvas;
  DrawDome(st, canvas, win, files, PassKind::Shaded);
  EXPECT_EQ(win.LetEventsRunCount, 8);
  // Faces 4 to 8 end more than 3 s after the start; then the final refresh.
  EXPECT_EQ(canvas.Count(CanvasOp::Refresh), 5 + 1);
}

// The outline is whatever the pen colour is: black, then white after "Blanche".
TEST(NormalDome, OutlinesInThePenColour) {
  DomeState st;
  FakeWindow win;
  DomeFiles files(st, win);
  BuildDome(st, win, 3, 2, 1, true);
  SelectStep(st, 6);
  for (Rgb pen : {MakeRgb(0, 0, 0), MakeRgb(255, 255, 255)}) {
    FakeCanvas canvas;
    canvas.SetPenColour(pen);
    DrawDome(st, canvas, win, files, PassKind::Shaded);
    ASSERT_GT(canvas.Count(CanvasOp::Polygon), 0);
    for (const CanvasOp* poly : Polygons(canvas)) EXPECT_EQ(poly->PenAtTime, pen);
  }
}

// GifMode: 36 frames after the step-6 picture, turned by 1, 3, ..., 71 degrees about the
// axis. About the vertical axis, vertex 1 of the octahedron (R, 0, 0), R = √(2 + φ), turns
// to (R cos θ, R sin θ, 0), the first corner of face 01-02-03, which stays in front; its
// third corner (0, R, 0) turns to (−R sin θ, R cos θ, 0) and its second (0, 0, R) stays.
// On a canvas of 880 × 880 pixels the world runs from −2.2 × 1.3 to 2.2 × 0.7 across and
// from −2.2 to 2.2 upward: 200 pixels a unit, the origin at pixel (572, 440). So the first
// corner is at pixel x = 572 + 200 R cos θ (952 unturned, 950 at 7°, 841 at 45°, 696 at
// 71°), the third at x = 572 − 200 R sin θ (565 at 1°, 303 at 45°), both at y = 440, and
// the second at (572, 440 − 200 R) = (572, 60); none of these within 0.01 of a half.
TEST(DomeFrames, ThirtySixFramesTurnedByOddDegrees) {
  DomeState st;
  FakeWindow win;
  DomeFiles files(st, win);
  BuildDome(st, win, 4, 1, 0, false, 880, 880);
  SelectStep(st, 6);
  st.GifMode = 1;
  const TemporaryAppFolder folder(st);  // the 36 frame files go there
  st.AxisX = 0;
  st.AxisY = 0;
  st.AxisZ = 1;
  win.SetBusyPointer();
  FakeCanvas canvas;
  DrawDome(st, canvas, win, files, PassKind::Shaded);
  EXPECT_EQ(canvas.Count(CanvasOp::Clear), 1 + 36);
  EXPECT_FALSE(win.Busy);

  const double r = std::sqrt(2 + (1 + std::sqrt(5.0)) / 2);
  const double pi = 3.14159265358979;
  const std::map<int, int> first = {{0, 952}, {7, 950}, {45, 841}, {71, 696}}, third = {{1, 565}, {45, 303}};
  int frame = -1;  // the step-6 picture before the first frame
  bool firstOfFrame = false;
  std::vector<int> degrees;
  for (const auto& op : canvas.Ops) {
    if (op.What == CanvasOp::Clear) { ++frame; firstOfFrame = true; continue; }
    if (op.What != CanvasOp::Polygon || !firstOfFrame) continue;
    firstOfFrame = false;
    const int degree = frame == 0 ? 0 : 2 * frame - 1;
    degrees.push_back(degree);
    const double theta = pi * degree / 180;
    const long x1 = std::lround(572 + 200 * r * std::cos(theta)), x3 = std::lround(572 - 200 * r * std::sin(theta));
    SCOPED_TRACE(degree);
    ASSERT_EQ(op.Points.size(), 3u);
    EXPECT_EQ(op.Points[0].X, x1);
    EXPECT_EQ(op.Points[0].Y, 440);
    EXPECT_EQ(op.Points[1].X, 572);
    EXPECT_EQ(op.Points[1].Y, 60);
    EXPECT_EQ(op.Points[2].X, x3);
    EXPECT_EQ(op.Points[2].Y, 440);
    if (first.count(degree)) {
      EXPECT_EQ(x1, first.at(degree)) << "the sum worked out above";
    }
    if (third.count(degree)) {
      EXPECT_EQ(x3, third.at(degree)) << "the sum worked out above";
    }
  }
  EXPECT_EQ(frame, 36);
  EXPECT_EQ(degrees.size(), 37u);
}

// The lattice frames: frame 1 is the step-6 picture turned by 1°. The lattice corner at
// (0, R, 0) seen at x = 0 moves to x = −R sin 1°.
TEST(DomeFrames, FirstFrameIsTheDomeTurnedByOneDegree) {
  DomeState st;
  FakeWindow win;
  DomeFiles files(st, win);
  BuildDome(st, win, 4, 2, 0);
  SelectStep(st, 6);
  st.GifMode = 1;
  const TemporaryAppFolder folder(st);  // the 36 frame files go there
  st.AxisX = 0;
  st.AxisY = 0;
  st.AxisZ = 1;
  FakeCanvas canvas;
  DrawDome(st, canvas, win, files, PassKind::Shaded);
  ASSERT_EQ(canvas.Count(CanvasOp::Clear), 37);
  EXPECT_EQ(win.LetEventsRunCount, 8 * 37);

  const double r = st.Circumradius;
  const PixelPoint still = WorldToPixel(st, 0, 0);
  const PixelPoint turned = WorldToPixel(st, -r * std::sin(double(st.PiValue) / 180), 0);
  ASSERT_NE(still.X, turned.X);
  auto hasCorner = [](const std::vector<const CanvasOp*>& polys, PixelPoint p) {
    for (const CanvasOp* op : polys)
      for (const auto& q : op->Points)
        if (q.X == p.X && q.Y == p.Y) return true;
    return false;
  };
  std::vector<const CanvasOp*> picture, first;
  int frame = -1;
  for (const auto& op : canvas.Ops) {
    if (op.What == CanvasOp::Clear) ++frame;
    if (op.What != CanvasOp::Polygon) continue;
    if (frame == 0) picture.push_back(&op);
    if (frame == 1) first.push_back(&op);
  }
  EXPECT_TRUE(hasCorner(picture, still));
  EXPECT_FALSE(hasCorner(picture, turned));
  EXPECT_TRUE(hasCorner(first, turned));
  EXPECT_FALSE(hasCorner(first, still));
  // The frames leave the corner tables alone and draw no wire frame.
  EXPECT_EQ(canvas.Count(CanvasOp::Line), 0);
}

// The triangles step 6 hands to the scene file, met once from every lattice point of them:
// taken once each, they are the F0·T faces of the geodesic dome, a closed surface of
// genus 0, so its distinct points V, edges E and faces F have V − E + F = 2.
class SceneTriangles : public DomeOutput {
 public:
  std::vector<std::array<ScenePoint, 3>> Triangles;
  bool SceneWanted() const override { return true; }
  void AddScenePolygon(const ScenePoint* corners, int count, bool) override {
    ASSERT_EQ(count, 3);
    Triangles.push_back({corners[0], corners[1], corners[2]});
  }
  void CloseScene() override {}
  void SavePicture(Canvas&) override {}
  void SaveFrame(Canvas&, DomeShape, int) override {}
};

struct SolidCase {
  int N, A, B, F0;
  friend void PrintTo(const SolidCase& c, std::ostream* os) { *os << "N " << c.N << ", a " << c.A << ", b " << c.B; }
};

class StepSixSurface : public ::testing::TestWithParam<SolidCase> {};

TEST_P(StepSixSurface, DistinctTrianglesNumberF0TimesTAndCloseASphere) {
  const SolidCase& c = GetParam();
  DomeState st;
  FakeWindow win;
  BuildDome(st, win, c.N, c.A, c.B, true);
  SelectStep(st, 6);
  SceneTriangles out;
  FakeCanvas canvas;
  DrawDome(st, canvas, win, out, PassKind::Shaded);

  // Points met from two faces agree to within float rounding, far below the shortest strut.
  std::vector<ScenePoint> points;
  const auto pointOf = [&points](const ScenePoint& p) {
    for (std::size_t i = 0; i < points.size(); ++i)
      if (std::hypot(p.X - points[i].X, p.Y - points[i].Y, p.Z - points[i].Z) < 1e-4) return static_cast<int>(i);
    points.push_back(p);
    return static_cast<int>(points.size()) - 1;
  };
  std::set<std::array<int, 3>> faces;
  std::set<std::pair<int, int>> edges;
  for (const auto& t : out.Triangles) {
    std::array<int, 3> v{pointOf(t[0]), pointOf(t[1]), pointOf(t[2])};
    ASSERT_TRUE(v[0] != v[1] && v[1] != v[2] && v[0] != v[2]) << "a triangle with two corners in one place";
    std::sort(v.begin(), v.end());
    faces.insert(v);
    edges.insert({v[0], v[1]});
    edges.insert({v[1], v[2]});
    edges.insert({v[0], v[2]});
  }
  const int t = c.A * c.A + c.A * c.B + c.B * c.B;
  const int f = static_cast<int>(faces.size()), e = static_cast<int>(edges.size()), v = static_cast<int>(points.size());
  EXPECT_EQ(f, c.F0 * t);
  EXPECT_EQ(2 * e, 3 * f) << "each edge between two triangles";
  EXPECT_EQ(v - e + f, 2);
}

INSTANTIATE_TEST_SUITE_P(Domes, StepSixSurface,
                         ::testing::Values(SolidCase{3, 1, 0, 4}, SolidCase{4, 1, 0, 8}, SolidCase{5, 1, 0, 20},
                                           SolidCase{3, 2, 1, 4}, SolidCase{4, 1, 1, 8}, SolidCase{4, 3, 0, 8},
                                           SolidCase{5, 2, 0, 20}, SolidCase{5, 3, 1, 20}, SolidCase{5, 2, 2, 20},
                                           SolidCase{4, 4, 3, 8}, SolidCase{5, 6, 1, 20}));

}  // namespace
