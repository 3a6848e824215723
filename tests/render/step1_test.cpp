// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of step 1 as the canvas is asked to draw it.

#include <gtest/gtest.h>

#include "render/dome_test_state.h"
#include "render/hand_faces.h"
#include "render/step1.h"
#include "support/fake_canvas.h"
#include "support/fake_window.h"

namespace {

constexpr Rgb kRed = MakeRgb(255, 0, 0);
constexpr Rgb kPink = MakeRgb(255, 200, 200);

std::vector<const CanvasOp*> OpsOf(const FakeCanvas& canvas, CanvasOp::Kind kind) {
  std::vector<const CanvasOp*> out;
  for (const auto& op : canvas.Ops)
    if (op.What == kind) out.push_back(&op);
  return out;
}

struct Solid {
  int N, Vertices, Faces;
};

class Step1OfEachSolid : public ::testing::TestWithParam<Solid> {};

TEST_P(Step1OfEachSolid, SphereFacesNumbersAndEdgesInThatOrder) {
  const Solid s = GetParam();
  DomeState st;
  FakeWindow win;
  BuildDome(st, win, s.N, 1, 0, true);
  FakeCanvas canvas;
  DrawStep1(st, canvas, win);

  EXPECT_EQ(win.Caption(), "Etude et visualisation des dômes géodésiques : étape préparatoire n° 1");
  ASSERT_FALSE(canvas.Ops.empty());
  EXPECT_EQ(canvas.Ops.front().What, CanvasOp::Clear);
  EXPECT_EQ(canvas.Ops.back().What, CanvasOp::Refresh);

  const auto circles = OpsOf(canvas, CanvasOp::Circle);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0]->Colour, MakeRgb(100, 100, 255));
  EXPECT_FLOAT_EQ(static_cast<float>(circles[0]->X2), st.Circumradius);

  const auto labels = OpsOf(canvas, CanvasOp::Label);
  ASSERT_EQ(static_cast<int>(labels.size()), s.Vertices);
  for (int v = 1; v <= s.Vertices; ++v) {
    EXPECT_EQ(labels[v - 1]->Text, " " + std::to_string(v) + " ");
    EXPECT_FLOAT_EQ(static_cast<float>(labels[v - 1]->X1), st.ViewVertices(1, v));
    EXPECT_FLOAT_EQ(static_cast<float>(labels[v - 1]->Y1), st.ViewVertices(3, v));
  }
  EXPECT_EQ(static_cast<int>(OpsOf(canvas, CanvasOp::Point).size()), s.Vertices);

  // Every edge twice (once per face), red on the front and pink behind; about half of
  // the faces of a convex solid are in front.
  const auto lines = OpsOf(canvas, CanvasOp::Line);
  ASSERT_EQ(static_cast<int>(lines.size()), 3 * s.Faces);
  int red = 0;
  for (const auto* l : lines) {
    EXPECT_TRUE(l->Colour == kRed || l->Colour == kPink);
    red += l->Colour == kRed;
  }
  const auto polygons = OpsOf(canvas, CanvasOp::Polygon);
  EXPECT_EQ(3 * static_cast<int>(polygons.size()), red);
  EXPECT_GT(polygons.size(), 0u);
  EXPECT_LT(static_cast<int>(polygons.size()), s.Faces);

  // Greys of the front faces, lighter with height, within the span of the normal size.
  for (const auto* p : polygons) {
    const int g = RedOf(p->Colour);
    EXPECT_EQ(GreenOf(p->Colour), g);
    EXPECT_EQ(BlueOf(p->Colour), g);
    EXPECT_GE(g, 192);
    EXPECT_LE(g, 248);
    ASSERT_EQ(p->Points.size(), 3u);
  }

  // Faces, then dots and numbers, then the edges over everything.
  std::size_t lastPolygon = 0, firstLabel = canvas.Ops.size(), lastLabel = 0, firstLine = canvas.Ops.size();
  for (std::size_t i = 0; i < canvas.Ops.size(); ++i) {
    const auto kind = canvas.Ops[i].What;
    if (kind == CanvasOp::Polygon) lastPolygon = i;
    if (kind == CanvasOp::Label) { firstLabel = std::min(firstLabel, i); lastLabel = i; }
    if (kind == CanvasOp::Line) firstLine = std::min(firstLine, i);
  }
  EXPECT_LT(lastPolygon, firstLabel);
  EXPECT_LT(lastLabel, firstLine);
  // The edge colour last used stays in the record as its decimal value.
  EXPECT_EQ(st.EdgeColorText, std::to_string(lines.back()->Colour));
}

INSTANTIATE_TEST_SUITE_P(Solids, Step1OfEachSolid,
                         ::testing::Values(Solid{3, 4, 4}, Solid{4, 6, 8}, Solid{5, 12, 20}),
                         [](const auto& info) { return "N" + std::to_string(info.param.N); });

TEST(Step1, HigherFacesAreLighter) {
  DomeState st;
  FakeWindow win;
  // Two front faces, one high and one low.
  LayFaces(st, win, 1, 0, {{-1, 1, 1.5f}, {1, 1, 1.5f}, {0, 1, 2}, {-1, 1, -1.5f}, {1, 1, -1.5f}, {0, 1, -2}},
           {"01-02-03", "04-05-06"});
  FakeCanvas canvas;
  DrawStep1(st, canvas, win);
  const auto polygons = OpsOf(canvas, CanvasOp::Polygon);
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_GT(RedOf(polygons[0]->Colour), RedOf(polygons[1]->Colour));
  // With the start-up window the grey is 220 at mid height and 40 levels per 2.2 up.
  EXPECT_NEAR(RedOf(polygons[0]->Colour), 220 + 40 / 2.2 * (5.0 / 3), 0.5);
  EXPECT_NEAR(RedOf(polygons[1]->Colour), 220 - 40 / 2.2 * (5.0 / 3), 0.5);
}

TEST(Step1, AFaceSeenEdgeOnIsNotFilledAndItsEdgesArePink) {
  DomeState st;
  FakeWindow win;
  LayFaces(st, win, 1, 0, {{-1, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {"01-02-03"});
  FakeCanvas canvas;
  DrawStep1(st, canvas, win);
  EXPECT_EQ(canvas.Count(CanvasOp::Polygon), 0);
  const auto lines = OpsOf(canvas, CanvasOp::Line);
  ASSERT_EQ(lines.size(), 3u);
  for (const auto* l : lines) EXPECT_EQ(l->Colour, kPink);
  EXPECT_EQ(st.EdgeColorText, "13158655");
}

TEST(Step1, WhiteEdgesMakeWhiteNumbersButTheSameRedAndPink) {
  DomeState st;
  FakeWindow win;
  BuildDome(st, win, 5, 1, 0, true);
  FakeCanvas canvas;
  canvas.SetPenColour(MakeRgb(255, 255, 255));
  DrawStep1(st, canvas, win);
  for (const auto* l : OpsOf(canvas, CanvasOp::Label)) EXPECT_EQ(l->Colour, MakeRgb(255, 255, 255));
  for (const auto* l : OpsOf(canvas, CanvasOp::Line)) EXPECT_TRUE(l->Colour == kRed || l->Colour == kPink);
}

TEST(WorldToPixel, CornersAndCentreOfTheWorldWindow) {
  DomeState st;
  SetDomeConstants(st, 633, 481);
  const PixelPoint topLeft = WorldToPixel(st, st.WorldLeft, st.WorldTop);
  EXPECT_EQ(topLeft.X, 0);
  EXPECT_EQ(topLeft.Y, 0);
  const PixelPoint bottomRight = WorldToPixel(st, st.WorldRight, st.WorldBottom);
  EXPECT_EQ(bottomRight.X, 633);
  EXPECT_EQ(bottomRight.Y, 481);
  // The origin sits at 0.65 of the width (shifted right by 0.3 of the half width) and at
  // mid height: 240.5 goes to the even 240.
  const PixelPoint origin = WorldToPixel(st, 0, 0);
  EXPECT_EQ(origin.X, 411);
  EXPECT_EQ(origin.Y, 240);
}

}  // namespace
