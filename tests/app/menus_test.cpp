// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "core/captions.h"
#include "app/draw_command.h"
#include "app/menus.h"
#include "app_fixture.h"
#include "output/scene/scene_file.h"

namespace {

// Clicks menu items, presses buttons and edits boxes through win, then checks where the effect
// lands: the marks and texts in win, the settings in st, and the drawing operations recorded in
// canvas.Ops. GoogleTest builds a fresh fixture for each test, so marks and settings carry over
// between clicks within a test but not from one test to the next. The array is in step order, so
// step k is at index k - 1.
constexpr const char* kStepItems[] = {"mnuE1", "mnuE2", "mnuE3", "mnuE4", "mnuE5", "mnuE6", "mnuE7"};

using Menus = StartedProgram;

TEST_F(Menus, EachStepItemSelectsItsStepAlone) {
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE(k);
    // Starting from all seven steps on and a nonzero RunPause means the single-step click has to
    // clear the other six and reset the pause itself.
    win.Click("mnuE1a7");
    st.RunPause = 2;

    win.Click(kStepItems[k - 1]);

    for (int i = 1; i <= 7; ++i) {
      EXPECT_EQ(st.StepOn(i), i == k ? 1 : 0) << "StepOn(" << i << ")";
      EXPECT_EQ(win.Checked(kStepItems[i - 1]), i == k) << kStepItems[i - 1];
    }
    EXPECT_FALSE(win.Checked("mnuE1a7"));
    EXPECT_EQ(st.AllSteps, 0);
    EXPECT_EQ(st.RunPause, 0);
  }
}

TEST_F(Menus, AllStepsSelectsTheSevenAndKeepsTheRunPause) {
  st.RunPause = 0;
  win.Click("mnuE1a7");
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(st.StepOn(i), 1);
    // The single items stay unmarked although their steps are on: the marks show which item was
    // chosen, not which steps will run.
    EXPECT_FALSE(win.Checked(kStepItems[i - 1]));
  }
  EXPECT_TRUE(win.Checked("mnuE1a7"));
  EXPECT_EQ(st.AllSteps, 1);
  EXPECT_EQ(st.RunPause, 0) << "the next Draw command brings the pauses";
}

TEST_F(Menus, PauseItemsAreExclusive) {
  const struct {
    const char* Item;
    int Seconds;
  } items[] = {{"mnuP1", 1}, {"mnuP2", 2}, {"mnuP3", 3}, {"mnuP5", 5}, {"mnuP8", 8}};
  for (const auto& chosen : items) {
    SCOPED_TRACE(chosen.Item);
    win.Click(chosen.Item);
    EXPECT_EQ(st.PauseSeconds, chosen.Seconds);
    // This compares pointers, not letters, which works because both sides come from the same array
    // and its literals differ. With "mnuP5" chosen, only that row compares equal.
    for (const auto& other : items) EXPECT_EQ(win.Checked(other.Item), other.Item == chosen.Item) << other.Item;
  }
}

TEST_F(Menus, FaceTintsAreExclusive) {
  win.Click("mnuGris");
  EXPECT_TRUE(win.Checked("mnuGris"));
  EXPECT_FALSE(win.Checked("mnuColor"));
  win.Click("mnuColor");
  EXPECT_TRUE(win.Checked("mnuColor"));
  EXPECT_FALSE(win.Checked("mnuGris"));
}

TEST_F(Menus, EdgeTintsSetThePenColour) {
  win.Click("mnuBlanc");
  EXPECT_EQ(canvas.Pen, MakeRgb(255, 255, 255));
  EXPECT_TRUE(win.Checked("mnuBlanc"));
  EXPECT_FALSE(win.Checked("mnuNoir"));
  win.Click("mnuNoir");
  EXPECT_EQ(canvas.Pen, MakeRgb(0, 0, 0));
  EXPECT_TRUE(win.Checked("mnuNoir"));
  EXPECT_FALSE(win.Checked("mnuBlanc"));
}

TEST_F(Menus, PictureOptionToggles) {
  win.Click("mnuBmp");
  EXPECT_TRUE(win.Checked("mnuBmp"));
  win.Click("mnuBmp");
  EXPECT_FALSE(win.Checked("mnuBmp"));
}

TEST_F(Menus, SceneOptionsExcludeEachOtherAndUncheckingKeepsTheTrailer) {
  // A text that neither option produces, so the first click must replace it.
  st.SceneTrailer = "before";
  win.Click("mnuG3DCouleur");
  EXPECT_TRUE(win.Checked("mnuG3DCouleur"));
  EXPECT_EQ(st.SceneTrailer, SceneTrailerText(false));

  win.Click("mnuG3DOmbre");
  EXPECT_TRUE(win.Checked("mnuG3DOmbre"));
  EXPECT_FALSE(win.Checked("mnuG3DCouleur"));
  EXPECT_EQ(st.SceneTrailer, SceneTrailerText(true));

  // A second click on the marked item leaves both options off while the trailer keeps its last
  // text, so the trailer alone cannot tell whether an option is on.
  win.Click("mnuG3DOmbre");
  EXPECT_FALSE(win.Checked("mnuG3DOmbre"));
  EXPECT_FALSE(win.Checked("mnuG3DCouleur"));
  EXPECT_EQ(st.SceneTrailer, SceneTrailerText(true));

  win.Click("mnuG3DCouleur");
  win.Click("mnuG3DCouleur");
  EXPECT_FALSE(win.Checked("mnuG3DCouleur"));
  EXPECT_EQ(st.SceneTrailer, SceneTrailerText(false));
}

TEST_F(Menus, TheOptionMenusDrawNothing) {
  for (const char* item : {"mnuE1", "mnuE1a7", "mnuP8", "mnuGris", "mnuBlanc", "mnuBmp", "mnuG3DOmbre"}) win.Click(item);
  // Pen operations are allowed because "mnuBlanc" sets the pen colour; anything else would be
  // drawing.
  for (const auto& op : canvas.Ops) EXPECT_EQ(op.What, CanvasOp::Pen);
}

TEST_F(Menus, RightButtonOnDrawTogglesTheAnimationModeAndItsCaption) {
  win.Press("cmdGo", MouseButton::Right);
  EXPECT_EQ(st.GifMode, 1);
  EXPECT_EQ(win.Caption(), kGifCaption);
  win.Press("cmdGo", MouseButton::Right);
  EXPECT_EQ(st.GifMode, 0);
  EXPECT_EQ(win.Caption(), kMainCaption);
  EXPECT_TRUE(canvas.Ops.empty());

  win.Press("cmdGo", MouseButton::Left);
  win.Press("cmdGo", MouseButton::Middle);
  win.Press("cmdEnd", MouseButton::Right);
  EXPECT_EQ(st.GifMode, 0);
  EXPECT_EQ(win.Caption(), kMainCaption);
}

TEST_F(Menus, DisplayBoxesAlwaysShowTheirScrollBar) {
  win.Type("txth", "99");
  // The typed 99 is replaced by the bar's value, 55; the empty text below likewise gives way to
  // -35.
  EXPECT_EQ(win.Text("txth"), "55");
  EXPECT_EQ(win.Value("csh"), 55);
  win.Type("txtv", "");
  EXPECT_EQ(win.Text("txtv"), "-35");
  EXPECT_EQ(win.Value("csv"), -35);
}

TEST_F(Menus, AScrollBarChangeShowsTheNewValueInItsBox) {
  // The bars are disabled until a first drawing, so the test enables this one itself.
  win.SetEnabled("csh", true);
  win.SetValue("csh", win.Value("csh") + 5);  // a click on the track
  EXPECT_EQ(win.Text("txth"), "60");
  win.SetValue("csv", 90);
  EXPECT_EQ(win.Text("txtv"), "90");
  EXPECT_TRUE(canvas.Ops.empty()) << "no picture stands yet";
}

TEST_F(Menus, WithAPictureStandingAScrollBarMoveDrawsTheSelectedStepAgain) {
  DrawCommand(st, win, canvas);
  ASSERT_EQ(st.DomeShown, 1);
  ASSERT_TRUE(win.Enabled("csh"));
  win.Click("mnuE1");  // chosen after the drawing of step 6
  // Emptying both records leaves only what the scroll move causes.
  canvas.Reset();
  win.Captions.clear();

  win.SetValue("csh", win.Value("csh") + 5);

  EXPECT_EQ(win.Text("txth"), "60");
  EXPECT_GT(canvas.Count(CanvasOp::Clear), 0);
  EXPECT_GT(canvas.Count(CanvasOp::Line), 0);
  // The caption of step 1 shows that the redraw uses the step selected at the time of the move,
  // not the step 6 drawn before.
  EXPECT_NE(std::find(win.Captions.begin(), win.Captions.end(),
                      "Etude et visualisation des dômes géodésiques : étape préparatoire n° 1"),
            win.Captions.end());
}

TEST_F(Menus, QuitEndsTheProgram) {
  win.Click("cmdEnd");
  EXPECT_TRUE(win.QuitCalled);
  EXPECT_TRUE(win.Messages.empty());
}

}  // namespace
