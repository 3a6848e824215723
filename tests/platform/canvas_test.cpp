// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas pct1 on its off-screen image: world units, one-pixel drawing in exact
// colours, GDI-like polygons, labels, and the BMP file.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/qt_canvas.h"

namespace fs = std::filesystem;

namespace {

QRgb Q(Rgb c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }
constexpr Rgb kWhite = MakeRgb(255, 255, 255);
constexpr Rgb kBlack = MakeRgb(0, 0, 0);

// A 200 × 100 canvas where a world unit is 10 pixels: x 0..20 across, y 0..10 upward.
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas.resize(200, 100);
    canvas.SetWorldWindow(0, 10, 20, 0);
    canvas.ClearCanvas();
  }
  QRgb At(int x, int y) { return canvas.Image().pixel(x, y) & 0xFFFFFF; }
  bool Is(int x, int y, Rgb c) { return At(x, y) == (Q(c) & 0xFFFFFF); }
  std::set<QRgb> Colours() {
    std::set<QRgb> out;
    const QImage& img = canvas.Image();
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) out.insert(img.pixel(x, y) & 0xFFFFFF);
    return out;
  }
  int Count(Rgb c) {
    const QImage& img = canvas.Image();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (Q(c) & 0xFFFFFF);
    return n;
  }

  QtCanvas canvas;
};

TEST_F(CanvasTest, ClearingGivesTheWhiteBackgroundAtTheWidgetSize) {
  canvas.PlotPoint(5, 5, kBlack);
  canvas.ClearCanvas();
  EXPECT_EQ(canvas.Image().width(), 200);
  EXPECT_EQ(canvas.Image().height(), 100);
  EXPECT_EQ(canvas.PixelWidth(), 200);
  EXPECT_EQ(canvas.PixelHeight(), 100);
  EXPECT_EQ(Colours(), std::set<QRgb>{Q(kWhite) & 0xFFFFFF});
}

TEST_F(CanvasTest, WorldUnitsRunRightAndUpward) {
  const Rgb c = MakeRgb(10, 20, 30);
  canvas.PlotPoint(2, 8, c);     // 20 px from the left, 20 px from the top
  canvas.PlotPoint(19.9, 0.1, c);  // near the bottom-right corner
  EXPECT_TRUE(Is(20, 20, c));
  EXPECT_TRUE(Is(199, 99, c));
  EXPECT_EQ(Count(c), 2);
}

TEST_F(CanvasTest, LinesAreOnePixelWideInTheirOwnColour) {
  const Rgb c = MakeRgb(255, 0, 0);
  canvas.DrawLine(2, 5, 8, 5, c);     // horizontal, y = 50 px
  canvas.DrawLine(10, 1, 16, 7, MakeRgb(0, 0, 255));  // a diagonal
  for (int x = 20; x <= 80; ++x) EXPECT_TRUE(Is(x, 50, c)) << x;
  EXPECT_TRUE(Is(50, 49, kWhite));
  EXPECT_TRUE(Is(50, 51, kWhite));
  EXPECT_EQ(Count(c), 61);
  // No antialiasing: only the two colours and white.
  EXPECT_EQ(Colours().size(), 3u);
  // A 45° line of 60 pixels lights one pixel per column.
  EXPECT_EQ(Count(MakeRgb(0, 0, 255)), 61);
}

TEST_F(CanvasTest, LinesBeyondTheCanvasShowOnlyTheirVisiblePart) {
  const Rgb c = MakeRgb(0, 0, 0);
  canvas.DrawLine(-1e9, 5, 1e9, 5, c);  // across, far beyond both sides
  for (int x = 0; x < 200; ++x) EXPECT_TRUE(Is(x, 50, c)) << x;
  EXPECT_EQ(Count(c), 200);
  canvas.DrawLine(-50, -50, -10, -20, c);  // wholly outside
  canvas.DrawLine(std::nan(""), 1, 5, 5, c);
  canvas.PlotPoint(1e300, -1e300, c);
  EXPECT_EQ(Count(c), 200);
}

TEST_F(CanvasTest, CirclesAreOutlinesInTheirColour) {
  const Rgb c = MakeRgb(100, 100, 255);
  canvas.DrawCircle(10, 5, 3, c);  // centre (100, 50), radius 30 px
  EXPECT_TRUE(Is(100, 50, kWhite));
  for (auto [x, y] : {std::pair{130, 50}, {70, 50}, {100, 20}, {100, 80}}) {
    bool near = false;
    for (int d = -1; d <= 1; ++d) near = near || Is(x + d, y, c) || Is(x, y + d, c);
    EXPECT_TRUE(near) << x << ", " << y;
  }
  EXPECT_EQ(Colours().size(), 2u);
  // About 2π · 30 pixels on the outline.
  EXPECT_GT(Count(c), 150);
  EXPECT_LT(Count(c), 260);
}

TEST_F(CanvasTest, APolygonIsFilledAndOutlinedInThePen) {
  const Rgb fill = MakeRgb(197, 222, 224);
  canvas.SetFillStyle(FillStyle::Solid);
  canvas.SetFillColour(fill);
  canvas.SetPenColour(kBlack);
  const PixelPoint square[4] = {{10, 10}, {50, 10}, {50, 40}, {10, 40}};
  canvas.FillPolygonPx(square, 4);
  EXPECT_TRUE(Is(30, 25, fill));
  EXPECT_TRUE(Is(11, 11, fill));
  EXPECT_TRUE(Is(49, 39, fill));
  for (auto [x, y] : {std::pair{10, 25}, {50, 25}, {30, 10}, {30, 40}}) EXPECT_TRUE(Is(x, y, kBlack)) << x << ", " << y;
  EXPECT_TRUE(Is(9, 25, kWhite));
  EXPECT_TRUE(Is(51, 25, kWhite));
  EXPECT_TRUE(Is(30, 9, kWhite));
  EXPECT_TRUE(Is(30, 41, kWhite));
  EXPECT_EQ(Colours().size(), 3u);
  EXPECT_EQ(Count(fill), 39 * 29);
}

TEST_F(CanvasTest, AFilledTriangleKeepsToItsCorners) {
  const Rgb fill = MakeRgb(220, 220, 220);
  canvas.SetFillStyle(FillStyle::Solid);
  canvas.SetFillColour(fill);
  canvas.SetPenColour(kWhite);  // white edges
  const PixelPoint tri[3] = {{100, 10}, {160, 90}, {40, 90}};
  canvas.FillPolygonPx(tri, 3);
  EXPECT_TRUE(Is(100, 60, fill));
  EXPECT_TRUE(Is(60, 30, kWhite));   // outside, left of the left edge
  EXPECT_TRUE(Is(140, 30, kWhite));
  EXPECT_EQ(Colours().size(), 2u);
}

TEST_F(CanvasTest, TheTransparentStyleDrawsOnlyTheOutline) {
  canvas.SetFillStyle(FillStyle::Transparent);
  canvas.SetFillColour(MakeRgb(1, 2, 3));
  canvas.SetPenColour(kBlack);
  const PixelPoint square[4] = {{10, 10}, {50, 10}, {50, 40}, {10, 40}};
  canvas.FillPolygonPx(square, 4);
  EXPECT_TRUE(Is(30, 25, kWhite));
  EXPECT_TRUE(Is(10, 25, kBlack));
}

// What a polygon's pixels must be, from its geometry alone: a pixel whose centre lies
// inside (even-odd) more than a pixel away from every edge carries the fill; one outside
// as far away stays white; pen pixels keep within 0.75 px of an edge, fill pixels inside
// it; every corner is in the pen, and the outline passes through each column (or row)
// that an edge crosses, within half a pixel of it.
struct Shape {
  const char* name;
  std::vector<PixelPoint> corners;
};
void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

double DistanceToSegment(double px, double py, const PixelPoint& a, const PixelPoint& b) {
  const double dx = static_cast<double>(b.X) - a.X, dy = static_cast<double>(b.Y) - a.Y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - a.X) * dx + (py - a.Y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (a.X + t * dx), py - (a.Y + t * dy));
}

double DistanceToOutline(double px, double py, const std::vector<PixelPoint>& c) {
  double d = 1e300;
  for (std::size_t i = 0; i < c.size(); ++i) d = std::min(d, DistanceToSegment(px, py, c[i], c[(i + 1) % c.size()]));
  return d;
}

bool InsideEvenOdd(double px, double py, const std::vector<PixelPoint>& c) {
  bool in = false;
  for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
    const double xi = c[i].X, yi = c[i].Y, xj = c[j].X, yj = c[j].Y;
    if ((yi > py) != (yj > py) && px < xj + (py - yj) * (xi - xj) / (yi - yj)) in = !in;
  }
  return in;
}

class CanvasPolygon : public CanvasTest, public ::testing::WithParamInterface<Shape> {
 protected:
  static constexpr Rgb kFill = MakeRgb(197, 222, 224);
  static constexpr Rgb kPen = MakeRgb(0, 0, 0);
  void Draw(const std::vector<PixelPoint>& c) {
    canvas.SetFillStyle(FillStyle::Solid);
    canvas.SetFillColour(kFill);
    canvas.SetPenColour(kPen);
    canvas.FillPolygonPx(c.data(), static_cast<int>(c.size()));
  }
  // The same polygon filled by QPainter, without outline.
  QImage PainterReference(const std::vector<PixelPoint>& c) {
    QImage ref(200, 100, QImage::Format_RGB32);
    ref.fill(Qt::white);
    QPainter p(&ref);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(RedOf(kFill), GreenOf(kFill), BlueOf(kFill)));
    QVector<QPoint> q;
    for (const PixelPoint& pt : c) q.push_back(QPoint(pt.X, pt.Y));
    p.drawPolygon(q.data(), static_cast<int>(q.size()));
    return ref;
  }
  void ExpectGeometry(const std::vector<PixelPoint>& c) {
    const QImage& img = canvas.Image();
    ASSERT_EQ(img.width(), 200);
    ASSERT_EQ(img.height(), 100);
    const QRgb fill = Q(kFill) & 0xFFFFFF, pen = Q(kPen) & 0xFFFFFF, white = Q(kWhite) & 0xFFFFFF;
    int wrong = 0;
    for (int y = 0; y < img.height(); ++y) {
      for (int x = 0; x < img.width(); ++x) {
        const QRgb got = img.pixel(x, y) & 0xFFFFFF;
        const double d = DistanceToOutline(x, y, c);
        const bool in = InsideEvenOdd(x, y, c);
        bool ok = got == fill || got == pen || got == white;
        if (d > 1) ok = ok && got == (in ? fill : white);
        if (got == pen) ok = ok && d <= 0.75;
        if (got == fill) ok = ok && (in || d < 1e-9);
        if (!ok && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << ", " << y << " is " << std::hex << got;
      }
    }
    EXPECT_EQ(wrong, 0);
    const auto isPen = [&](std::int64_t x, std::int64_t y) {
      return x >= 0 && y >= 0 && x < img.width() && y < img.height() && (img.pixel(int(x), int(y)) & 0xFFFFFF) == pen;
    };
    for (std::size_t i = 0; i < c.size(); ++i) {
      const PixelPoint a = c[i], b = c[(i + 1) % c.size()];
      const bool onCanvas = a.X >= 0 && a.Y >= 0 && a.X < 200 && a.Y < 100;
      if (onCanvas) {
        EXPECT_TRUE(isPen(a.X, a.Y)) << "corner " << a.X << ", " << a.Y;
      }
      const double dx = static_cast<double>(b.X) - a.X, dy = static_cast<double>(b.Y) - a.Y;
      if (dx == 0 && dy == 0) continue;
      // Each column (row) of the canvas that the edge crosses along its longer axis.
      const bool xMajor = std::fabs(dx) >= std::fabs(dy);
      const double from = xMajor ? a.X : a.Y, to = xMajor ? b.X : b.Y;
      const int lo = static_cast<int>(std::max(std::ceil(std::min(from, to)), 0.0));
      const int hi = static_cast<int>(std::min(std::floor(std::max(from, to)), xMajor ? 199.0 : 99.0));
      for (int u = lo; u <= hi; ++u) {
        const double t = (u - from) / (to - from);
        const double v = xMajor ? a.Y + t * dy : a.X + t * dx;
        if (v < -0.5 || v > (xMajor ? 99.5 : 199.5)) continue;  // its pixel lies off the canvas
        const bool hit = xMajor ? isPen(u, std::floor(v)) || isPen(u, std::ceil(v))
                                : isPen(std::floor(v), u) || isPen(std::ceil(v), u);
        EXPECT_TRUE(hit) << "outline broken near " << (xMajor ? u : v) << ", " << (xMajor ? v : u);
      }
    }
  }
};

TEST_P(CanvasPolygon, FillInsideOutlineInThePenAsItsGeometrySays) {
  const std::vector<PixelPoint>& c = GetParam().corners;
  Draw(c);
  ExpectGeometry(c);
}

// QPainter's own fill and the canvas agree wherever a pixel is clear of the edges.
TEST_P(CanvasPolygon, InsideAsQPainterFillsIt) {
  const std::vector<PixelPoint>& c = GetParam().corners;
  Draw(c);
  const QImage ref = PainterReference(c);
  const QImage& img = canvas.Image();
  int compared = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (DistanceToOutline(x, y, c) <= 1.5) continue;
      ++compared;
      ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, ref.pixel(x, y) & 0xFFFFFF) << x << ", " << y;
    }
  }
  EXPECT_GT(compared, 1000);
}

constexpr int kFar = 2000000000;
constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();

INSTANTIATE_TEST_SUITE_P(
    Shapes, CanvasPolygon,
    ::testing::Values(Shape{"triangle", {{100, 10}, {160, 90}, {40, 90}}},
                      Shape{"clockwise_triangle", {{40, 90}, {160, 90}, {100, 10}}},
                      Shape{"thin_triangle", {{5, 5}, {195, 20}, {6, 9}}},
                      Shape{"hexagon", {{80, 20}, {120, 20}, {140, 50}, {120, 80}, {80, 80}, {60, 50}}},
                      Shape{"small_hexagons_row", {{10, 10}, {12, 10}, {13, 12}, {12, 14}, {10, 14}, {9, 12}}},
                      Shape{"concave_arrow", {{20, 10}, {180, 50}, {20, 90}, {60, 50}}},
                      Shape{"self_crossing_bow", {{20, 10}, {180, 90}, {180, 10}, {20, 90}}},
                      Shape{"star_alternates", {{100, 2}, {130, 95}, {20, 35}, {180, 35}, {70, 95}}},
                      Shape{"partly_off_left_and_top", {{-300, -40}, {150, 30}, {60, 95}}},
                      Shape{"edges_entering_through_top_and_left", {{20, -30}, {190, 40}, {-40, 10}, {40, 150}}},
                      Shape{"edges_leaving_through_bottom_and_right", {{20, 50}, {190, 130}, {230, 90}, {170, 0}}},
                      Shape{"partly_off_right_and_bottom", {{120, 20}, {260, 50}, {140, 400}, {30, 70}}},
                      Shape{"corners_far_outside", {{-kFar, 50}, {100, -kFar}, {kFar, 50}, {100, kFar}}},
                      Shape{"extreme_integers", {{kMin, kMin}, {kMax, kMin + 7}, {kMax, kMax}, {kMin + 3, kMax}}},
                      Shape{"covering_wedge", {{kMin, kMax}, {100, kMin}, {kMax, kMax}}},
                      Shape{"needle_from_far_above", {{100, kMin}, {150, kMax}, {50, kMax}}},
                      Shape{"long_slant_edges", {{-kFar, -kFar / 2}, {kFar, kFar / 2 + 40}, {kFar, kFar / 2 + 90}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasTest, APolygonWhollyOffTheCanvasLeavesItWhite) {
  canvas.SetFillColour(MakeRgb(1, 2, 3));
  canvas.SetPenColour(kBlack);
  const PixelPoint off[3] = {{-500, -500}, {-10, -400}, {-300, -1}};
  canvas.FillPolygonPx(off, 3);
  const PixelPoint below[4] = {{0, 100}, {199, 100}, {199, 5000}, {0, 5000}};
  canvas.FillPolygonPx(below, 4);
  EXPECT_EQ(Colours(), std::set<QRgb>{Q(kWhite) & 0xFFFFFF});
}

// Too few corners or no area: no fill, only what the outline covers.
TEST_F(CanvasTest, DegeneratePolygonsDrawOnlyTheirOutline) {
  const Rgb fill = MakeRgb(1, 2, 3), pen = MakeRgb(200, 0, 0);
  canvas.SetFillStyle(FillStyle::Solid);
  canvas.SetFillColour(fill);
  canvas.SetPenColour(pen);
  const PixelPoint one[1] = {{50, 50}};
  canvas.FillPolygonPx(one, 1);
  canvas.FillPolygonPx(one, 0);
  canvas.FillPolygonPx(nullptr, 3);
  EXPECT_EQ(Colours(), std::set<QRgb>{Q(kWhite) & 0xFFFFFF});

  const PixelPoint two[2] = {{10, 10}, {30, 10}};  // a segment, lit end to end
  canvas.FillPolygonPx(two, 2);
  EXPECT_EQ(Count(pen), 21);
  const PixelPoint flat[3] = {{10, 20}, {50, 60}, {30, 40}};  // three corners on one line
  canvas.FillPolygonPx(flat, 3);
  EXPECT_EQ(Count(pen), 21 + 41);
  EXPECT_TRUE(Is(40, 50, pen));
  const PixelPoint dot[4] = {{100, 70}, {100, 70}, {100, 70}, {100, 70}};
  canvas.FillPolygonPx(dot, 4);
  EXPECT_TRUE(Is(100, 70, pen));
  EXPECT_EQ(Count(pen), 21 + 41 + 1);
  EXPECT_EQ(Count(fill), 0);
}

// A row of tiny triangles as the domes draw them: each keeps its own fill within its
// outline, and neighbours sharing edges leave no white between them.
TEST_F(CanvasTest, TinyTrianglesSideBySideLeaveNoGap) {
  canvas.SetFillStyle(FillStyle::Solid);
  canvas.SetPenColour(kBlack);
  for (int i = 0; i < 20; ++i) {
    const int x = 20 + 4 * i;
    const PixelPoint up[3] = {{x, 53}, {x + 4, 53}, {x + 2, 50}};
    const PixelPoint down[3] = {{x + 2, 50}, {x + 6, 50}, {x + 4, 53}};
    canvas.SetFillColour(MakeRgb(100, 0, 0));
    canvas.FillPolygonPx(up, 3);
    canvas.SetFillColour(MakeRgb(0, 100, 0));
    canvas.FillPolygonPx(down, 3);
  }
  for (int y = 50; y <= 53; ++y)
    for (int x = 24; x <= 96; ++x) EXPECT_FALSE(Is(x, y, kWhite)) << x << ", " << y;
  EXPECT_TRUE(Is(22, 51, MakeRgb(100, 0, 0)) || Is(22, 52, MakeRgb(100, 0, 0)));
  EXPECT_TRUE(Is(50, 49, kWhite));
  EXPECT_TRUE(Is(50, 54, kWhite));
}

// A polygon drawn between labels (which go through the painter) lands in the same image,
// in the order drawn.
TEST_F(CanvasTest, PolygonsAndLabelsKeepTheirOrder) {
  canvas.SetPenColour(MakeRgb(0, 128, 0));
  canvas.PrintLabel(1, 9, "WWWW");  // top-left at (10, 10)
  const int before = Count(MakeRgb(0, 128, 0));
  ASSERT_GT(before, 10);
  canvas.PrintLabel(1, 9, "WWWW");
  canvas.SetFillColour(MakeRgb(9, 9, 9));
  canvas.SetPenColour(kBlack);
  const PixelPoint cover[4] = {{0, 0}, {199, 0}, {199, 99}, {0, 99}};
  canvas.FillPolygonPx(cover, 4);
  EXPECT_EQ(Count(MakeRgb(0, 128, 0)), 0);
  canvas.SetPenColour(MakeRgb(0, 128, 0));
  canvas.PrintLabel(1, 9, "WWWW");
  EXPECT_EQ(Count(MakeRgb(0, 128, 0)), before);
  EXPECT_TRUE(Is(150, 80, MakeRgb(9, 9, 9)));
}

TEST_F(CanvasTest, LabelsTopLeftAtThePointInThePenColour) {
  const Rgb pen = MakeRgb(0, 128, 0);
  canvas.SetPenColour(pen);
  canvas.PrintLabel(5, 6, " 12 ");  // top-left at (50, 40)
  const QImage& img = canvas.Image();
  int inside = 0, outside = 0;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      if ((img.pixel(x, y) & 0xFFFFFF) != (Q(pen) & 0xFFFFFF)) continue;
      if (x >= 50 && y >= 40 && x < 50 + 60 && y < 40 + 30) ++inside;
      else ++outside;
    }
  }
  EXPECT_GT(inside, 10);
  EXPECT_EQ(outside, 0);
  // One colour of text, no blend.
  EXPECT_EQ(Colours().size(), 2u);
  // The pen colour changes only what comes after.
  canvas.SetPenColour(kBlack);
  EXPECT_EQ(Count(pen), inside);
  EXPECT_EQ(canvas.PenColour(), kBlack);
}

TEST_F(CanvasTest, TheImageSurvivesShowingHidingAndGrowing) {
  const Rgb c = MakeRgb(255, 0, 0);
  canvas.DrawLine(2, 5, 8, 5, c);
  canvas.RefreshCanvas();
  canvas.show();
  canvas.RefreshCanvas();
  canvas.hide();
  canvas.resize(300, 150);
  EXPECT_EQ(canvas.Image().width(), 300);
  EXPECT_TRUE(Is(20, 50, c));
  EXPECT_TRUE(Is(80, 50, c));
  EXPECT_TRUE(Is(250, 120, kWhite));
}

// Each refresh puts on the screen what the image holds: the picture, a cleared canvas as
// white (after a picture and again after a blank), then what is drawn next.
TEST_F(CanvasTest, TheScreenFollowsEachRefresh) {
  const Rgb c = MakeRgb(255, 0, 0);
  canvas.show();
  auto screen = [&] { return canvas.grab().toImage().convertToFormat(QImage::Format_RGB32); };
  auto allWhite = [](const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return false;
    return true;
  };
  canvas.DrawLine(2, 5, 8, 5, c);
  canvas.RefreshCanvas();
  EXPECT_EQ(screen().pixel(50, 50) & 0xFFFFFF, Q(c) & 0xFFFFFF);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    canvas.ClearCanvas();
    canvas.RefreshCanvas();
    EXPECT_TRUE(allWhite(screen()));
    EXPECT_TRUE(allWhite(canvas.ShownImage()));
  }
  canvas.DrawLine(2, 3, 8, 3, c);
  canvas.ShowProgress();
  EXPECT_EQ(screen().pixel(50, 70) & 0xFFFFFF, Q(c) & 0xFFFFFF) << "the drawing under way is shown";
  EXPECT_EQ(canvas.ShownImage().pixel(50, 70) & 0xFFFFFF, Q(c) & 0xFFFFFF);
}

// A long run of drawings, refreshes, clears, held pictures and pictures for the files, in
// a random order, against what each should hold: the screen shows what the last refresh
// (or the release of a held one) showed; the image and the picture copied from it hold
// what was drawn since the last clear, whether or not a refresh came between; a copy of
// the picture on screen, once taken, never changes.
TEST_F(CanvasTest, TheScreenAndTheImageEachKeepTheirOwnPicture) {
  constexpr int kLines = 12;
  const Rgb red = MakeRgb(255, 0, 0);
  const auto row = [](int line) { return 10 + 7 * line; };  // world y 9 − 0.7·line
  canvas.SetFileSize(QSize(200, 100));
  canvas.show();
  canvas.SizeToScreen();
  canvas.ClearCanvas();
  canvas.RefreshCanvas();
  using Lines = std::set<int>;
  const auto linesOf = [&](const QImage& image) {
    Lines out;
    for (int k = 0; k < kLines; ++k)
      if ((image.pixel(50, row(k)) & 0xFFFFFF) == (Q(red) & 0xFFFFFF)) out.insert(k);
    return out;
  };
  const auto linesOfPicture = [&](const CanvasPicture& picture) {
    Lines out;
    for (int k = 0; k < kLines; ++k)
      if ((picture.Pixels[static_cast<std::size_t>(row(k) * picture.Width + 50)] & 0xFFFFFF) == (Q(red) & 0xFFFFFF)) out.insert(k);
    return out;
  };
  Lines drawn, fileDrawn, shown, ready;
  bool held = false, pending = false, file = false, fileShown = false;
  std::vector<std::pair<QImage, Lines>> kept;  // copies of the screen's picture, as taken
  std::mt19937 rng(7u);
  std::string trace;
  for (int step = 0; step < 600; ++step) {
    const int op = std::uniform_int_distribution<int>(0, 13)(rng);
    trace += std::to_string(op) + " ";
    SCOPED_TRACE("operations " + trace);
    Lines& now = file ? fileDrawn : drawn;
    if (op <= 4) {
      const int k = std::uniform_int_distribution<int>(0, kLines - 1)(rng);
      canvas.DrawLine(2, 9 - 0.7 * k, 8, 9 - 0.7 * k, red);
      now.insert(k);
    } else if (op <= 7) {
      canvas.RefreshCanvas();
      if (file) {
        if (fileShown) shown = fileDrawn;
      } else if (held) {
        ready = drawn;
        pending = true;
      } else {
        shown = drawn;
      }
    } else if (op == 8) {
      canvas.ClearCanvas();
      now.clear();
    } else if (op == 9) {
      held = !held;
      canvas.HoldPictures(held);
      if (!held && pending) shown = ready;
      pending = false;
    } else if (op == 10) {
      if (!file) {
        fileShown = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
        canvas.BeginFilePicture(fileShown);
        file = true;
        fileDrawn.clear();
      } else {
        canvas.EndFilePicture();
        file = false;
        if (fileShown) shown = drawn;
      }
    } else if (op == 11) {
      kept.push_back({canvas.ShownImage(), shown});
    } else if (op == 12) {
      EXPECT_EQ(linesOf(canvas.Image()), now) << "the image";
    } else {
      CanvasPicture picture;
      ASSERT_TRUE(canvas.CopyPicture(picture));
      EXPECT_EQ(linesOfPicture(picture), now) << "the picture copied";
    }
    EXPECT_EQ(linesOf(canvas.grab().toImage().convertToFormat(QImage::Format_RGB32)), shown) << "the screen";
  }
  for (const auto& [image, lines] : kept) EXPECT_EQ(linesOf(image), lines) << "a copy of the screen's picture";
}

// A canvas resized before anything is drawn on it draws at its new size.
TEST(CanvasSize, ResizedBeforeTheFirstDrawing) {
  QtCanvas fresh;
  fresh.resize(200, 100);
  fresh.SetWorldWindow(0, 10, 20, 0);
  fresh.show();
  fresh.resize(400, 200);
  QCoreApplication::processEvents();
  fresh.DrawLine(2, 5, 8, 5, MakeRgb(0, 0, 255));
  const QImage image = fresh.Image();
  ASSERT_EQ(image.size(), QSize(400, 200));
  // 20 pixels a world unit now: from (40, 100) to (160, 100).
  EXPECT_EQ(image.pixel(40, 100) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(image.pixel(160, 100) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(image.pixel(30, 100) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(image.pixel(170, 100) & 0xFFFFFF, 0xFFFFFFu);
}

class CanvasFile : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    folder = fs::temp_directory_path() / ("orbelo-canvas-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_F(CanvasFile, ALineNotYetShownIsInTheSavedBmp) {
  const Rgb c = MakeRgb(224, 203, 201);
  canvas.DrawLine(2, 5, 8, 5, c);
  const fs::path path = folder / "Dôme_5-3-1.bmp";
  ASSERT_TRUE(canvas.SaveCanvasBmp(path.string()));

  QFile file(QString::fromStdString(path.string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_GT(bytes.size(), 54);
  EXPECT_EQ(bytes.left(2), QByteArray("BM"));
  const auto le16 = [&](int at) { return (static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8); };
  const auto le32 = [&](int at) { return le16(at) | le16(at + 2) << 16; };
  EXPECT_EQ(le32(18), 200);  // width
  EXPECT_EQ(le32(22), 100);  // height
  EXPECT_EQ(le16(28), 24);   // bits per pixel

  QImage back(QString::fromStdString(path.string()));
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back.pixel(50, 50) & 0xFFFFFF, Q(c) & 0xFFFFFF);
  EXPECT_EQ(back.pixel(50, 60) & 0xFFFFFF, 0xFFFFFFu);
  // Nothing but the picture is left in the folder.
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1);
}

// The saved file holds the bytes Qt's own BMP writer gives for the same image, at widths
// that need each of the four row paddings, and the frames' copy of the image holds its
// pixels.
TEST_F(CanvasFile, TheBmpFileIsTheOneQtWritesForTheImage) {
  const QSize sizes[] = {{1, 1}, {2, 3}, {3, 2}, {5, 4}, {8, 1}, {633, 481}};
  for (const QSize size : sizes) {
    SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
    canvas.resize(size);
    canvas.ClearCanvas();
    for (int i = 0; i < 40; ++i) {
      canvas.SetFillColour(MakeRgb(37 * i, 255 - 11 * i, 90 + 3 * i));
      canvas.SetPenColour(MakeRgb(i, 200, 255 - i));
      const int x = (i * 7) % size.width(), y = (i * 5) % size.height();
      const PixelPoint p[3] = {{x, y}, {x + 9, y + 2}, {x + 3, y + 8}};
      canvas.FillPolygonPx(p, 3);
    }
    const fs::path path = folder / "Dôme_5-3-1.bmp";
    ASSERT_TRUE(canvas.SaveCanvasBmp(path.string()));
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray byQt;
    QBuffer buffer(&byQt);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "bmp").write(canvas.Image()));
    EXPECT_EQ(file.readAll(), byQt);

    CanvasPicture picture;
    ASSERT_TRUE(canvas.CopyPicture(picture));
    ASSERT_EQ(picture.Width, size.width());
    ASSERT_EQ(picture.Height, size.height());
    ASSERT_EQ(picture.Pixels.size(), static_cast<std::size_t>(size.width() * size.height()));
    const QImage& image = canvas.Image();
    for (int y = 0; y < size.height(); y += 7)
      for (int x = 0; x < size.width(); x += 5)
        ASSERT_EQ(picture.Pixels[static_cast<std::size_t>(y * size.width() + x)] & 0xFFFFFF, image.pixel(x, y) & 0xFFFFFF);
  }
}

TEST_F(CanvasFile, AFileThatCannotBeWrittenIsReportedAsFailure) {
  EXPECT_FALSE(canvas.SaveCanvasBmp((folder / "no such folder" / "x.bmp").string()));
  EXPECT_FALSE(fs::exists(folder / "no such folder"));
  // Drawing goes on after the failure.
  canvas.PlotPoint(1, 1, kBlack);
  EXPECT_TRUE(Is(10, 90, kBlack));
}

}  // namespace
