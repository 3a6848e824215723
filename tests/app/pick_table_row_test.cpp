// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/dome_state.h"
#include "app/form1_rules.h"
#include "app/startup.h"
#include "support/fake_canvas.h"
#include "support/fake_window.h"

namespace {

const std::string kList = "lstDensité";

// The main window after start-up, with its rules: the tests act as the user does.
class PickTableRowTest : public ::testing::Test {
 protected:
  DomeState st;
  FakeWindow win;
  FakeCanvas canvas;
  std::unique_ptr<Form1Rules> rules;

  void SetUp() override {
    const auto folder = std::filesystem::temp_directory_path() / "orbelo-pick-table-row";
    std::filesystem::create_directories(folder);
    win.Folder = folder.string() + "/";
    rules = std::make_unique<Form1Rules>(st, win, canvas);
    ASSERT_TRUE(StartUp(st, win, canvas));
    // Texts that no picked row carries, so that any copy shows.
    win.Type("txtN", "4");
    win.Type("txta", "5");
    win.Type("txtb", "2");
    win.SetValue("csh", 10);
    win.SetValue("csv", 10);
    canvas.Reset();
  }
  void TearDown() override { rules.reset(); }

  int RowOf(const std::string& text) {
    const auto& rows = win.Lists[kList];
    auto it = std::find(rows.begin(), rows.end(), text);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
  }
  void ExpectNothingHappened() {
    EXPECT_EQ(win.Text("txtN"), "4");
    EXPECT_EQ(win.Text("txta"), "5");
    EXPECT_EQ(win.Text("txtb"), "2");
    EXPECT_EQ(win.Value("csh"), 10);
    EXPECT_EQ(win.Value("csv"), 10);
    EXPECT_EQ(st.DomeShown, 0);
    EXPECT_TRUE(canvas.Ops.empty());
    EXPECT_TRUE(win.Messages.empty());
    EXPECT_TRUE(win.Visible(kList));
    EXPECT_FALSE(win.Visible("pct1"));
  }
  // The Draw command has run with these N, a and b, and the canvas is back.
  void ExpectDrawn(int n, int a, int b, int t) {
    EXPECT_EQ(st.FacesPerVertex, n);
    EXPECT_EQ(st.LatticeA, a);
    EXPECT_EQ(st.LatticeB, b);
    EXPECT_EQ(st.Density, t);
    EXPECT_EQ(st.DomeShown, 1);
    EXPECT_GT(canvas.Count(CanvasOp::Polygon), 0);
    EXPECT_FALSE(win.Visible(kList));
    EXPECT_TRUE(win.Visible("pct1"));
  }
};

TEST_F(PickTableRowTest, DensityListHeaderRowsAndNoSelectionDoNothing) {
  win.Click("mnuDens");
  for (int row : {-1, 0, 4, 5, 6}) {
    SCOPED_TRACE(row);
    win.Pick(kList, row);
    ExpectNothingHappened();
  }
}

TEST_F(PickTableRowTest, CharacteristicsHeaderAndEmptyRowsDoNothing) {
  win.Click("mnuCaract");
  // 6 is the column header, 7 and 11 empty rows, 1435 the empty row at the end.
  for (int row : {-1, 0, 3, 6, 7, 11, 1435}) {
    SCOPED_TRACE(row);
    win.Pick(kList, row);
    ExpectNothingHappened();
  }
}

TEST_F(PickTableRowTest, WithoutATableMarkAPickDoesNothing) {
  win.Click("mnuDens");
  win.SetChecked("mnuDens", false);
  win.Pick(kList, RowOf("    [ 3; 1] =>   13"));
  ExpectNothingHappened();
}

TEST_F(PickTableRowTest, DensityRowCopiesAAndBAndDrawsWithTheCurrentN) {
  win.Click("mnuDens");
  const int row = RowOf("    [ 3; 1] =>   13");
  ASSERT_GT(row, 6);
  win.Pick(kList, row);
  EXPECT_EQ(win.Text("txtN"), "4");
  EXPECT_EQ(win.Text("txta"), "3");
  EXPECT_EQ(win.Text("txtb"), "1");
  EXPECT_TRUE(win.Messages.empty());
  ExpectDrawn(4, 3, 1, 13);
  // The view is the user's, not a preset.
  EXPECT_EQ(win.Value("csh"), 10);
  // The mark stays: the next pick is again a pick in the density list.
  EXPECT_TRUE(win.Checked("mnuDens"));
}

TEST_F(PickTableRowTest, DensityRowsWithTwoDigitsAndZero) {
  const struct {
    const char* Row;
    const char* A;
    const char* B;
  } cases[] = {{"    [33; 0] => 1089", "33", "0"}, {"    [22;16] => 1092", "22", "16"}, {"    [ 1; 0] =>    1", "1", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Row);
    win.Click("mnuDens");
    const int row = RowOf(c.Row);
    ASSERT_GT(row, 6);
    win.Pick(kList, row);
    EXPECT_EQ(win.Text("txta"), c.A);
    EXPECT_EQ(win.Text("txtb"), c.B);
    EXPECT_TRUE(win.Messages.empty());
  }
}

TEST_F(PickTableRowTest, CharacteristicsRowSetsNAAndBAppliesThePresetsAndDraws) {
  win.Type("txtN", "5");
  win.SetValue("csh", 10);
  win.SetValue("csv", 10);
  win.Click("mnuCaract");
  const int row = RowOf("4 32  2  1092      8736 13104  4370");
  ASSERT_GT(row, 7);
  win.Pick(kList, row);
  EXPECT_EQ(win.Text("txtN"), "4");
  EXPECT_EQ(win.Text("txta"), "32");
  EXPECT_EQ(win.Text("txtb"), "2");
  EXPECT_TRUE(win.Messages.empty());
  // The octahedron's view presets.
  EXPECT_EQ(win.Value("csh"), -113);
  EXPECT_EQ(win.Value("csv"), -20);
  EXPECT_NEAR(st.AxisX, 0.367, 0.001);
  EXPECT_NEAR(st.AxisY, 0.865, 0.001);
  EXPECT_NEAR(st.AxisZ, 0.342, 0.001);
  ExpectDrawn(4, 32, 2, 1092);
  EXPECT_EQ(st.PolyFaceCount, 8);
  EXPECT_TRUE(win.Checked("mnuCaract"));
}

TEST_F(PickTableRowTest, CharacteristicsRowAppliesThePresetsAlsoForTheSameN) {
  // txtN already shows 4, so its own rule does not run; the pick applies the presets itself.
  win.Click("mnuCaract");
  const int row = RowOf("4  3  1    13       104   156    54");
  ASSERT_GT(row, 7);
  win.Pick(kList, row);
  EXPECT_EQ(win.Value("csh"), -113);
  EXPECT_EQ(win.Value("csv"), -20);
  EXPECT_EQ(win.Text("txta"), "3");
  EXPECT_EQ(win.Text("txtb"), "1");
  ExpectDrawn(4, 3, 1, 13);
}

TEST_F(PickTableRowTest, AScrollBarMoveAfterATableRedrawsTheLastDome) {
  win.Type("txtN", "5");
  win.Click("mnuDens");
  win.Pick(kList, RowOf("    [ 3; 1] =>   13"));
  ExpectDrawn(5, 3, 1, 13);
  EXPECT_EQ(st.ModelPointCount, 9);
  const int triangles = st.LatticeTriangles.Size();

  win.Click("mnuCaract");
  EXPECT_EQ(st.DomeShown, 1);
  canvas.Reset();
  win.SetValue("csh", 60);

  // The dome of (3, 1) again, on the hidden canvas, with its own lattice.
  EXPECT_GT(canvas.Count(CanvasOp::Polygon), 0);
  EXPECT_EQ(st.LatticeA, 3);
  EXPECT_EQ(st.LatticeB, 1);
  EXPECT_EQ(st.Density, 13);
  EXPECT_EQ(st.ModelPointCount, 9);
  EXPECT_EQ(st.LatticeTriangles.Size(), triangles);
  EXPECT_TRUE(win.Visible(kList));
  EXPECT_FALSE(win.Visible("pct1"));
}

}  // namespace
