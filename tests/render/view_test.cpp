// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/fake_window.h"

namespace {

// A few points that are not on any axis, as the turns see any polyhedron.
constexpr float kPoints[][3] = {{1.0f, 0.5f, -0.25f}, {-0.7f, 1.2f, 0.9f}, {0.3f, -1.1f, 1.6f}, {0.0f, 0.0f, 1.902f}};
// SetUp reads exactly this many rows of kPoints, so a point added there is left out of the tests
// until this count grows with it.
constexpr int kCount = 4;

class ViewTurns : public ::testing::Test {
 protected:
  // The fixture fills a bare DomeState by hand with just what the turns need. Vertices and
  // coordinate rows both count from 1, hence the two subtractions: row 3 of vertex 1 comes from
  // kPoints[0][2], which is -0.25.
  void SetUp() override {
    st.PiValue = static_cast<float>(std::acos(-1.0));
    st.PolyVertexCount = kCount;
    st.BaseVertices.Resize(3, kCount);
    st.ViewVertices.Resize(3, kCount);
    for (int i = 1; i <= kCount; ++i) {
      for (int r = 1; r <= 3; ++r) st.BaseVertices(r, i) = kPoints[i - 1][r - 1];
    }
  }
  // The tilt goes first and the spin turns its result about the vertical; the other order would
  // let the spin change the heights. Angles are read back from the window, so they are what the
  // bars hold after clamping. No event receiver is attached, so moving a bar turns nothing by
  // itself.
  void Turn(int csh, int csv) {
    win.SetValue("csh", csh);
    win.SetValue("csv", csv);
    ApplyTilt(st, win.Value("csv"));
    ApplySpin(st, win.Value("csh"));
  }
  float Base(int r, int i) const { return st.BaseVertices(r, i); }
  float View(int r, int i) const { return st.ViewVertices(r, i); }

  DomeState st;
  FakeWindow win;
};

TEST_F(ViewTurns, NoTurnLeavesTheVerticesExactlyAsBuilt) {
  Turn(0, 0);
  // Compared with EXPECT_EQ, not a tolerance: at zero angles even a rounding in the last bit
  // fails.
  for (int i = 1; i <= kCount; ++i) {
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(View(r, i), Base(r, i)) << "row " << r << " vertex " << i;
  }
}

TEST_F(ViewTurns, QuarterTiltsSwapXAndZ) {
  struct Case {
    int Csv;
    double XFromZ, ZFromX;  // x' = XFromZ·Z, z' = ZFromX·X
  };
  // For vertex 1, (1, 0.5, -0.25), a tilt of 90 gives (0.25, 0.5, 1) and one of -90 gives (-0.25,
  // 0.5, -1).
  for (const Case c : {Case{90, -1, 1}, Case{-90, 1, -1}}) {
    SCOPED_TRACE(c.Csv);
    Turn(0, c.Csv);
    for (int i = 1; i <= kCount; ++i) {
      EXPECT_NEAR(View(1, i), c.XFromZ * Base(3, i), 1e-6);
      EXPECT_EQ(View(2, i), Base(2, i));
      EXPECT_NEAR(View(3, i), c.ZFromX * Base(1, i), 1e-6);
    }
  }
}

TEST_F(ViewTurns, HalfSpinEitherWayNegatesXAndY) {
  Turn(180, -20);
  // A copy is kept because the next Turn overwrites the view vertices in st.
  DomeState plus = st;
  Turn(-180, -20);
  for (int i = 1; i <= kCount; ++i) {
    for (int r = 1; r <= 3; ++r) EXPECT_NEAR(View(r, i), plus.ViewVertices(r, i), 1e-6);
  }
  Turn(0, -20);
  for (int i = 1; i <= kCount; ++i) {
    EXPECT_NEAR(plus.ViewVertices(1, i), -View(1, i), 1e-6);
    EXPECT_NEAR(plus.ViewVertices(2, i), -View(2, i), 1e-6);
  }
}

TEST_F(ViewTurns, SpinKeepsEveryHeightAndTurnsNeverAccumulate) {
  Turn(10, -35);
  DomeState first = st;
  Turn(70, -35);
  for (int i = 1; i <= kCount; ++i) EXPECT_EQ(View(3, i), first.ViewVertices(3, i));
  // If turns added up, the spin would now stand at 10 + 70 + 10 = 90 degrees; the same bits as the
  // first time show that each Turn starts again from the base vertices.
  Turn(10, -35);
  for (int i = 1; i <= kCount; ++i) {
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(View(r, i), first.ViewVertices(r, i));
  }
}

TEST_F(ViewTurns, PositiveSpinTurnsXTowardTheViewer) {
  st.BaseVertices(1, 1) = 1;
  st.BaseVertices(2, 1) = 0;
  st.BaseVertices(3, 1) = 0;
  Turn(90, 0);
  EXPECT_NEAR(View(1, 1), 0, 1e-6);
  EXPECT_NEAR(View(2, 1), 1, 1e-6);
}

class AxisTurn : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three numbers have length n of about 1.902, so they are divided by it to give the unit
    // axis, roughly (-0.151, 0.701, 0.697).
    const double x = -0.287, y = 1.334, z = 1.325, n = std::sqrt(x * x + y * y + z * z);
    st.AxisX = static_cast<float>(x / n);
    st.AxisY = static_cast<float>(y / n);
    st.AxisZ = static_cast<float>(z / n);
  }
  DomeState st;
};

TEST_F(AxisTurn, ZeroAngleAndPointsOnTheAxisStayPut) {
  const auto same = TurnAboutAxis(st, 0.4, -1.3, 0.8, 0.0);
  EXPECT_EQ(same[0], 0.4);
  EXPECT_EQ(same[1], -1.3);
  EXPECT_EQ(same[2], 0.8);
  for (double angle : {0.3, 1.7, -2.9}) {
    SCOPED_TRACE(angle);
    // The axis is a unit vector only to 32-bit precision.
    const double k = 1.9;
    const auto on = TurnAboutAxis(st, k * st.AxisX, k * st.AxisY, k * st.AxisZ, angle);
    EXPECT_NEAR(on[0], k * st.AxisX, 1e-6);
    EXPECT_NEAR(on[1], k * st.AxisY, 1e-6);
    EXPECT_NEAR(on[2], k * st.AxisZ, 1e-6);
  }
}

TEST_F(AxisTurn, ThereAndBackAgain) {
  DomeState exact;  // an axis of exactly unit length: double precision all through
  // Only Y is set, so the unit length rests on the other two components starting at zero.
  exact.AxisY = 1;
  struct Case {
    const DomeState* Axis;
    double Tolerance;
  };
  for (const Case c : {Case{&exact, 1e-12}, Case{&st, 1e-6}}) {
    for (double angle : {0.01745, 1.0, 3.0}) {
      SCOPED_TRACE(testing::Message() << angle << " within " << c.Tolerance);
      const auto there = TurnAboutAxis(*c.Axis, 0.4, -1.3, 0.8, angle);
      const auto back = TurnAboutAxis(*c.Axis, there[0], there[1], there[2], -angle);
      EXPECT_NEAR(back[0], 0.4, c.Tolerance);
      EXPECT_NEAR(back[1], -1.3, c.Tolerance);
      EXPECT_NEAR(back[2], 0.8, c.Tolerance);
      // A turn keeps the distance from the centre.
      EXPECT_NEAR(std::hypot(there[0], there[1], there[2]), std::hypot(0.4, -1.3, 0.8), c.Tolerance);
    }
  }
}

TEST(AxisTurnSense, RightHandedAboutTheVertical) {
  DomeState st;
  st.AxisZ = 1;
  const auto p = TurnAboutAxis(st, 1, 0, 0, std::acos(-1.0) / 2);
  // A quarter turn about +Z takes +X to +Y; the opposite sense would give -1 here. The tolerance
  // leaves room for the cosine of a rounded right angle.
  EXPECT_NEAR(p[0], 0, 1e-15);
  EXPECT_NEAR(p[1], 1, 1e-15);
  EXPECT_NEAR(p[2], 0, 1e-15);
}

}  // namespace
