// SPDX-License-Identifier: GPL-3.0-or-later
// The step sequencer: what a run shows and leaves, its pauses, and the requests that
// arrive while it lets events run.

#include "app/run_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app_fixture.h"
#include "output/scene/scene_file.h"

namespace fs = std::filesystem;

namespace {

const std::string kStepCaption = "Etude et visualisation des dômes géodésiques : étape préparatoire n° ";

int CountOf(const std::vector<std::string>& texts, const std::string& text) {
  return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

// A started program in a folder of its own, so that the files of one test are its own.
class Sequencer : public StartedProgram {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("orbelo-run-steps-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    win.Folder = folder.string() + "/";
    StartedProgram::SetUp();
  }
  void TearDown() override { fs::remove_all(folder); }

  void Draw(const std::string& stepItem, int a = 3, int b = 1) {
    win.Click(stepItem);
    win.Type("txta", std::to_string(a));
    win.Type("txtb", std::to_string(b));
    win.Click("cmdGo");
  }
  bool Exists(const std::string& name) const { return fs::exists(folder / name); }
  std::vector<std::string> LinesOf(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(text, line)) lines.push_back(line);
    return lines;
  }

  fs::path folder;
};

TEST_F(Sequencer, EachTurnShowsItsValueBesideItsBar) {
  win.SetValue("csh", -113);
  win.SetValue("csv", -20);
  Draw("mnuE1");
  EXPECT_EQ(win.Text("txth"), "-113");
  EXPECT_EQ(win.Text("txtv"), "-20");
}

TEST_F(Sequencer, EachSingleStepShowsItsCaptionWithoutPause) {
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    win.Captions.clear();
    win.Slept = 0;
    Draw("mnuE" + std::to_string(k));
    EXPECT_EQ(CountOf(win.Captions, kStepCaption + std::to_string(k)), 1);
    EXPECT_EQ(win.Caption(), kStepCaption + std::to_string(k));
    EXPECT_EQ(win.Slept, 0);
    EXPECT_TRUE(win.Messages.empty());
  }
}

TEST_F(Sequencer, BusyPointerDuringTheRunNormalAfterAndBarsEnabled) {
  EXPECT_FALSE(win.Enabled("csh"));
  EXPECT_FALSE(win.Enabled("csv"));
  int busyChecks = 0, busySeen = 0;
  win.OnLetEventsRun = [&] {
    ++busyChecks;
    busySeen += win.Busy;
  };
  Draw("mnuE4");
  ASSERT_GT(busyChecks, 0);
  EXPECT_EQ(busySeen, busyChecks);
  EXPECT_FALSE(win.Busy);
  EXPECT_TRUE(win.Enabled("csh"));
  EXPECT_TRUE(win.Enabled("csv"));
  EXPECT_EQ(st.DomeShown, 1);
  EXPECT_EQ(win.Text("txth"), std::to_string(win.Value("csh")));
  EXPECT_EQ(win.Text("txtv"), std::to_string(win.Value("csv")));
  EXPECT_FALSE(win.Visible("lstS"));
  ASSERT_FALSE(win.Focus.empty());
  EXPECT_EQ(win.Focus.front(), "txta");
}

TEST_F(Sequencer, TheModelFaceIsChosenOnlyForStepsTwoAndThree) {
  struct Case {
    const char* Item;
    bool Chosen;
  };
  for (const Case c : {Case{"mnuE1", false}, Case{"mnuE2", true}, Case{"mnuE3", true}, Case{"mnuE4", false},
                       Case{"mnuE5", false}, Case{"mnuE6", false}}) {
    SCOPED_TRACE(c.Item);
    st.ModelFace = 99;
    Draw(c.Item, 2, 0);
    if (c.Chosen) {
      EXPECT_GE(st.ModelFace, 1);
      EXPECT_LE(st.ModelFace, st.PolyFaceCount);
    } else {
      EXPECT_EQ(st.ModelFace, 0);
    }
  }
}

TEST_F(Sequencer, OnlyStepOneRunsNoDomeRoutine) {
  Draw("mnuE1");
  EXPECT_EQ(canvas.Count(CanvasOp::Polygon) > 0, true);  // the grey faces of step 1
  for (const auto& c : win.Captions) EXPECT_EQ(c.find("étape finale"), std::string::npos) << c;
}

TEST_F(Sequencer, AScrollChangeRedrawsTheSelectedStepButNotAfterAChangeOfN) {
  Draw("mnuE4");
  canvas.Reset();
  win.Captions.clear();
  win.SetValue("csh", win.Value("csh") + 10);
  EXPECT_EQ(CountOf(win.Captions, kStepCaption + "4"), 1);
  EXPECT_GT(canvas.Count(CanvasOp::Line), 0);
  EXPECT_EQ(canvas.Ops.front().What, CanvasOp::Clear);

  win.Type("txtN", "4");
  canvas.Reset();
  win.Captions.clear();
  win.SetValue("csh", win.Value("csh") + 10);
  EXPECT_TRUE(canvas.Ops.empty());
  EXPECT_TRUE(win.Captions.empty());
  EXPECT_EQ(st.DomeShown, 0);
}

// Counts the pauses: a pause is a run of sleeps with no window activity between them.
class PauseCountingWindow : public FakeWindow {
 public:
  std::vector<double> Pauses;  // seconds slept in each
  void SleepSeconds(double seconds) override {
    if (!sleeping_) Pauses.push_back(0);
    sleeping_ = true;
    Pauses.back() += seconds;
    FakeWindow::SleepSeconds(seconds);
  }
  void SetCaption(const std::string& text) override {
    sleeping_ = false;
    FakeWindow::SetCaption(text);
  }
  void RefreshWindow() override {
    sleeping_ = false;
    FakeWindow::RefreshWindow();
  }
  void LetEventsRun() override {
    sleeping_ = false;
    FakeWindow::LetEventsRun();
  }

 private:
  bool sleeping_ = false;
};

TEST(SequencerPauses, AllStepsMakeSixPausesOfTheChosenLength) {
  for (int seconds : {1, 2, 8}) {
    SCOPED_TRACE(seconds);
    DomeState st;
    PauseCountingWindow win;
    win.ClockTick = 0;  // only the sleeps move the clock: the pauses add up exactly
    FakeCanvas canvas;
    ASSERT_TRUE(StartUp(st, win, canvas));
    Form1Rules rules{st, win, canvas};
    win.Click("mnuE1a7");
    win.Click("mnuP" + std::to_string(seconds));
    win.Type("txta", "2");
    win.Type("txtb", "0");
    ASSERT_EQ(st.PauseSeconds, seconds);
    win.Captions.clear();
    win.Click("cmdGo");
    // The seven pictures in their order.
    std::vector<std::string> order;
    for (const auto& c : win.Captions) {
      if (c.find(" n° ") != std::string::npos && (order.empty() || order.back() != c)) order.push_back(c);
    }
    const std::string finale = "Etude et visualisation des dômes géodésiques : étape finale n° ";
    const std::vector<std::string> expected = {kStepCaption + "1", kStepCaption + "2", kStepCaption + "3",
                                               kStepCaption + "4", kStepCaption + "5", finale + "6", finale + "7"};
    EXPECT_EQ(order, expected);
    ASSERT_EQ(win.Pauses.size(), 6u);
    for (double p : win.Pauses) {
      // At least the pause, and not a slice more.
      EXPECT_GE(p + 1e-9, seconds);
      EXPECT_LE(p, seconds + 0.06);
    }
  }
}

TEST(SequencerPauses, APauseEndsOnTimeAcrossMidnightAndZeroReturnsAtOnce) {
  // The pause counts on the monotonic clock, which knows no midnight.
  FakeWindow win;
  win.ClockTick = 0;
  win.Now = 86399.5;
  Pause(win, 3);
  EXPECT_GE(win.Slept + 1e-9, 3);
  EXPECT_LE(win.Slept, 3.06);
  win.Slept = 0;
  Pause(win, 0);
  EXPECT_EQ(win.Slept, 0);
  Pause(win, -2);
  EXPECT_EQ(win.Slept, 0);
}

TEST_F(Sequencer, ScrollChangesDuringARunAreCoalescedIntoOneLaterRun) {
  Draw("mnuE4");
  win.Captions.clear();
  int injected = 0;
  win.OnLetEventsRun = [&] {
    if (injected++ > 0) return;
    // Three moves arrive while the run lets events run.
    win.SetValue("csh", 11);
    win.SetValue("csh", 12);
    win.SetValue("csv", -13);
  };
  win.SetValue("csh", 10);
  win.OnLetEventsRun = nullptr;
  // The run started by the first move, then one more for the three moves.
  EXPECT_EQ(CountOf(win.Captions, kStepCaption + "4"), 2);
  EXPECT_EQ(win.Text("txth"), "12");
  EXPECT_EQ(win.Text("txtv"), "-13");
  EXPECT_FALSE(st.Requests.Busy);
  EXPECT_FALSE(st.Requests.StepsRunning);
  EXPECT_FALSE(win.Busy);

  // The later run drew the view of the latest values: the same as a fresh run of them.
  const auto after = st.ViewVertices;
  RunSteps(st, win, canvas);
  for (int v = 1; v <= st.PolyVertexCount; ++v) {
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(st.ViewVertices(r, v), after(r, v));
  }
}

TEST_F(Sequencer, ADrawCommandDuringARunRunsOnceAfterIt) {
  Draw("mnuE3");
  win.Captions.clear();
  bool injected = false;
  win.OnLetEventsRun = [&] {
    if (injected) return;
    injected = true;
    win.Type("txta", "4");
    win.Click("cmdGo");
    win.SetValue("csh", 5);  // a later move does not replace the Draw command
  };
  win.Click("cmdGo");
  win.OnLetEventsRun = nullptr;
  EXPECT_EQ(CountOf(win.Captions, kStepCaption + "3"), 2);
  EXPECT_EQ(st.LatticeA, 4);
  EXPECT_EQ(win.Text("txth"), "5");
}

TEST_F(Sequencer, AMoveDuringTheSceneFileNeverReopensIt) {
  win.Click("mnuG3DCouleur");
  ASSERT_TRUE(win.Checked("mnuG3DCouleur"));
  win.Type("txtN", "3");
  int moves = 0;
  win.OnLetEventsRun = [&] {
    if (SceneFileOpen(st) && moves == 0) {
      ++moves;
      win.SetValue("csh", win.Value("csh") + 1);
    }
  };
  win.Captions.clear();
  Draw("mnuE6", 2, 0);
  win.OnLetEventsRun = nullptr;
  EXPECT_EQ(moves, 1);
  // Two runs drew the dome; the file holds one whole dome: header, 4 faces × 18 triangles, trailer.
  EXPECT_EQ(CountOf(win.Captions, "Etude et visualisation des dômes géodésiques : étape finale n° 6"), 2);
  const auto lines = LinesOf("Dôme_3-2-0.g3d");
  ASSERT_EQ(lines.size(), 74u);
  EXPECT_EQ(lines.front(), "Graphics3D[{EdgeForm[GrayLevel[0]], EdgeForm[AbsoluteThickness[1.]], {\r");
  EXPECT_EQ(lines.back(), SceneTrailerText(false) + "\r");
  EXPECT_FALSE(SceneFileOpen(st));
}

TEST_F(Sequencer, OneFinalStepWritesItsSceneFileAndThePage) {
  win.Click("mnuG3DOmbre");
  Draw("mnuE6", 1, 0);
  EXPECT_TRUE(Exists("Dôme_5-1-0.g3d"));
  EXPECT_EQ(LinesOf("Dôme_5-1-0.g3d").size(), 22u);
  EXPECT_TRUE(Exists("Orbelo.htm"));
}

TEST_F(Sequencer, NoSceneFileWithoutAnItemChecked) {
  Draw("mnuE6", 1, 0);
  EXPECT_FALSE(Exists("Dôme_5-1-0.g3d"));
  EXPECT_FALSE(Exists("Orbelo.htm"));
}

TEST_F(Sequencer, AllStepsWithoutPausesWriteNoSceneFile) {
  // "Etapes 1 à 7" chosen after a drawing, then a scroll move: a run of all steps with
  // RunPause 0 and a scene item checked.
  Draw("mnuE5", 2, 0);
  win.Click("mnuE1a7");
  win.Click("mnuG3DCouleur");
  ASSERT_EQ(st.RunPause, 0);
  ASSERT_EQ(st.AllSteps, 1);
  win.Captions.clear();
  win.SetValue("csh", win.Value("csh") + 3);
  EXPECT_EQ(CountOf(win.Captions, "Etude et visualisation des dômes géodésiques : étape finale n° 7"), 1);
  EXPECT_FALSE(Exists("Dôme_5-2-0_Dual.g3d"));
  EXPECT_FALSE(Exists("Dôme_5-2-0.g3d"));
  EXPECT_FALSE(Exists("Orbelo.htm"));
  EXPECT_FALSE(SceneFileOpen(st));
  EXPECT_EQ(win.Slept, 0);
}

}  // namespace

namespace {

TEST_F(Sequencer, AChangeOfNDuringARunEndsIt) {
  struct Case {
    const char* Step;
    int At;  // which letting of events brings the change
  };
  for (const Case c : {Case{"mnuE6", 1}, Case{"mnuE6", 4}, Case{"mnuE6", 6}, Case{"mnuE7", 5}, Case{"mnuE5", 3}}) {
    SCOPED_TRACE(testing::Message() << c.Step << " at " << c.At);
    win.Type("txtN", "3");
    int calls = 0;
    win.OnLetEventsRun = [&] {
      if (++calls == c.At) win.Type("txtN", "5");
    };
    win.Captions.clear();
    Draw(c.Step, 2, 0);
    win.OnLetEventsRun = nullptr;
    EXPECT_EQ(st.DomeShown, 0);
    EXPECT_FALSE(win.Busy);
    EXPECT_EQ(CountOf(win.Captions, "Etude et visualisation des dômes géodésiques : étape finale n° 7"), 0);
    // The tables stay those of the tetrahedron until the next Draw command.
    EXPECT_EQ(st.PolyVertexCount, 4);
    canvas.Reset();
    win.SetValue("csh", win.Value("csh") + 1);
    EXPECT_TRUE(canvas.Ops.empty());
  }
}

// However late in a run N changes, and whatever step is chosen meanwhile, the files the
// run still writes are named after the polyhedron drawn: no picture or scene file of the
// octahedron's name holds the tetrahedron.
TEST_F(Sequencer, AChangeOfNDuringARunNamesNoFileAfterTheNewN) {
  win.Click("mnuBmp");
  win.Click("mnuG3DCouleur");
  struct Case {
    const char* Step;
    const char* ChosenMeanwhile;  // a step item clicked with the change, or none
  };
  for (const Case c : {Case{"mnuE5", "mnuE6"}, Case{"mnuE5", "mnuE7"}, Case{"mnuE6", nullptr},
                       Case{"mnuE7", nullptr}, Case{"mnuE6", "mnuE7"}}) {
    // How many times the run lets events run, then a change of N at each of them.
    win.Type("txtN", "3");
    int points = 0;
    win.OnLetEventsRun = [&] { ++points; };
    Draw(c.Step, 2, 0);
    ASSERT_GT(points, 3);
    for (int at = 1; at <= points; ++at) {
      SCOPED_TRACE(testing::Message() << c.Step << ", N changed at the letting of events " << at);
      for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
      win.Type("txtN", "3");
      int calls = 0;
      win.OnLetEventsRun = [&] {
        if (++calls != at) return;
        win.Type("txtN", "4");
        if (c.ChosenMeanwhile) win.Click(c.ChosenMeanwhile);
      };
      canvas.Reset();
      Draw(c.Step, 2, 0);
      win.OnLetEventsRun = nullptr;
      for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.rfind("Dôme_4-", 0), std::string::npos) << name;
      }
      for (const auto& op : canvas.Ops) {
        if (op.What == CanvasOp::Save) {
          EXPECT_EQ(op.Text.find("Dôme_4-"), std::string::npos) << op.Text;
        }
      }
      // A scene file left is the tetrahedron's whole: 4 faces × 18 triangles, or its dual
      // of 4 triangles and 4 × 3 hexagons, between header and trailer.
      if (Exists("Dôme_3-2-0.g3d")) {
        EXPECT_EQ(LinesOf("Dôme_3-2-0.g3d").size(), 74u);
      }
      if (Exists("Dôme_3-2-0_Dual.g3d")) {
        EXPECT_EQ(LinesOf("Dôme_3-2-0_Dual.g3d").size(), 18u);
      }
    }
  }
}

}  // namespace
