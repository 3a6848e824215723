// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of steps 6 and 7 on the real canvas against a plain scanline fill of the
// distinct polygons each picture receives, written apart from the canvas: pixel for pixel
// the same, so that the plain fill is a fair yardstick of what the pictures cost. Then
// random polygons of every kind the canvas meets, each against the plain fill alone.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "output/dome_files.h"
#include "platform/qt_canvas.h"
#include "render/dome.h"
#include "render/dome_test_state.h"
#include "render/dual_dome.h"
#include "support/fake_canvas.h"
#include "support/fake_window.h"
#include "support/plain_fill.h"

namespace {

struct PlainCase {
  const char* Name;
  int N, A, B;
  bool Turn, Grey;
  int Step;
};

class PlainFill : public ::testing::TestWithParam<PlainCase> {
 protected:
  DomeState st;
  FakeWindow win;
  DomeFiles files{st, win};

  void Draw(Canvas& canvas, int step) {
    SelectStep(st, step);
    canvas.ClearCanvas();
    if (step == 6) {
      DrawDome(st, canvas, win, files, PassKind::Shaded);
    } else {
      DrawDome(st, canvas, win, files, PassKind::WireFrame);
      DrawDualDome(st, canvas, win, files);
    }
  }
};

TEST_P(PlainFill, SamePixelsAsThePicture) {
  const PlainCase& c = GetParam();
  QtCanvas canvas;
  canvas.resize(633, 481);
  BuildDome(st, win, c.N, c.A, c.B, c.Turn, canvas.PixelWidth(), canvas.PixelHeight());
  st.AppDir = "/nonexistent-orbelo-plain-fill/";
  if (c.Grey) st.Drawing.Faces = FaceTint::Grey;
  canvas.SetWorldWindow(st.WorldLeft, st.WorldTop, st.WorldRight, st.WorldBottom);
  canvas.SetPenColour(MakeRgb(0, 0, 0));
  Draw(canvas, c.Step);
  const QImage picture = canvas.Image().convertToFormat(QImage::Format_RGB32);

  FakeCanvas recorder;
  recorder.Pen = MakeRgb(0, 0, 0);
  recorder.SetWorldWindow(st.WorldLeft, st.WorldTop, st.WorldRight, st.WorldBottom);
  Draw(recorder, c.Step);
  // Polygons only: nothing else would reach the plain picture.
  for (CanvasOp::Kind other : {CanvasOp::Line, CanvasOp::Circle, CanvasOp::Point, CanvasOp::Label})
    EXPECT_EQ(recorder.Count(other), 0);
  const auto polygons = DistinctPolygons(recorder.Ops);
  ASSERT_GT(polygons.size(), 10u);

  PlainPicture plain(633, 481);
  for (const PlainPolygon& p : polygons) plain.Draw(p);
  ASSERT_EQ(picture.width(), plain.Width());
  ASSERT_EQ(picture.height(), plain.Height());
  int differing = 0, coloured = 0;
  for (int y = 0; y < plain.Height(); ++y)
    for (int x = 0; x < plain.Width(); ++x) {
      const std::uint32_t want = plain.At(x, y);
      differing += (picture.pixel(x, y) | 0xFF000000u) != want;
      coloured += want != 0xFFFFFFFFu && want != 0xFF000000u;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(coloured, 1000);  // a dome, not a blank picture
}

INSTANTIATE_TEST_SUITE_P(
    Domes, PlainFill,
    ::testing::Values(PlainCase{"icosa_33_0_step6", 5, 33, 0, true, false, 6},
                      PlainCase{"icosa_33_0_step7", 5, 33, 0, true, false, 7},
                      PlainCase{"octa_12_0_step6", 4, 12, 0, true, true, 6},
                      PlainCase{"tetra_5_2_step7", 3, 5, 2, false, false, 7},
                      PlainCase{"icosa_7_4_step6", 5, 7, 4, false, false, 6},
                      PlainCase{"icosa_2_0_step7", 5, 2, 0, true, true, 7}),
    [](const auto& info) { return std::string(info.param.Name); });

// Random polygons on a small canvas, one at a time, each against the plain fill of the same
// corners. Every one of them goes down from its top corner to its bottom one and back up,
// so each row crosses two of its edges: the plain fill's span between them is then the
// even-odd inside, even where the two ways round cross each other. Flat ones, all corners
// on one line in any order, have no inside at all, only their outline.
struct RandomCase {
  const char* Name;
  int Corners;     // 3, or up to this many
  int Low, High;   // where the corners lie (the canvas is 64 × 48)
  int Span;        // the largest distance between corners, 0 for any
  bool Borders;    // corners drawn mostly from the canvas's borders and just beyond
  bool Flat;       // the corners on one line
};

void PrintTo(const RandomCase& c, std::ostream* os) { *os << c.Name; }

class RandomPolygons : public ::testing::TestWithParam<RandomCase> {};

constexpr int kW = 64, kH = 48;

std::vector<PixelPoint> RandomShape(const RandomCase& c, std::mt19937& rng) {
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int xBorders[] = {-1, 0, 1, kW / 2, kW - 2, kW - 1, kW};
  const int yBorders[] = {-1, 0, 1, kH / 2, kH - 2, kH - 1, kH};
  const int n = c.Corners == 3 ? 3 : pick(3, c.Corners);
  std::vector<PixelPoint> p;
  if (c.Flat) {
    const PixelPoint a{pick(c.Low, c.High), pick(c.Low, c.High)};
    const int dx = pick(-4, 4), dy = pick(-4, 4);
    for (int i = 0; i < n; ++i) {
      const int k = pick(-6, 6);
      p.push_back({a.X + k * dx, a.Y + k * dy});
    }
    return p;
  }
  const PixelPoint base{pick(c.Low, c.High), pick(c.Low, c.High)};
  for (int i = 0; i < n; ++i) {
    PixelPoint q{pick(c.Low, c.High), pick(c.Low, c.High)};
    if (c.Span > 0) q = {std::clamp(base.X + pick(-c.Span, c.Span), c.Low, c.High), std::clamp(base.Y + pick(-c.Span, c.Span), c.Low, c.High)};
    if (c.Borders && pick(0, 2) > 0) q.X = xBorders[pick(0, 6)];
    if (c.Borders && pick(0, 2) > 0) q.Y = yBorders[pick(0, 6)];
    p.push_back(q);
  }
  // Top to bottom, the corners between going down one way round or back up the other.
  std::sort(p.begin(), p.end(), [](const PixelPoint& a, const PixelPoint& b) { return a.Y < b.Y || (a.Y == b.Y && a.X < b.X); });
  std::vector<PixelPoint> down{p.front()}, up;
  for (std::size_t i = 1; i + 1 < p.size(); ++i) (pick(0, 1) ? down : up).push_back(p[i]);
  down.push_back(p.back());
  down.insert(down.end(), up.rbegin(), up.rend());
  // Starting anywhere round it.
  std::rotate(down.begin(), down.begin() + pick(0, n - 1), down.end());
  return down;
}

std::string CornersText(const std::vector<PixelPoint>& corners) {
  std::ostringstream text;
  text << "corners";
  for (const PixelPoint& q : corners) text << " (" << q.X << ", " << q.Y << ")";
  return text.str();
}

TEST_P(RandomPolygons, SamePixelsAsThePlainFill) {
  const RandomCase& c = GetParam();
  QtCanvas canvas;
  canvas.resize(kW, kH);
  canvas.SetFillStyle(FillStyle::Solid);
  canvas.SetFillColour(MakeRgb(197, 222, 224));
  canvas.SetPenColour(MakeRgb(0, 0, 0));
  PlainPicture plain(kW, kH);
  std::mt19937 rng(20261221u);
  int wrong = 0, filled = 0;
  for (int shape = 0; shape < 1500 && wrong < 5; ++shape) {
    std::vector<PixelPoint> corners = RandomShape(c, rng);
    SCOPED_TRACE(CornersText(corners));
    plain.Clear();
    plain.Draw({corners, PlainArgb(MakeRgb(197, 222, 224)), PlainArgb(MakeRgb(0, 0, 0))});
    canvas.ClearCanvas();
    // Both ways round, the second over the first: the same pixels each time.
    for (int way = 0; way < 2; ++way) {
      SCOPED_TRACE(way == 0 ? "as given" : "the other way round");
      canvas.FillPolygonPx(corners.data(), static_cast<int>(corners.size()));
      const QImage& image = canvas.Image();
      int differing = 0;
      for (int y = 0; y < kH; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < kW; ++x) {
          differing += (row[x] | 0xFF000000u) != plain.At(x, y);
          filled += way == 0 && plain.At(x, y) == PlainArgb(MakeRgb(197, 222, 224));
        }
      }
      EXPECT_EQ(differing, 0);
      wrong += differing != 0;
      std::reverse(corners.begin(), corners.end());
    }
  }
  if (!c.Flat) {
    EXPECT_GT(filled, 1000);  // polygons with insides, not only outlines
  }
}

// The same shapes drawn apart, into a picture of the canvas's size (as the frame helpers
// draw a frame): where the canvas takes them, the plain fill's pixels; the shapes it
// declines (a corner off the picture) are drawn on the canvas itself, so nothing is asked
// of them but to be declined. Then the picture put on the canvas reads back whole.
TEST_P(RandomPolygons, DrawnApartSamePixelsAsThePlainFill) {
  const RandomCase& c = GetParam();
  QtCanvas canvas;
  canvas.resize(kW, kH);
  const Rgb fill = MakeRgb(197, 222, 224), pen = MakeRgb(0, 0, 0);
  PlainPicture plain(kW, kH);
  CanvasPicture picture;
  picture.Width = kW;
  picture.Height = kH;
  std::mt19937 rng(20261221u);
  int wrong = 0, drawn = 0;
  for (int shape = 0; shape < 1500 && wrong < 5; ++shape) {
    std::vector<PixelPoint> corners = RandomShape(c, rng);
    SCOPED_TRACE(CornersText(corners));
    bool onPicture = true;
    for (const PixelPoint& q : corners) onPicture = onPicture && q.X >= 0 && q.Y >= 0 && q.X < kW && q.Y < kH;
    plain.Clear();
    plain.Draw({corners, PlainArgb(fill), PlainArgb(pen)});
    picture.Pixels.assign(static_cast<std::size_t>(kW) * kH, 0xFFFFFFFFu);
    bool apart = false;
    for (int way = 0; way < 2; ++way) {
      SCOPED_TRACE(way == 0 ? "as given" : "the other way round");
      const bool taken = canvas.FillApart(picture, corners.data(), static_cast<int>(corners.size()), fill, pen);
      if (!onPicture) {
        EXPECT_FALSE(taken);
      }
      if (!taken) break;
      apart = true;
      drawn += way == 0;
      int differing = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) differing += picture.Pixels[static_cast<std::size_t>(y) * kW + x] != plain.At(x, y);
      EXPECT_EQ(differing, 0);
      wrong += differing != 0;
      std::reverse(corners.begin(), corners.end());
    }
    if (apart) {
      // Put on the canvas, the picture is what the canvas holds and what its files read.
      canvas.ClearCanvas();
      CanvasPicture put = picture, read;
      ASSERT_TRUE(canvas.PutPicture(put));
      const QImage image = canvas.Image().convertToFormat(QImage::Format_RGB32);
      int differing = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) differing += image.pixel(x, y) != plain.At(x, y);
      EXPECT_EQ(differing, 0);
      ASSERT_TRUE(canvas.CopyPicture(read));
      EXPECT_EQ(read.Pixels, picture.Pixels);
    }
  }
  // Polygons wholly on the canvas whose rows each cross two edges: nearly all of these.
  if (c.Low >= 0 && c.High < kH && !c.Flat) {
    EXPECT_GT(drawn, 1400);
  }
}

// A picture put on the canvas, then drawn over (a fill, a line, a label) or cleared: what
// the files read is the canvas as it now is, never the picture as it was put.
TEST(PutPicture, DrawnOverOrClearedReadsAsTheCanvasHoldsIt) {
  QtCanvas canvas;
  canvas.resize(kW, kH);
  canvas.SetWorldWindow(0, kH, kW, 0);
  canvas.SetPenColour(MakeRgb(0, 0, 0));
  canvas.SetFillStyle(FillStyle::Solid);
  canvas.SetFillColour(MakeRgb(200, 10, 10));
  const PixelPoint corners[] = {{5, 5}, {40, 9}, {20, 30}};
  const std::vector<std::function<void()>> overs = {
      [&] { canvas.FillPolygonPx(corners, 3); },
      [&] { canvas.DrawLine(1, 1, 50, 40, MakeRgb(0, 0, 255)); },
      [&] { canvas.PrintLabel(10, 30, "A"); },
      [&] { canvas.ClearCanvas(); },
  };
  for (std::size_t k = 0; k < overs.size(); ++k) {
    SCOPED_TRACE("drawn over " + std::to_string(k));
    canvas.ClearCanvas();
    CanvasPicture put;
    put.Width = kW;
    put.Height = kH;
    put.Pixels.assign(static_cast<std::size_t>(kW) * kH, 0xFF00FF00u);  // all green
    ASSERT_TRUE(canvas.PutPicture(put));
    EXPECT_FALSE(canvas.PutPicture(put));  // drawn since the clearing
    overs[k]();
    CanvasPicture read;
    ASSERT_TRUE(canvas.CopyPicture(read));
    const QImage image = canvas.Image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(read.Pixels.size(), static_cast<std::size_t>(kW) * kH);
    int differing = 0, green = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const std::uint32_t p = read.Pixels[static_cast<std::size_t>(y) * kW + x];
        differing += p != image.pixel(x, y);
        green += p == 0xFF00FF00u;
      }
    EXPECT_EQ(differing, 0);
    EXPECT_LT(green, kW * kH);  // the drawing over it shows
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RandomPolygons,
    ::testing::Values(RandomCase{"small_triangles_on_the_canvas", 3, 0, kH - 1, 5, false, false},
                      RandomCase{"large_triangles_on_the_canvas", 3, 0, kH - 1, 0, false, false},
                      RandomCase{"triangles_on_and_beyond_the_borders", 3, -2, kW + 1, 0, true, false},
                      RandomCase{"triangles_far_outside", 3, -100000, 100000, 0, false, false},
                      RandomCase{"triangles_half_outside", 3, -30, kW + 30, 40, false, false},
                      RandomCase{"flat_triangles", 3, 0, kH - 1, 0, false, true},
                      RandomCase{"flat_polygons", 6, -5, kW + 5, 0, false, true},
                      RandomCase{"small_polygons_on_the_canvas", 7, 0, kH - 1, 4, false, false},
                      RandomCase{"large_polygons_on_the_canvas", 8, 0, kH - 1, 0, false, false},
                      RandomCase{"polygons_on_and_beyond_the_borders", 8, -2, kW + 1, 0, true, false},
                      RandomCase{"polygons_far_outside", 6, -50000, 50000, 0, false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
