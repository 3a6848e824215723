// The canvas pct1 on its off-screen image: world units, one-pixel drawing in exact
// colours, GDI-like polygons, labels, and the BMP file.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <cmath>
#include <filesystem>
#include <set>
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

TEST_F(CanvasFile, AFileThatCannotBeWrittenIsReportedAsFailure) {
  EXPECT_FALSE(canvas.SaveCanvasBmp((folder / "no such folder" / "x.bmp").string()));
  EXPECT_FALSE(fs::exists(folder / "no such folder"));
  // Drawing goes on after the failure.
  canvas.PlotPoint(1, 1, kBlack);
  EXPECT_TRUE(Is(10, 90, kBlack));
}

}  // namespace
