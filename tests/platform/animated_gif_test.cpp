// SPDX-License-Identifier: GPL-3.0-or-later
// The animated GIF of the animation mode, drawn on the real canvas in a folder of its own
// and read back by giflib's reader and by ImageMagick: 36 frames at the canvas's size,
// looping forever, a turn in 3.6 s, and frames that are the BMP frames within the
// palette's error.

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "core/files.h"
#include "output/pictures/gif_assembly.h"
#include "platform/form1.h"
#include "platform/qt_canvas.h"
#include "support/fake_window.h"

namespace {

// What a palette of 256 colours may cost a picture of the dome: the mean difference per
// channel, of 255, over the whole frame and over the dome's own (not white) pixels.
constexpr double kMeanErrorBound = 4.0;

constexpr int kDelayCentiseconds = 10;  // 36 frames a turn in 3.6 s

std::filesystem::path U8(const std::string& name) { return std::filesystem::path(std::u8string(name.begin(), name.end())); }

struct GifClose {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifReader = std::unique_ptr<GifFileType, GifClose>;

// The whole file read by giflib; null when it is not a complete GIF.
GifReader ReadGif(const std::string& path) {
  int error = 0;
  GifReader gif(DGifOpenFileName(path.c_str(), &error));
  if (!gif || DGifSlurp(gif.get()) != GIF_OK) return nullptr;
  return gif;
}

// Loop count of the NETSCAPE2.0 block ahead of the first frame; -1 when there is none.
int LoopCount(const GifFileType& gif) {
  if (gif.ImageCount < 1) return -1;
  const SavedImage& first = gif.SavedImages[0];
  for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
    const ExtensionBlock& b = first.ExtensionBlocks[i];
    const ExtensionBlock& next = first.ExtensionBlocks[i + 1];
    if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
        std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 && next.Bytes[0] == 1)
      return next.Bytes[1] | (next.Bytes[2] << 8);
  }
  return -1;
}

struct FrameError {
  double Whole = 255, Dome = 255;
};

// Frame k of the GIF against a picture of the same size.
FrameError Compare(const GifFileType& gif, int k, const QImage& picture) {
  FrameError e;
  const SavedImage& image = gif.SavedImages[k];
  const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif.SColorMap;
  if (!map || image.ImageDesc.Width != picture.width() || image.ImageDesc.Height != picture.height()) return e;
  double whole = 0, dome = 0;
  long pixels = 0, domePixels = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb p = picture.pixel(x, y);
      const GifColorType c = map->Colors[image.RasterBits[static_cast<std::size_t>(y) * picture.width() + x]];
      const double d = std::abs(c.Red - qRed(p)) + std::abs(c.Green - qGreen(p)) + std::abs(c.Blue - qBlue(p));
      whole += d;
      ++pixels;
      if (p != qRgb(255, 255, 255)) {
        dome += d;
        ++domePixels;
      }
    }
  }
  e.Whole = whole / (3.0 * pixels);
  e.Dome = domePixels ? dome / (3.0 * domePixels) : 255;
  return e;
}

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

class AnimatedGif : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbelo-gif-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern + "/";
    win.Folder = dir;
    canvas.resize(633, 481);
    ASSERT_TRUE(StartUp(st, win, canvas));
    win.Messages.clear();
  }
  void TearDown() override {
    st.Gif.reset();
    std::error_code ec;
    std::filesystem::remove_all(U8(dir), ec);
  }
  void Draw(const char* step, int n, int a, int b) {
    win.Type("txtN", std::to_string(n));
    win.Type("txta", std::to_string(a));
    win.Type("txtb", std::to_string(b));
    win.Click(step);
    win.Click("cmdGo");
  }
  void AnimationMode() {
    win.Press("cmdGo", MouseButton::Right);
    ASSERT_EQ(st.GifMode, 1);
  }
  // The assembly run to its end, and the window's follow-up with it.
  void Finish() {
    WaitForGif(st);
    while (!win.Repeats.empty()) win.RunRepeats();
  }
  std::vector<std::string> Names(const std::string& ending) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(U8(dir))) {
      const std::u8string n = e.path().filename().u8string();
      std::string name(n.begin(), n.end());
      if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static bool HasTemporary(const std::vector<std::string>& names) {
    for (const std::string& n : names)
      if (IsTemporaryName(n)) return true;
    return false;
  }
  // A whole GIF of the frames at the canvas's size: the 36 of the turn for the icosahedron,
  // and for the others the 36 forward and the 34 between them back.
  void ExpectWholeGif(const std::string& name) {
    GifReader gif = ReadGif(dir + name);
    ASSERT_TRUE(gif) << name;
    EXPECT_EQ(gif->ImageCount, name.rfind("Dôme_5-", 0) == 0 ? 36 : 70) << name;
    EXPECT_EQ(gif->SWidth, 633);
    EXPECT_EQ(gif->SHeight, 481);
  }

  std::string dir;
  DomeState st;
  FakeWindow win;
  QtCanvas canvas;
  Form1Rules rules{st, win, canvas};
};

TEST_F(AnimatedGif, TheTurnOfStepSixOrSevenLoopsForeverAndMatchesItsFrames) {
  struct Case {
    const char* step;
    const char* gif;
    const char* frames;
  } cases[] = {{"mnuE6", "Dôme_5-3-1.gif", "GéoWik"}, {"mnuE7", "Dôme_5-3-1_Dual.gif", "GéoDualWik"}};
  AnimationMode();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gif);
    Draw(c.step, 5, 3, 1);
    Finish();
    EXPECT_TRUE(win.Messages.empty());
    GifReader gif = ReadGif(dir + c.gif);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->ImageCount, 36);
    EXPECT_EQ(gif->SWidth, 633);
    EXPECT_EQ(gif->SHeight, 481);
    EXPECT_EQ(LoopCount(*gif), 0);  // 0: for ever
    for (int k = 0; k < gif->ImageCount; ++k) {
      GraphicsControlBlock control{};
      ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), k, &control), GIF_OK) << k;
      EXPECT_EQ(control.DelayTime, kDelayCentiseconds) << k;
      EXPECT_EQ(gif->SavedImages[k].ImageDesc.Width, 633) << k;
      EXPECT_EQ(gif->SavedImages[k].ImageDesc.Height, 481) << k;
    }
    // Frame 1 is the dome turned by 1°, frame 19 by 37°.
    for (const auto& [k, bmp] : {std::pair{0, "001"}, std::pair{18, "037"}}) {
      SCOPED_TRACE(bmp);
      const QImage picture(QString::fromUtf8((dir + c.frames + bmp + ".bmp").c_str()));
      ASSERT_FALSE(picture.isNull());
      const FrameError e = Compare(*gif, k, picture);
      EXPECT_LT(e.Whole, kMeanErrorBound);
      EXPECT_LT(e.Dome, kMeanErrorBound);
    }
    // The two frames differ: the dome turns.
    EXPECT_NE(std::memcmp(gif->SavedImages[0].RasterBits, gif->SavedImages[18].RasterBits, 633 * 481), 0);
    // The caption tells nothing more once the GIF is written.
    EXPECT_EQ(win.Caption().find("GIF"), std::string::npos) << win.Caption();
  }
}

// A second reader: ImageMagick counts the frames, their size, their delay and the loop.
// The octahedron's dome does not come back onto itself after the frames' 72°: its GIF
// goes through the 36 frames and back through the 34 between, so that it never jumps.
TEST_F(AnimatedGif, ImageMagickReadsThirtySixFramesThatLoopForever) {
  if (std::system("command -v identify > /dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick's identify is not installed";
  AnimationMode();
  Draw("mnuE6", 4, 2, 1);
  Finish();
  const std::string file = "'" + dir + "Dôme_4-2-1.gif'";
  std::string expected;
  for (int k = 0; k < 70; ++k) expected += "633 481 10\n";
  EXPECT_EQ(Output("identify -format '%w %h %T\\n' " + file + " 2>&1"), expected);
  // Its long listing names the repeat count of every frame; 0 is for ever.
  EXPECT_EQ(Output("identify -verbose " + file + " | grep -c 'Iterations: 0$'"), "70\n");
  EXPECT_EQ(Output("identify -verbose " + file + " | grep -c 'Iterations:'"), "70\n");
  // On the way back, GIF frame 37 is the frame of 69°, and the last one that of 3°.
  GifReader gif = ReadGif(dir + "Dôme_4-2-1.gif");
  ASSERT_TRUE(gif);
  for (const auto& [k, bmp] : {std::pair{36, "069"}, std::pair{69, "003"}}) {
    SCOPED_TRACE(bmp);
    const QImage picture(QString::fromUtf8((dir + "GéoWik" + bmp + ".bmp").c_str()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_LT(Compare(*gif, k, picture).Whole, kMeanErrorBound);
  }
}

// From each frame to the next, the last to the first included, the dome turns by one step
// of 2°: the icosahedron's 71° to 1° is 73° − 71°, a fifth of a turn bringing it back.
TEST(GifLoop, NeverJumps) {
  for (int n : {3, 4, 5}) {
    SCOPED_TRACE(n);
    const std::vector<int> loop = LoopOfFrames(n, 36);
    ASSERT_FALSE(loop.empty());
    std::vector<int> seen(36, 0);
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const int from = 1 + 2 * loop[i], to = 1 + 2 * loop[(i + 1) % loop.size()];
      const int step = n == 5 ? ((to - from) % 72 + 72) % 72 : std::abs(to - from);
      EXPECT_EQ(step, 2) << from << "° to " << to << "°";
      seen[loop[i]]++;
    }
    for (int k = 0; k < 36; ++k) EXPECT_GE(seen[k], 1) << "frame " << k << " shown";
  }
}

TEST_F(AnimatedGif, NoGifWhenTheItemIsUncheckedOrOutOfTheAnimationMode) {
  struct Case {
    const char* what;
    bool animation;
    bool checked;
    std::size_t frames;
  } cases[] = {{"unchecked", true, false, 36}, {"normal mode", false, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.animation != (st.GifMode == 1)) win.Press("cmdGo", MouseButton::Right);
    if (c.checked != win.Checked("mnuGif")) win.Click("mnuGif");
    ASSERT_EQ(win.Checked("mnuGif"), c.checked);
    for (const auto& e : std::filesystem::directory_iterator(U8(dir))) std::filesystem::remove(e.path());
    Draw("mnuE6", 5, 2, 0);
    Finish();
    EXPECT_EQ(Names(".gif"), std::vector<std::string>{});
    EXPECT_EQ(Names(".bmp").size(), c.frames);
    EXPECT_TRUE(win.Repeats.empty());
  }
}

TEST_F(AnimatedGif, StartsCheckedAndTheMenuItemTurnsItOffAndOn) {
  EXPECT_TRUE(win.Checked("mnuGif"));
  win.Click("mnuGif");
  EXPECT_FALSE(win.Checked("mnuGif"));
  win.Click("mnuGif");
  EXPECT_TRUE(win.Checked("mnuGif"));
}

// A folder that cannot be written, a GIF whose name is taken by a folder, and a disc that
// fills up: the message of the other files for each file, no GIF and nothing half written.
TEST_F(AnimatedGif, AFileThatCannotBeWrittenGetsTheMessageAndTheDrawingGoesOn) {
  const std::string gifMessage = "Le fichier \"Dôme_3-2-0.gif\" n'a pas pu être écrit";
  const std::string frameMessage = "Le fichier \"GéoWik001.bmp\" n'a pas pu être écrit";
  AnimationMode();

  // The folder is a path under a regular file: no one, root included, can write there.
  {
    SCOPED_TRACE("folder under a file");
    std::ofstream(U8(dir + "plain")) << "x";
    st.AppDir = dir + "plain/";
    Draw("mnuE6", 3, 2, 0);
    Finish();
    ASSERT_EQ(win.Messages.size(), 2u);
    EXPECT_EQ(win.Messages[0].rfind(frameMessage, 0), 0u) << win.Messages[0];
    EXPECT_EQ(win.Messages[1].rfind(gifMessage, 0), 0u) << win.Messages[1];
    EXPECT_NE(win.Messages[1].find(dir + "plain/"), std::string::npos);
    EXPECT_EQ(st.DomeShown, 1);
    st.AppDir = dir;
    win.Messages.clear();
  }
  {
    SCOPED_TRACE("name taken by a folder");
    std::filesystem::create_directory(U8(dir + "Dôme_3-2-0.gif"));
    Draw("mnuE6", 3, 2, 0);
    Finish();
    ASSERT_EQ(win.Messages.size(), 1u);
    EXPECT_EQ(win.Messages[0].rfind(gifMessage, 0), 0u) << win.Messages[0];
    EXPECT_TRUE(std::filesystem::is_directory(U8(dir + "Dôme_3-2-0.gif")));
    EXPECT_EQ(Names(".bmp").size(), 36u);  // the frames are written all the same
    EXPECT_FALSE(HasTemporary(Names(".gif")));
    std::filesystem::remove(U8(dir + "Dôme_3-2-0.gif"));
    win.Messages.clear();
  }
  {
    SCOPED_TRACE("full disc");
    // A file size limit makes every write beyond it fail, as a full disc does.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Draw("mnuE6", 3, 2, 0);
    Finish();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    ASSERT_EQ(win.Messages.size(), 2u);
    EXPECT_EQ(win.Messages[0].rfind(frameMessage, 0), 0u) << win.Messages[0];
    EXPECT_EQ(win.Messages[1].rfind(gifMessage, 0), 0u) << win.Messages[1];
    EXPECT_EQ(Names(".gif"), std::vector<std::string>{});
  }
}

// Drawings that follow each other faster than their GIFs are made, and quitting while one is
// made: every GIF in the folder is whole, and no temporary file is left.
TEST_F(AnimatedGif, ANewDrawingOrQuittingNeverLeavesAHalfWrittenGif) {
  AnimationMode();
  Draw("mnuE6", 5, 4, 0);
  Draw("mnuE6", 4, 4, 0);
  Draw("mnuE6", 5, 4, 0);
  Finish();
  EXPECT_EQ(Names(".gif"), (std::vector<std::string>{"Dôme_4-4-0.gif", "Dôme_5-4-0.gif"}));
  for (const std::string& name : Names(".gif")) ExpectWholeGif(name);
  EXPECT_TRUE(win.Messages.empty());

  for (const std::string& name : Names(".gif")) std::filesystem::remove(U8(dir + name));
  Draw("mnuE6", 5, 6, 0);
  win.Quit();
  st.Gif.reset();  // the program ends: a GIF still being made is dropped
  const std::vector<std::string> left = Names(".gif");
  EXPECT_FALSE(HasTemporary(left));
  for (const std::string& name : left) ExpectWholeGif(name);
}

// The real window runs a repeating task from its event loop until it answers false, and
// none once the program is ending: what follows the GIF's thread relies on both.
TEST(WindowRepeats, ATaskRunsUntilItAnswersFalseAndNotOnceTheProgramEnds) {
  Form1 form;
  int runs = 0, afterQuit = 0;
  form.RepeatWhile(0.01, [&] { return ++runs < 3; });
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 2000 && runs < 3) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);  // 0.2 s more
  EXPECT_EQ(runs, 3);

  form.RepeatWhile(0.01, [&] { return ++afterQuit < 100; });
  form.Quit();
  clock.restart();
  while (clock.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(afterQuit, 0);
}

}  // namespace
