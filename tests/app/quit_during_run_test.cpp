// SPDX-License-Identifier: GPL-3.0-or-later
// "Quitter !" during a run: the run ends at the next point where it lets events run (or at
// once inside a pause), and nothing is written after the click: no picture, no frame, no
// scene file, no viewer page. A scene file being built is dropped.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "app_fixture.h"
#include "output/scene/scene_file.h"

namespace fs = std::filesystem;

namespace {

class QuitDuringRun : public StartedProgram {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("orbelo-quit-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    win.Folder = folder.string() + "/";
    StartedProgram::SetUp();
  }
  void TearDown() override { fs::remove_all(folder); }

  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }
  int Saves() const {
    return static_cast<int>(std::count_if(canvas.Ops.begin(), canvas.Ops.end(),
                                          [](const CanvasOp& op) { return op.What == CanvasOp::Save; }));
  }

  fs::path folder;
};

struct Setting {
  const char* name;
  const char* step;
  bool scene;  // "sans zone d'ombre" checked
  bool picture;
  bool frames;  // the animation mode
};

const Setting kSettings[] = {
    {"step 6 with its scene file and picture", "mnuE6", true, true, false},
    {"step 7 with its scene file and picture", "mnuE7", true, true, false},
    {"step 6 with its 36 frames", "mnuE6", false, true, true},
    {"step 5", "mnuE5", false, false, false},
};

TEST_F(QuitDuringRun, AtAnyEventPointTheRunEndsThereAndWritesNothingMore) {
  for (const Setting& s : kSettings) {
    SCOPED_TRACE(s.name);
    win.Click(s.step);
    if (s.scene != win.Checked("mnuG3DCouleur")) win.Click("mnuG3DCouleur");
    if (s.picture != win.Checked("mnuBmp")) win.Click("mnuBmp");
    if (s.frames != (st.GifMode == 1)) win.Press("cmdGo", MouseButton::Right);
    win.Type("txta", "3");
    win.Type("txtb", "1");

    // A whole run first, to know how many event points it has.
    win.QuitCalled = false;
    win.LetEventsRunCount = 0;
    win.Click("cmdGo");
    const int points = win.LetEventsRunCount;
    ASSERT_GT(points, 4);
    for (const std::string& name : Files()) fs::remove(folder / name);

    std::set<int> quitAt = {1, 2, 3, 4, 5, 6, points / 3, points / 2, points - 1, points};
    for (int k : quitAt) {
      SCOPED_TRACE("quit at event point " + std::to_string(k));
      for (const std::string& name : Files()) fs::remove(folder / name);
      canvas.Ops.clear();
      win.QuitCalled = false;
      win.Messages.clear();
      win.LetEventsRunCount = 0;
      std::set<std::string> filesAtQuit;
      int savesAtQuit = -1;
      size_t messagesAtQuit = 0;
      win.OnLetEventsRun = [&] {
        if (win.LetEventsRunCount != k) return;
        win.Click("cmdEnd");
        filesAtQuit = Files();
        savesAtQuit = Saves();
        messagesAtQuit = win.Messages.size();
      };
      win.Click("cmdGo");
      win.OnLetEventsRun = nullptr;
      EXPECT_TRUE(win.QuitCalled);
      EXPECT_EQ(win.LetEventsRunCount, k) << "no event point after the quit";
      EXPECT_EQ(Files(), filesAtQuit);
      EXPECT_EQ(Saves(), savesAtQuit);
      EXPECT_FALSE(SceneFileOpen(st));
      EXPECT_FALSE(win.Busy);
      EXPECT_EQ(win.Messages.size(), messagesAtQuit) << "nothing more is said";
    }
    win.QuitCalled = false;
  }
}

TEST_F(QuitDuringRun, ASceneFileBeingBuiltIsDroppedAndTheOldOneStays) {
  win.Click("mnuE6");
  win.Click("mnuG3DCouleur");
  win.Type("txta", "3");
  win.Type("txtb", "1");
  win.Click("cmdGo");
  ASSERT_TRUE(fs::exists(folder / "Dôme_5-3-1.g3d"));
  const auto before = fs::file_size(folder / "Dôme_5-3-1.g3d");
  const std::set<std::string> filesBefore = Files();
  // The shaded pass lets events run once per face of the icosahedron: quit at the 10th.
  win.LetEventsRunCount = 0;
  int seen = 0;
  win.OnLetEventsRun = [&] {
    if (win.Captions.back().find("étape finale n° 6") != std::string::npos && ++seen == 10) win.Click("cmdEnd");
  };
  win.SetValue("csh", 70);  // a redraw with the new view
  win.OnLetEventsRun = nullptr;
  ASSERT_TRUE(win.QuitCalled);
  EXPECT_EQ(Files(), filesBefore) << "no temporary file is left behind";
  EXPECT_EQ(fs::file_size(folder / "Dôme_5-3-1.g3d"), before);
  EXPECT_FALSE(SceneFileOpen(st));
}

TEST_F(QuitDuringRun, APauseLetsTheQuitThroughAndEndsAtOnce) {
  win.Click("mnuE1a7");
  win.Click("mnuP8");
  win.Click("mnuBmp");
  struct Case {
    const char* name;
    int quitAt;  // which slice of the pauses brings the click
  };
  // A pause of 8 s is some 150 slices of 0.05 s; the six pauses some 900.
  const Case cases[] = {{"first slice of the first pause", 1}, {"late in the first pause", 140},
                        {"in a middle pause", 330}, {"in the last pause", 860}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    win.QuitCalled = false;
    win.Slept = 0;
    win.LetQuitThroughCount = 0;
    canvas.Ops.clear();
    int eventsAtQuit = -1;
    size_t captionsAtQuit = 0;
    win.OnLetQuitThrough = [&] {
      if (win.LetQuitThroughCount != c.quitAt) return;
      win.Click("cmdEnd");
      eventsAtQuit = win.LetEventsRunCount;
      captionsAtQuit = win.Captions.size();
    };
    win.Click("cmdGo");
    win.OnLetQuitThrough = nullptr;
    ASSERT_TRUE(win.QuitCalled);
    EXPECT_EQ(win.LetQuitThroughCount, c.quitAt) << "the pause ends at the click";
    EXPECT_EQ(win.LetEventsRunCount, eventsAtQuit);
    EXPECT_EQ(win.Captions.size(), captionsAtQuit) << "no further step is shown";
    EXPECT_EQ(Saves(), 0);
    // Each slice of a pause sleeps 0.05 s: the run slept up to the click, not the 48 s of its six pauses.
    EXPECT_LE(win.Slept, 0.05 * c.quitAt + 1e-9);
  }
}

}  // namespace
