// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cctype>

#include "core/captions.h"
#include "app/draw_command.h"
#include "app/menus.h"
#include "app_fixture.h"

namespace {

// For a text that is no number; kMessageB is for a number that does not round to 3, 4 or 5. The
// two differ only by « les nombres », so a mix-up shows only when the whole text is compared.
const std::string kMessageA =
    "Désolé ! \r\rLes seules valeurs de N qui ont un sens sont les nombres 5, 4 ou 3 (cas respectifs de "
    "l'icosaèdre, de l'octaèdre et du tétraèdre réguliers comme polyèdres générateurs des dômes "
    "géodésiques) !";
const std::string kMessageB =
    "Désolé ! \r\rLes seules valeurs de N qui ont un sens sont 5, 4 ou 3 (cas respectifs de l'icosaèdre, "
    "de l'octaèdre et du tétraèdre réguliers comme polyèdres générateurs des dômes géodésiques) !";

// True for an empty record as well; a single operation of another kind makes it false.
bool OnlyClearsAndRefreshes(const FakeCanvas& canvas) {
  for (const auto& op : canvas.Ops) {
    if (op.What != CanvasOp::Clear && op.What != CanvasOp::Refresh) return false;
  }
  return true;
}

using DrawCommandTest = StartedProgram;

// Expected faces, edges and vertices of the polyhedron with N triangles round each vertex: E0 = 3
// F0 / 2 and V0 = 3 F0 / N, so 20 faces with N = 5 give 30 and 12.
struct CountsCase {
  const char* Text;
  int N, F0, E0, V0;
};

class DrawCommandCounts : public StartedProgram, public ::testing::WithParamInterface<CountsCase> {};

TEST_P(DrawCommandCounts, SizesThePolyhedronTablesForN) {
  const CountsCase& c = GetParam();
  // The change rule of txtN would refuse a text such as 3.5 and put 5 in its place, so the text is
  // placed with the rule detached.
  PlaceText("txtN", c.Text);
  DrawCommand(st, win, canvas);

  EXPECT_TRUE(win.Messages.empty());
  EXPECT_EQ(st.FacesPerVertex, c.N);
  EXPECT_EQ(st.PolyFaceCount, c.F0);
  EXPECT_EQ(st.PolyEdgeCount, c.E0);
  EXPECT_EQ(st.PolyVertexCount, c.V0);
  EXPECT_EQ(c.V0 - c.E0 + c.F0, 2) << "Euler";
  EXPECT_EQ(st.FaceVertices.Size(), c.F0);
  EXPECT_EQ(st.FaceVerticesSorted.Size(), c.F0);
  EXPECT_EQ(st.AdjacencyTriplets.Size(), c.F0);
  EXPECT_EQ(st.EdgeList.Size(), c.E0);
  EXPECT_EQ(st.VertexNeighbours.Size(), c.E0);
  EXPECT_EQ(st.BaseVertices.Rows(), 3);
  EXPECT_EQ(st.BaseVertices.Cols(), c.V0);
  EXPECT_EQ(st.ViewVertices.Cols(), c.V0);
  // N rows by V0 columns give as many places as the faces have corners: 5 × 12 = 3 × 20 = 60.
  EXPECT_EQ(st.VertexFaces.Rows(), c.N);
  EXPECT_EQ(st.VertexFaces.Cols(), c.V0);
  EXPECT_EQ(st.NgonVertices.Rows(), 5);
  EXPECT_EQ(st.NgonVertices.Cols(), 3 * c.F0);
  // The world window is the one of the start-up.
  EXPECT_FLOAT_EQ(canvas.Left, st.WorldLeft);
  EXPECT_FLOAT_EQ(canvas.Top, 2.2f);
  EXPECT_FLOAT_EQ(canvas.Right, st.WorldRight);
  EXPECT_FLOAT_EQ(canvas.Bottom, -2.2f);
  EXPECT_FALSE(win.Visible("lstDensité"));
  EXPECT_TRUE(win.Visible("pct1"));
}

// 4.5 is the telling half: it goes down to 4, where rounding halves up would give 5. The comma in
// 4,4 is read as a decimal sign.
INSTANTIATE_TEST_SUITE_P(Polyhedra, DrawCommandCounts,
                         ::testing::Values(CountsCase{"3", 3, 4, 6, 4}, CountsCase{"4", 4, 8, 12, 6},
                                           CountsCase{"5", 5, 20, 30, 12},
                                           // nearest integer, halves to the even one
                                           CountsCase{"3.5", 4, 8, 12, 6}, CountsCase{"4.5", 4, 8, 12, 6},
                                           CountsCase{"4,4", 4, 8, 12, 6}),
                         [](const auto& info) {
                           // Test names take letters, digits and underscores only, so 3.5 becomes
                           // Text3_5; texts that differ only in point or comma would clash.
                           std::string name = std::string("Text") + info.param.Text;
                           for (char& ch : name) if (ch == '.' || ch == ',') ch = '_';
                           return name;
                         });

struct RefusedCase {
  const char* Text;
  bool IsNumber;
};

class DrawCommandRefused : public StartedProgram, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(DrawCommandRefused, ToldThenFiveAndNothingDrawn) {
  const RefusedCase& c = GetParam();
  PlaceText("txtN", "4");
  DrawCommand(st, win, canvas);  // tables of the octahedron
  // Moves the bar off its preset, so that the 55 below proves that the presets ran.
  win.SetValue("csh", 0);
  win.Messages.clear();
  canvas.Reset();

  PlaceText("txtN", c.Text);
  DrawCommand(st, win, canvas);

  ASSERT_EQ(win.Messages.size(), 1u) << "one message, the change rule of txtN then accepts \"5\"";
  EXPECT_EQ(win.Messages[0], c.IsNumber ? kMessageB : kMessageA);
  EXPECT_EQ(win.Text("txtN"), "5");
  EXPECT_EQ(st.FacesPerVertex, 5);
  EXPECT_EQ(win.Value("csh"), 55) << "the presets for 5 come with the reset";
  EXPECT_TRUE(OnlyClearsAndRefreshes(canvas)) << "the canvas stays blank";
  EXPECT_EQ(st.PolyFaceCount, 8) << "the tables keep their previous contents";
  EXPECT_EQ(st.FaceVertices.Size(), 8);
}

// 5.6 rounds to 6 and 2.5 to the even 2, so both are refused as numbers. A value too large or too
// small for a double still counts as a number, but not with further text after it.
INSTANTIATE_TEST_SUITE_P(Texts, DrawCommandRefused,
                         ::testing::Values(RefusedCase{"abc", false}, RefusedCase{"", false},
                                           RefusedCase{"7", true}, RefusedCase{"5.6", true},
                                           RefusedCase{"2.5", true}, RefusedCase{"-4", true},
                                           RefusedCase{"1e9", true}, RefusedCase{"1e999", true},
                                           RefusedCase{"-1e999", true}, RefusedCase{"1e-999", true},
                                           RefusedCase{"1e999 5", false}),
                         [](const auto& info) {
                           std::string name = std::string("Text") + info.param.Text;
                           for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST_F(DrawCommandTest, RunPauseIsThePauseLengthOnlyInTheAllStepsMode) {
  st.PauseSeconds = 3;
  st.AllSteps = 1;
  PlaceText("txtN", "abc");  // the pause is set before N is checked; no drawing needed
  DrawCommand(st, win, canvas);
  EXPECT_EQ(st.RunPause, 3);

  st.AllSteps = 0;
  // The refused run before put 5 in the box; abc again stops this run before it draws.
  // PauseSeconds is still 3, so the 0 comes from AllSteps.
  PlaceText("txtN", "abc");
  DrawCommand(st, win, canvas);
  EXPECT_EQ(st.RunPause, 0);
}

TEST_F(DrawCommandTest, ShowsTheProgramCaptionWhileTheAnimationModeStays) {
  win.Press("cmdGo", MouseButton::Right);
  ASSERT_EQ(win.Caption(), kGifCaption);
  win.Captions.clear();

  DrawCommand(st, win, canvas);

  ASSERT_FALSE(win.Captions.empty());
  // Only the first caption set during the run is tested; later ones are left open.
  EXPECT_EQ(win.Captions.front(), kMainCaption);
  EXPECT_EQ(st.GifMode, 1);
}

TEST_F(DrawCommandTest, LeavesTheSelectionAndTheOptionsAlone) {
  SelectStep(st, win, 3);
  st.PauseSeconds = 5;
  win.Press("cmdGo", MouseButton::Right);
  DrawCommand(st, win, canvas);
  // Steps count from 1, so step 3 is the entry at index 2.
  EXPECT_EQ(st.StepOn, (FixedTable<std::int16_t, 7>{{0, 0, 1, 0, 0, 0, 0}}));
  EXPECT_EQ(st.AllSteps, 0);
  EXPECT_EQ(st.PauseSeconds, 5);
  EXPECT_EQ(st.GifMode, 1);
}

}  // namespace
