// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/shading.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/fake_window.h"

namespace {

// Pins the lights, the face shades and the hue, luminance and saturation conversions to fixed
// numbers. The fixture sets π as a 32-bit float before ComputeLights, since the lights are worked
// out from it, and starts each test in colour. UseColour changes the tint in the shared DomeState
// and Colour reads a shade from that same state, so a change shows at the next call. The
// conversion tests need no state.
class Shading : public ::testing::Test {
 protected:
  void SetUp() override {
    st.PiValue = static_cast<float>(std::acos(-1.0));
    ComputeLights(st);
    UseColour(true);
  }
  void UseColour(bool colour) {
    st.Drawing.Faces = colour ? FaceTint::Colour : FaceTint::Grey;
  }
  Rgb Colour(double x, double y, double z) const { return ComputeFaceColour(st, x, y, z); }

  DomeState st;
  FakeWindow win;
};

// Each channel is its own expectation, so one wrong channel does not hide the others. Failures are
// reported from in here, so callers looping over rows add a trace.
void ExpectRgb(Rgb c, int r, int g, int b) {
  EXPECT_EQ(RedOf(c), r);
  EXPECT_EQ(GreenOf(c), g);
  EXPECT_EQ(BlueOf(c), b);
}

TEST_F(Shading, TheFourLights) {
  struct Row {
    const FixedTable<float, 3>* Light;
    double X, Y, Z;
  };
  const Row rows[] = {{&st.Light1, 0.457, 0.703, 0.545},
                      {&st.Light2, -0.966, 0.0, -0.259},
                      {&st.Light3, 0.652, 0.630, -0.423},
                      {&st.Light4, 0.839, 0.0, 0.545}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_NEAR((*rows[i].Light)(1), rows[i].X, 0.0005);
    EXPECT_NEAR((*rows[i].Light)(2), rows[i].Y, 0.0005);
    EXPECT_NEAR((*rows[i].Light)(3), rows[i].Z, 0.0005);
  }
  // The 32-bit π leaves Light2 a tiny depth, and Light4 none.
  EXPECT_NE(st.Light2(2), 0.0f);
  EXPECT_LT(std::fabs(st.Light2(2)), 1e-6);
  EXPECT_EQ(st.Light4(2), 0.0f);
}

TEST(HueLuminanceSaturation, FromRgb) {
  struct Row {
    double R, G, B;
    int H, L, S;
  };
  // Hue goes round a circle of 240: red 0, yellow 40, green 80, blue 160. Black and white have no
  // hue and take 239. Pure red has luminance (255 + 0) / 2 · 16 / 17 = 120.
  const Row rows[] = {{0, 0, 0, 239, 0, 0},         {255, 255, 255, 239, 240, 0}, {255, 0, 0, 0, 120, 240},
                      {0, 255, 0, 80, 120, 240},    {0, 0, 255, 160, 120, 240},   {255, 255, 0, 40, 120, 240}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.R << ", " << r.G << ", " << r.B);
    const auto hls = RgbToHls(r.R, r.G, r.B);
    EXPECT_EQ(hls[0], r.H);
    EXPECT_EQ(hls[1], r.L);
    EXPECT_EQ(hls[2], r.S);
  }
}

TEST(HueLuminanceSaturation, ToRgb) {
  struct Row {
    int H;
    double L, S, R, G, B;
  };
  // At saturation 0 the hue must drop out: 17 and 200 both give 60 · 255 / 240 = 63.75 in each
  // channel, left unrounded.
  const Row rows[] = {{0, 120, 240, 255, 0, 0},
                      {80, 120, 240, 0, 255, 0},
                      {160, 120, 240, 0, 0, 255},
                      {17, 60, 0, 63.75, 63.75, 63.75},
                      {200, 60, 0, 63.75, 63.75, 63.75},
                      {0, 240, 0, 255, 255, 255}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.H << ", " << r.L << ", " << r.S);
    const auto rgb = HlsToRgb(r.H, r.L, r.S);
    EXPECT_NEAR(rgb[0], r.R, 1e-9);
    EXPECT_NEAR(rgb[1], r.G, 1e-9);
    EXPECT_NEAR(rgb[2], r.B, 1e-9);
  }
}

TEST_F(Shading, ColourModeForTheFourDirections) {
  struct Row {
    double X, Y, Z;
    int R, G, B;
  };
  // The fourth light sets the luminance. (0, 1, 0) is square to it, which gives the middle value
  // 155: (174 + 155) / 2 · 16 / 17 ≈ 155.
  const Row rows[] = {{0, 1, 0, 174, 163, 155}, {1, 0, 0, 224, 203, 201}, {0, 0, 1, 197, 222, 224}, {-1, 0, 0, 28, 18, 216}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.X << ", " << r.Y << ", " << r.Z);
    ExpectRgb(Colour(r.X, r.Y, r.Z), r.R, r.G, r.B);
  }
}

TEST_F(Shading, GreyModeFollowsTheFourthLightOnly) {
  UseColour(false);
  const double x = st.Light4(1), y = st.Light4(2), z = st.Light4(3);
  // The grey is 155 + 84 · curve, the curve being 1 toward the light, 0 square to it and -1 away:
  // 239, 155 and 71.
  ExpectRgb(Colour(x, y, z), 239, 239, 239);
  ExpectRgb(Colour(0, 1, 0), 155, 155, 155);
  ExpectRgb(Colour(-x, -y, -z), 71, 71, 71);
}

TEST_F(Shading, OnlyTheDirectionMatters) {
  for (bool colour : {true, false}) {
    SCOPED_TRACE(colour ? "colour" : "grey");
    UseColour(colour);
    EXPECT_EQ(Colour(0, 2, 0), Colour(0, 1, 0));
    EXPECT_EQ(Colour(-7, 0, 0), Colour(-1, 0, 0));
    // 0.3, 0.6 and 0.9 are not exact in binary, so this pair agrees only once the channels are
    // rounded.
    EXPECT_EQ(Colour(0.3, 0.6, 0.9), Colour(1, 2, 3));
  }
}

TEST_F(Shading, StraightAlongOrAgainstALightDoesNotFail) {
  // d = ±1 exactly or by a rounding hair beyond: the arccosine stays defined. The colours
  // were worked out from the lights' angles and the shading rule apart from this program,
  // in the same 32-bit steps; the same reckoning gives the four colours of
  // ColourModeForTheFourDirections.
  struct Row {
    int Light;
    double Sign;
    int R, G, B;  // colour mode
    int Grey;
  };
  // The grey curve is flat near its ends: light 2 has a cosine of only about -0.95 with light 4,
  // yet already reaches 71.
  const Row rows[] = {{1, 1, 188, 255, 169, 238}, {1, -1, 140, 6, 228, 72},  {2, 1, 47, 0, 234, 71},
                      {2, -1, 220, 214, 205, 239}, {3, 1, 255, 149, 152, 221}, {3, -1, 7, 127, 248, 89},
                      {4, 1, 212, 219, 206, 239},  {4, -1, 92, 19, 215, 71}};
  const FixedTable<float, 3>* lights[] = {&st.Light1, &st.Light2, &st.Light3, &st.Light4};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "light " << r.Light << " times " << r.Sign);
    const FixedTable<float, 3>& light = *lights[r.Light - 1];
    const double x = r.Sign * light(1), y = r.Sign * light(2), z = r.Sign * light(3);
    UseColour(true);
    ExpectRgb(Colour(x, y, z), r.R, r.G, r.B);
    UseColour(false);
    ExpectRgb(Colour(x, y, z), r.Grey, r.Grey, r.Grey);
  }
}

TEST_F(Shading, TheTintMenuIsReadForEveryFace) {
  const Rgb colour = Colour(0, 1, 0);
  UseColour(false);
  // A tint kept from the first call would give 174, 163, 155 again instead of the grey 155.
  EXPECT_NE(Colour(0, 1, 0), colour);
  UseColour(true);
  EXPECT_EQ(Colour(0, 1, 0), colour);
}

}  // namespace
