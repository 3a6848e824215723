// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "app_fixture.h"

namespace {

// Exercises StartUp against a fake window and canvas: the state it fills in, the drawing area it
// computes, how it reports a failure, and how it deals with files left by an interrupted run. In
// each test a state, a window and a canvas are bound together by a Form1Rules, the window's Folder
// is set where it matters, and then StartUp runs and the checks read those same objects. The
// folder tests work on real directories under the system's temporary folder. Some call
// ReadyProgramFolder first and hand its result to StartUp, which may use it only if it was made
// for the window's own folder.
constexpr const char* kAllItems[] = {
    "mnuE1", "mnuE2", "mnuE3", "mnuE4", "mnuE5", "mnuE6", "mnuE7", "mnuColor", "mnuGris", "mnuNoir",
    "mnuBlanc", "mnuBmp", "mnuG3DCouleur", "mnuG3DOmbre", "mnuE1a7", "mnuP1", "mnuP2", "mnuP3", "mnuP5",
    "mnuP8", "mnuDens", "mnuCaract", "mnuFormu", "mnuPrincipes", "mnuUtilisation", "mnuAPropos"};

TEST(StartUp, LeavesTheRecordAndTheWindowReadyAndDrawsNothing) {
  DomeState st;
  FakeWindow win;
  FakeCanvas canvas;
  canvas.Pen = MakeRgb(255, 0, 0);  // start-up must make it black
  Form1Rules rules(st, win, canvas);
  win.Folder = "/opt/orbelo/";

  // ASSERT rather than EXPECT: after a failed start, the checks below would only add noise.
  ASSERT_TRUE(StartUp(st, win, canvas));

  EXPECT_EQ(st.AppDir, "/opt/orbelo/");
  EXPECT_FLOAT_EQ(st.Phi, 1.618034f);
  EXPECT_FLOAT_EQ(st.PiValue, 3.1415927f);
  EXPECT_EQ(st.FacesPerVertex, 5);
  // The two values are held both as numbers and as text, so a change to either start value has to
  // reach both places.
  EXPECT_EQ(win.Value("csh"), 55);
  EXPECT_EQ(win.Value("csv"), -35);
  EXPECT_EQ(win.Text("txth"), "55");
  EXPECT_EQ(win.Text("txtv"), "-35");
  EXPECT_FALSE(win.Enabled("csh"));
  EXPECT_FALSE(win.Enabled("csv"));
  // The sixth of the seven entries is on, which agrees with mnuE6 being the ticked step item
  // below.
  EXPECT_EQ(st.StepOn, (FixedTable<std::int16_t, 7>{{0, 0, 0, 0, 0, 1, 0}}));
  EXPECT_EQ(st.AllSteps, 0);
  EXPECT_EQ(st.PauseSeconds, 1);
  EXPECT_EQ(st.RunPause, 0);
  EXPECT_EQ(st.GifMode, 0);
  EXPECT_EQ(st.ViewerHintShown, 0);
  EXPECT_EQ(st.DomeShown, 0);
  EXPECT_EQ(st.MaxA, 33);
  // The three components form a unit vector within the tolerance: 0.151² + 0.701² + 0.697² ≈
  // 1.000.
  EXPECT_NEAR(st.AxisX, -0.151, 5e-4);
  EXPECT_NEAR(st.AxisY, 0.701, 5e-4);
  EXPECT_NEAR(st.AxisZ, 0.697, 5e-4);

  // The whole list is walked, not just the four ticked items, so that a tick in the wrong place
  // fails too. SCOPED_TRACE names the item in the failure.
  for (const char* item : kAllItems) {
    SCOPED_TRACE(item);
    const std::string name = item;
    const bool designChecked = name == "mnuE6" || name == "mnuColor" || name == "mnuNoir" || name == "mnuP1";
    EXPECT_EQ(win.Checked(item), designChecked);
  }

  EXPECT_EQ(canvas.Pen, MakeRgb(0, 0, 0));
  // Setting the pen is recorded as an operation as well, so the list need not be empty; it may
  // hold nothing but pen changes.
  for (const auto& op : canvas.Ops) EXPECT_EQ(op.What, CanvasOp::Pen) << "start-up draws nothing";
  EXPECT_TRUE(win.Messages.empty());
  EXPECT_FALSE(win.Visible("lstDensité"));
  EXPECT_FALSE(win.Visible("lstS"));
  EXPECT_FALSE(win.QuitCalled);

  // The six neighbours turn once around the point.
  const int steps[6][2] = {{0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}};
  // NeighbourSteps counts from 1 and the local array from 0, hence k - 1. Entries three apart are
  // opposite: k = 1 gives (0, -1) and k = 4 gives (0, 1).
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(st.NeighbourSteps(1, k), steps[k - 1][0]);
    EXPECT_EQ(st.NeighbourSteps(2, k), steps[k - 1][1]);
  }
  EXPECT_EQ(st.PolyFaceCount, 0);
  EXPECT_EQ(st.FaceVertices.Size(), 0);
}

// One canvas and the world bounds expected for it. With a world top of 2.2, HalfWidth is 2.2 ×
// Aspect, Left is -1.3 × HalfWidth and Right is 0.7 × HalfWidth. For 4:3 that makes about 2.9333,
// -3.8133 and 2.0533.
struct WorldCase {
  // Becomes the suffix of the test's name, so it must be unique and use only characters GoogleTest
  // accepts there.
  const char* Name;
  int Width, Height;
  double Aspect;
  double HalfWidth, Left, Right;
};

class StartUpWorld : public ::testing::TestWithParam<WorldCase> {};

TEST_P(StartUpWorld, ShiftsTheOriginRightOfTheCentreWithTheSameScaleOnBothAxes) {
  const WorldCase& c = GetParam();
  DomeState st;
  FakeWindow win;
  FakeCanvas canvas;
  canvas.Width = c.Width;
  canvas.Height = c.Height;
  canvas.Aspect = c.Aspect;
  Form1Rules rules(st, win, canvas);
  ASSERT_TRUE(StartUp(st, win, canvas));

  EXPECT_EQ(st.CanvasWidth, c.Width);
  EXPECT_EQ(st.CanvasHeight, c.Height);
  EXPECT_FLOAT_EQ(st.WorldTop, 2.2f);
  EXPECT_FLOAT_EQ(st.WorldBottom, -2.2f);
  EXPECT_FLOAT_EQ(st.OriginShift, 0.3f);
  EXPECT_NEAR(st.HalfWidth, c.HalfWidth, 5e-4);
  EXPECT_FLOAT_EQ(st.NegHalfWidth, -st.HalfWidth);
  EXPECT_NEAR(st.WorldLeft, c.Left, 5e-4);
  EXPECT_NEAR(st.WorldRight, c.Right, 5e-4);
  // The window keeps its width; the origin lies at 65 % of it from the left.
  EXPECT_NEAR(st.WorldRight - st.WorldLeft, 2 * st.HalfWidth, 1e-5);
  // The share follows from the shift of 0.3: 1.3 half-widths lie left of the origin out of 2 in
  // all, and 1.3 / 2 = 0.65.
  EXPECT_NEAR(-st.WorldLeft / (st.WorldRight - st.WorldLeft), 0.65, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Canvases, StartUpWorld,
    ::testing::Values(WorldCase{"Designed", 633, 481, 9492.0 / 7212.0, 2.8955, -3.7642, 2.0269},
                      WorldCase{"FourByThree", 640, 480, 4.0 / 3.0, 2.2 * 4 / 3, -2.2 * 4 / 3 * 1.3, 2.2 * 4 / 3 * 0.7}),
    [](const auto& info) { return std::string(info.param.Name); });

// Makes StartUp fail from inside, as soon as it asks for the canvas width.
class ThrowingCanvas : public FakeCanvas {
 public:
  int PixelWidth() const override { throw std::runtime_error("no canvas"); }
};

TEST(StartUp, AnUnexpectedFailureIsToldAndEndsTheProgram) {
  DomeState st;
  FakeWindow win;
  ThrowingCanvas canvas;
  Form1Rules rules(st, win, canvas);

  // The exception must be turned into a false result within StartUp; if it escaped, the test would
  // fail here.
  EXPECT_FALSE(StartUp(st, win, canvas));
  ASSERT_EQ(win.Messages.size(), 1u);
  EXPECT_EQ(win.Messages[0], "Désolé! \rErreur imprévue !");
  EXPECT_TRUE(win.QuitCalled);
}

}  // namespace

namespace {

// A write cut short between the write and the rename leaves its temporary file, and a page
// rewrite cut short its new page; the next start removes such leftovers of the program's
// own naming and nothing else: names of the user's that look alike stay.
TEST(StartUp, RemovesTheTemporaryFilesOfAWriteCutShort) {
  namespace fs = std::filesystem;
  std::random_device seed;
  const fs::path dir = fs::temp_directory_path() / ("orbelo-startup-" + std::to_string(seed()));
  fs::create_directories(dir);
  // Goes through char8_t so that the accented names are read as UTF-8 whatever the platform's
  // narrow encoding is.
  const auto file = [&](const std::string& name) { return dir / fs::path(std::u8string(name.begin(), name.end())); };
  // The first five names are leftovers and the other six must survive. A temporary name carries
  // eight characters after "~orbelo-", as in "k3x9q0ab"; "court" has five, so that file stays.
  for (const char* name : {".Dôme_5_3_1.~orbelo-k3x9q0ab.g3d", ".Dôme_5_3_1.~orbelo-00000000.bmp",
                           ".GéoWik003.~orbelo-zzzzzzzz.bmp", "Orbelo_new.htm", "Orbelo_vioc.htm", "Dôme_5_3_1.g3d",
                           "Orbelo.bin", "Lettre partielle.txt", "mon.partiel.stl", "Dôme_5_3_1.partiel.g3d",
                           ".Dôme.~orbelo-court.g3d"})
    std::ofstream(file(name)) << "x";

  DomeState st;
  FakeWindow win;
  FakeCanvas canvas;
  Form1Rules rules(st, win, canvas);
  win.Folder = dir.string() + "/";
  ASSERT_TRUE(StartUp(st, win, canvas));

  for (const char* gone : {".Dôme_5_3_1.~orbelo-k3x9q0ab.g3d", ".Dôme_5_3_1.~orbelo-00000000.bmp",
                           ".GéoWik003.~orbelo-zzzzzzzz.bmp", "Orbelo_new.htm", "Orbelo_vioc.htm"})
    EXPECT_FALSE(fs::exists(file(gone))) << gone;
  for (const char* kept : {"Dôme_5_3_1.g3d", "Orbelo.bin", "Lettre partielle.txt", "mon.partiel.stl",
                           "Dôme_5_3_1.partiel.g3d", ".Dôme.~orbelo-court.g3d"})
    EXPECT_TRUE(fs::exists(file(kept))) << kept;
  // The cleaning is silent: the user gets no message about it.
  EXPECT_TRUE(win.Messages.empty());
  fs::remove_all(dir);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// A folder of its own under the temporary folder, removed at the end.
class LeftoverFolder {
 public:
  LeftoverFolder() {
    std::random_device seed;
    dir_ = fs::temp_directory_path() / ("orbelo-readied-" + std::to_string(seed()));
    fs::create_directories(dir_);
    for (const char* name : {".Dôme_5_3_1.~orbelo-k3x9q0ab.g3d", "Orbelo_new.htm", "Orbelo_vioc.htm", "Dôme_5_3_1.g3d"})
      std::ofstream(File(name)) << "x";
  }
  ~LeftoverFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the whole test run.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Ends with '/', the form in which ReadiedFolder and the window's Folder are compared.
  std::string Name() const { return dir_.string() + "/"; }
  fs::path File(const std::string& name) const { return dir_ / fs::path(std::u8string(name.begin(), name.end())); }
  // The leftovers of a run cut short are gone and the user's file is kept.
  void ExpectCleaned() const {
    for (const char* gone : {".Dôme_5_3_1.~orbelo-k3x9q0ab.g3d", "Orbelo_new.htm", "Orbelo_vioc.htm"})
      EXPECT_FALSE(fs::exists(File(gone))) << gone;
    EXPECT_TRUE(fs::exists(File("Dôme_5_3_1.g3d")));
  }
  // Only the user's file and the three leftovers: no probe file left behind.
  std::size_t Count() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {})); }

 private:
  fs::path dir_;
};

TEST(ReadiedFolder, AFolderThatTakesFilesIsProbedAndCleanedAheadAndStartUpTrustsIt) {
  LeftoverFolder program;
  const std::string name = program.Name();
  // Named without its last '/', as a caller may.
  const ReadiedFolder readied = ReadyProgramFolder(name.substr(0, name.size() - 1));
  // The missing '/' has been added, so the result matches the window's Folder set below.
  EXPECT_EQ(readied.Folder, name);
  EXPECT_TRUE(readied.TakesFiles);
  EXPECT_TRUE(readied.LeftoversRemoved);
  program.ExpectCleaned();
  // Four files were created and three removed; a forgotten probe file would make this 2.
  EXPECT_EQ(program.Count(), 1u);

  DomeState st;
  FakeWindow win;
  FakeCanvas canvas;
  Form1Rules rules(st, win, canvas);
  win.Folder = name;
  win.UserFolder = "/nonexistent/orbelo-user/";
  ASSERT_TRUE(StartUp(st, win, canvas, &readied));
  EXPECT_EQ(st.AppDir, name);
  EXPECT_EQ(st.UserFilesDir, "") << "the program's folder takes the files";
  EXPECT_EQ(program.Count(), 1u);
  EXPECT_TRUE(win.Messages.empty());
}

TEST(ReadiedFolder, WhenTheProgramsFolderTakesNoFilesTheUsersFolderIsStillCleaned) {
  LeftoverFolder user;
  const ReadiedFolder readied = ReadyProgramFolder("/nonexistent/orbelo-program");
  // The '/' is added even when the folder cannot be used, so StartUp can still recognise the
  // result as its own folder's.
  EXPECT_EQ(readied.Folder, "/nonexistent/orbelo-program/");
  EXPECT_FALSE(readied.TakesFiles);
  EXPECT_FALSE(readied.LeftoversRemoved);

  DomeState st;
  FakeWindow win;
  FakeCanvas canvas;
  Form1Rules rules(st, win, canvas);
  win.Folder = "/nonexistent/orbelo-program/";
  win.UserFolder = user.Name();
  // The readied result says that the program's folder takes no files, so StartUp has to turn to
  // the user's folder and clean that one, which nobody has readied.
  ASSERT_TRUE(StartUp(st, win, canvas, &readied));
  EXPECT_EQ(st.UserFilesDir, user.Name());
  user.ExpectCleaned();
}

// Work readied for another folder (or none at all: no thread could be had) is not the
// program folder's: StartUp probes and cleans that one itself.
struct ElsewhereCase {
  const char* Name;
  bool Other;  // readied for another folder, else nothing readied
};

class ReadiedElsewhere : public ::testing::TestWithParam<ElsewhereCase> {};

TEST_P(ReadiedElsewhere, StartUpProbesAndCleansTheProgramsFolderItself) {
  LeftoverFolder program;
  ReadiedFolder readied;
  // TakesFiles is false on purpose: if StartUp used this result despite the different folder, it
  // would turn away from the program's folder and leave the leftovers there.
  if (GetParam().Other) readied = ReadiedFolder{"/nonexistent/elsewhere/", false, false};

  DomeState st;
  FakeWindow win;
  FakeCanvas canvas;
  Form1Rules rules(st, win, canvas);
  win.Folder = program.Name();
  win.UserFolder = "/nonexistent/orbelo-user/";
  // The pointer is non-null even when nothing was readied, so StartUp has to judge by the contents
  // and not by the pointer alone.
  ASSERT_TRUE(StartUp(st, win, canvas, &readied));
  EXPECT_EQ(st.UserFilesDir, "") << "probed itself, the program's folder takes the files";
  program.ExpectCleaned();
  EXPECT_EQ(program.Count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Readied, ReadiedElsewhere,
                         ::testing::Values(ElsewhereCase{"ForAnotherFolder", true}, ElsewhereCase{"Nothing", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
