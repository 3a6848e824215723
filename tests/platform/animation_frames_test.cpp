// SPDX-License-Identifier: GPL-3.0-or-later
// The 36 frames of the turning dome, worked out ahead by the frame helpers, against the
// plain way that draws one frame after another on the drawing's thread alone (every
// occurrence of each triangle filled, in table order): the same pixels frame by frame,
// also when a tint or the view changes while the frames are drawn.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "output/dome_files.h"
#include "platform/qt_canvas.h"
#include "render/dome.h"
#include "render/dome_test_state.h"
#include "render/dual_dome.h"
#include "render/view.h"
#include "support/fake_window.h"

namespace {

// Each frame's picture as the canvas holds it when it is handed over, nothing written.
class FrameImages final : public DomeOutput {
 public:
  explicit FrameImages(QtCanvas& canvas) : canvas_(canvas) {}
  std::vector<QImage> Frames;
  std::vector<int> Degrees;
  bool SceneWanted() const override { return false; }
  void AddScenePolygon(const ScenePoint*, int, bool) override {}
  void CloseScene() override {}
  void SavePicture(Canvas&) override {}
  void SaveFrame(Canvas&, DomeShape, int degrees) override {
    Frames.push_back(canvas_.Image().copy());
    Degrees.push_back(degrees);
  }

 private:
  QtCanvas& canvas_;
};

struct FramesCase {
  const char* Name;
  int N, A, B;
  bool Grey;
};

class AnimationFrames : public ::testing::TestWithParam<FramesCase> {
 protected:
  DomeState st;
  FakeWindow win;
  QtCanvas canvas;

  void Build(const FramesCase& c) {
    canvas.resize(633, 481);
    st.GifMode = 1;
    BuildDome(st, win, c.N, c.A, c.B, true, canvas.PixelWidth(), canvas.PixelHeight());
    // A unit axis of the turn, as the presets give one.
    st.AxisX = 0.6f;
    st.AxisY = 0;
    st.AxisZ = 0.8f;
    canvas.SetWorldWindow(st.WorldLeft, st.WorldTop, st.WorldRight, st.WorldBottom);
    canvas.SetPenColour(MakeRgb(0, 0, 0));
    canvas.ClearCanvas();
    if (c.Grey) st.Drawing.Faces = FaceTint::Grey;
  }

  // The frames of step 6 (or of the dual, from the corner tables of a pass of step 6's
  // routine), quick or plain; hook runs at every letting-through of events.
  std::vector<QImage> Frames(int step, bool plain, const std::function<void()>& hook = nullptr) {
    FrameImages out(canvas);
    DomeDrawOptions options;
    options.FillEveryOccurrence = plain;
    SelectStep(st, step);
    if (step == 7) DrawDome(st, canvas, win, out, PassKind::WireFrame);
    win.LetEventsRunCount = 0;
    win.OnLetEventsRun = hook;
    if (step == 6) DrawDomeFrames(st, canvas, win, out, options);
    else DrawDualFrames(st, canvas, win, out, options);
    win.OnLetEventsRun = nullptr;
    EXPECT_EQ(out.Degrees.size(), 36u);
    if (!out.Degrees.empty()) {
      EXPECT_EQ(out.Degrees.front(), 1);
      EXPECT_EQ(out.Degrees.back(), 71);
    }
    return out.Frames;
  }

  static void ExpectSameFrames(const std::vector<QImage>& quick, const std::vector<QImage>& plain) {
    ASSERT_EQ(quick.size(), plain.size());
    for (std::size_t k = 0; k < quick.size(); ++k) {
      SCOPED_TRACE("frame " + std::to_string(k));
      EXPECT_TRUE(quick[k] == plain[k]);
    }
  }
};

TEST_P(AnimationFrames, EveryFrameAsDrawnOneAfterAnother) {
  Build(GetParam());
  for (int step : {6, 7}) {
    SCOPED_TRACE("step " + std::to_string(step));
    const std::vector<QImage> quick = Frames(step, false);
    const std::vector<QImage> plain = Frames(step, true);
    ExpectSameFrames(quick, plain);
    // The dome turns: two frames differ, and neither is blank.
    ASSERT_EQ(quick.size(), 36u);
    EXPECT_FALSE(quick[0] == quick[20]);
    const PixelPoint centre = WorldToPixel(st, 0, 0);
    EXPECT_NE(quick[20].pixel(centre.X, centre.Y), qRgb(255, 255, 255));
  }
}

INSTANTIATE_TEST_SUITE_P(Domes, AnimationFrames,
                         ::testing::Values(FramesCase{"tetra_5_2", 3, 5, 2, false}, FramesCase{"octa_9_0", 4, 9, 0, true},
                                           FramesCase{"icosa_7_4", 5, 7, 4, false},
                                           FramesCase{"icosa_16_0", 5, 16, 0, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

class AnimationFramesChanged : public AnimationFrames {};

// The tint chosen between two faces of the second frame holds from the next face on: the
// frames after it are shaded in grey although they were worked out ahead in colour.
TEST_F(AnimationFramesChanged, ATintChosenDuringTheFramesHoldsFromTheNextFace) {
  Build({"icosa_12_0", 5, 12, 0, false});
  const int faces = st.PolyFaceCount;
  auto hook = [&] {
    if (win.LetEventsRunCount == faces + 7) st.Drawing.Faces = FaceTint::Grey;
  };
  const std::vector<QImage> colourFrames = Frames(6, false);
  st.Drawing.Faces = FaceTint::Colour;
  const std::vector<QImage> quick = Frames(6, false, hook);
  st.Drawing.Faces = FaceTint::Colour;
  const std::vector<QImage> plain = Frames(6, true, hook);
  ExpectSameFrames(quick, plain);
  ASSERT_EQ(quick.size(), 36u);
  EXPECT_TRUE(quick[0] == colourFrames[0]);
  EXPECT_FALSE(quick[1] == colourFrames[1]);
  // A later frame is grey throughout: red, green and blue alike.
  const PixelPoint centre = WorldToPixel(st, 0, 0);
  const QRgb c = quick[30].pixel(centre.X, centre.Y);
  EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) << std::hex << c;
  EXPECT_NE(c, qRgb(255, 255, 255));
}

// The axis of the turn changed between two faces of the fifth frame (as the record may
// change while events run): the frames worked out ahead from the old axis are drawn
// again from the new one, from the next frame on.
TEST_F(AnimationFramesChanged, AViewChangedDuringTheFramesHoldsFromTheNextFrame) {
  Build({"octa_10_2", 4, 10, 2, false});
  const int faces = st.PolyFaceCount;
  const float x = st.AxisX, y = st.AxisY, z = st.AxisZ;
  auto hook = [&] {
    if (win.LetEventsRunCount == 4 * faces + 3) {
      st.AxisX = y;
      st.AxisY = z;
      st.AxisZ = x;
    }
  };
  const std::vector<QImage> before = Frames(6, false);
  const std::vector<QImage> quick = Frames(6, false, hook);
  st.AxisX = x, st.AxisY = y, st.AxisZ = z;
  const std::vector<QImage> plain = Frames(6, true, hook);
  st.AxisX = x, st.AxisY = y, st.AxisZ = z;
  ExpectSameFrames(quick, plain);
  ASSERT_EQ(quick.size(), 36u);
  EXPECT_TRUE(quick[4] == before[4]);
  EXPECT_FALSE(quick[5] == before[5]);
}

}  // namespace
