// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "app/choice_of_n.h"
#include "app_fixture.h"

namespace {

const std::string kNMessage =
    "Les seules valeurs admises sont 5 (icosaèdre), 4 (octaèdre) ou 3 (tétraèdre) ! \rDésolé !";

// A typed text with the N, scroll-bar values and axis it must bring; the axis is given to three
// decimals, hence the tolerance of 5e-4 in the tests.
struct PresetCase {
  const char* Text;
  int N, Spin, Tilt;
  double X, Y, Z;
};

class ChoiceOfN : public StartedProgram, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(ChoiceOfN, TypingAnAcceptedNBringsItsView) {
  const PresetCase& c = GetParam();
  win.SetText("txtN", "3");  // from another N, so that every case is a real change
  win.SetText("txtN", "4");
  // Marks a dome as shown, so that the 0 expected below has to come from the change of N.
  st.DomeShown = 1;
  canvas.Reset();

  win.Type("txtN", c.Text);

  EXPECT_EQ(st.FacesPerVertex, c.N);
  EXPECT_EQ(win.Value("csh"), c.Spin);
  EXPECT_EQ(win.Value("csv"), c.Tilt);
  EXPECT_EQ(win.Text("txth"), std::to_string(c.Spin));
  EXPECT_EQ(win.Text("txtv"), std::to_string(c.Tilt));
  EXPECT_NEAR(st.AxisX, c.X, 5e-4);
  EXPECT_NEAR(st.AxisY, c.Y, 5e-4);
  EXPECT_NEAR(st.AxisZ, c.Z, 5e-4);
  // The rounded figures cannot show that the axis has unit length, so the stored floats are
  // squared in double and held to 1e-6.
  EXPECT_NEAR(double(st.AxisX) * st.AxisX + double(st.AxisY) * st.AxisY + double(st.AxisZ) * st.AxisZ, 1.0, 1e-6);
  EXPECT_EQ(st.DomeShown, 0);
  EXPECT_TRUE(win.Messages.empty());
  EXPECT_TRUE(canvas.Ops.empty()) << "a change of N draws nothing";
}

// 4 has its own test below: the body above leaves the box at 4, so typing it again would be no
// change.
INSTANTIATE_TEST_SUITE_P(Presets, ChoiceOfN,
                         ::testing::Values(PresetCase{"3", 3, 42, -19, 0.159, 0.920, 0.358},
                                           PresetCase{"5", 5, 55, -35, -0.151, 0.701, 0.697}),
                         [](const auto& info) { return std::string("N") + info.param.Text; });

TEST_F(StartedProgram, TypingFourGivesTheOctahedronViewAndTheScrollBarsThenDrawNothing) {
  st.DomeShown = 1;
  win.Type("txtN", "4");
  EXPECT_EQ(st.FacesPerVertex, 4);
  EXPECT_EQ(win.Value("csh"), -113);
  EXPECT_EQ(win.Value("csv"), -20);
  EXPECT_EQ(win.Text("txth"), "-113");
  EXPECT_EQ(win.Text("txtv"), "-20");
  EXPECT_NEAR(st.AxisX, 0.367, 5e-4);
  EXPECT_NEAR(st.AxisY, 0.865, 5e-4);
  EXPECT_NEAR(st.AxisZ, 0.342, 5e-4);
  EXPECT_EQ(st.DomeShown, 0);

  win.SetEnabled("csh", true);
  win.SetValue("csh", -108);
  EXPECT_EQ(win.Text("txth"), "-108");
  EXPECT_TRUE(canvas.Ops.empty()) << "no picture stands, so nothing is redrawn";
}

// The box is compared as text, not as a number: "05", " 5" and "4.0" have accepted values and are
// still refused. Each round starts from 4, so the return to 5 and its view is a real change, and
// putting 5 back must add no second message.
TEST_F(StartedProgram, RefusedTextsAreToldAndGiveWayToFive) {
  for (const char* text : {"", "6", "05", " 5", "abc", "4.0"}) {
    SCOPED_TRACE(std::string("«") + text + "»");
    win.Type("txtN", "4");
    win.Messages.clear();

    win.Type("txtN", text);

    ASSERT_EQ(win.Messages.size(), 1u);
    EXPECT_EQ(win.Messages[0], kNMessage);
    EXPECT_EQ(win.Text("txtN"), "5");
    EXPECT_EQ(st.FacesPerVertex, 5);
    EXPECT_EQ(win.Value("csh"), 55);
    EXPECT_EQ(win.Value("csv"), -35);
    EXPECT_NEAR(st.AxisY, 0.701, 5e-4);
  }
}

TEST_F(StartedProgram, FiveAgainPutsTheScrollBarsBackWhereverTheUserLeftThem) {
  win.SetValue("csh", 10);
  win.SetValue("csv", 80);
  // Empties the box with the rule detached, so without a message; typing 5 then changes the text
  // while N itself is still 5.
  PlaceText("txtN", "");
  win.Type("txtN", "5");
  EXPECT_EQ(win.Value("csh"), 55);
  EXPECT_EQ(win.Value("csv"), -35);
  EXPECT_TRUE(win.Messages.empty());
}

// Calls the presets directly with 7, which has none: the shown dome is given up, while N, the bar
// and the axis stay.
TEST_F(StartedProgram, PresetsForAnyOtherTextKeepTheViewAndTheAxis) {
  win.SetValue("csh", 10);
  const float axisX = st.AxisX;
  st.DomeShown = 1;
  PlaceText("txtN", "7");
  ApplyViewPresets(st, win);
  EXPECT_EQ(st.DomeShown, 0);
  EXPECT_EQ(win.Value("csh"), 10);
  EXPECT_FLOAT_EQ(st.AxisX, axisX);
  EXPECT_FALSE(std::isnan(st.AxisX));
  EXPECT_EQ(st.FacesPerVertex, 5);
}

}  // namespace
