// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of steps 6 and 7 on the real canvas against a plain scanline fill of the
// distinct polygons each picture receives, written apart from the canvas: pixel for pixel
// the same, so that the plain fill is a fair yardstick of what the pictures cost.

#include <gtest/gtest.h>

#include <QImage>
#include <string>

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

}  // namespace
