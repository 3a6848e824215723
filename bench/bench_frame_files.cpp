// SPDX-License-Identifier: GPL-3.0-or-later
// The 36 animation frames of the largest dome (N = 5, a = 33, b = 0) at the size the
// animation mode draws them, with their BMP files as the program writes them into its
// folder, beside the same frames kept in memory (each frame's image copied, no file):
// what the files add to the drawing; and the frames drawn alone, nothing kept. Then the
// same in the program's window, from a click on «Dessiner !». The frames are drawn with the
// help of other threads: their CPU time is the whole process's.

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "qt_benchmark_main.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "output/pictures/bmp_file.h"
#include "animated_dome.h"
#include "folders_at_exit.h"
#include "output/dome_files.h"
#include "platform/form1.h"
#include "platform/qt_canvas.h"
#include "render/dome.h"
#include "render/dome_test_state.h"
#include "render/dual_dome.h"
#include "render/frame_crew.h"
#include "support/fake_window.h"

namespace {

// The frames drawn and nothing kept: the drawing alone.
class NoFrames final : public DomeOutput {
 public:
  bool SceneWanted() const override { return false; }
  void AddScenePolygon(const ScenePoint*, int, bool) override {}
  void CloseScene() override {}
  void SavePicture(Canvas&) override {}
  void SaveFrame(Canvas&, DomeShape, int) override {}
};

// The frames as images in memory: the canvas copied at each frame, nothing written.
class FramesInMemory final : public DomeOutput {
 public:
  explicit FramesInMemory(QtCanvas& canvas) : canvas_(canvas) {}
  std::vector<QImage> Frames;
  bool SceneWanted() const override { return false; }
  void AddScenePolygon(const ScenePoint*, int, bool) override {}
  void CloseScene() override {}
  void SavePicture(Canvas&) override {}
  void SaveFrame(Canvas&, DomeShape, int) override { Frames.push_back(canvas_.Image().copy()); }

 private:
  QtCanvas& canvas_;
};

AnimatedDome& Dome() {
  static AnimatedDome dome;
  return dome;
}

std::size_t FilesIn(const std::string& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

// Every frame written without a message, then the folder emptied for the next run.
void CheckFramesAndEmptyFolder(benchmark::State& state, AnimatedDome& d) {
  if (!d.win.Messages.empty() || FilesIn(d.folder) < 36) state.SkipWithError("the frames were not all written");
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(d.folder)) std::filesystem::remove(e.path(), ec);
}

// The frames and their 36 files, as a click on «Dessiner !» in the animation mode makes
// them after the picture.
// helpers: the frame helpers chosen, or -1 for the program's own choice.
void FramesWithFiles(benchmark::State& state, int helpers) {
  AnimatedDome& d = Dome();
  const int step = static_cast<int>(state.range(0));
  if (!d.ready) {
    state.SkipWithError("no temporary folder");
    return;
  }
  d.Select(step);
  FrameCrew::ChooseHelpers(helpers);
  for (auto _ : state) d.Frames(step, d.files);
  FrameCrew::ChooseHelpers(-1);
  CheckFramesAndEmptyFolder(state, d);
}

void BM_FramesWithFiles(benchmark::State& state) { FramesWithFiles(state, -1); }
BENCHMARK(BM_FramesWithFiles)
    ->Arg(6)
    ->Arg(7)
    ->ArgName("step")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The reference: the same frames drawn, each image copied in memory.
void BM_FramesInMemory(benchmark::State& state) {
  AnimatedDome& d = Dome();
  const int step = static_cast<int>(state.range(0));
  d.Select(step);
  FramesInMemory frames(d.canvas);
  for (auto _ : state) {
    frames.Frames.clear();
    d.Frames(step, frames);
    if (frames.Frames.size() != 36) state.SkipWithError("not 36 frames");
  }
}
BENCHMARK(BM_FramesInMemory)->Arg(6)->Arg(7)->ArgName("step")->Unit(benchmark::kMillisecond)->UseRealTime();

// The files alone: the 36 files of one picture already drawn, as the frames hand them over.
void BM_FrameFilesOnly(benchmark::State& state) {
  AnimatedDome& d = Dome();
  d.Select(6);
  DrawDomeFrames(d.st, d.canvas, d.win, d.files);  // a frame on the canvas
  for (auto _ : state) {
    for (int k = 1; k <= 71; k += 2) d.files.SaveFrame(d.canvas, DomeShape::Normal, k);
    d.files.EndFrames();
  }
  CheckFramesAndEmptyFolder(state, d);
}
BENCHMARK(BM_FrameFilesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame's file put together in memory, from the canvas's pixels.
void BM_BmpBytes(benchmark::State& state) {
  AnimatedDome& d = Dome();
  CanvasPicture picture;
  d.canvas.CopyPicture(picture);
  std::string bytes;
  for (auto _ : state) {
    BmpFileBytes(picture, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_BmpBytes)->Unit(benchmark::kMicrosecond);

// The frames and their files drawn the plain way, one after another on the drawing's
// thread (no frame helper): the yardstick of the frames worked out ahead.
void BM_FramesWithFilesOneAfterAnother(benchmark::State& state) { FramesWithFiles(state, 0); }
BENCHMARK(BM_FramesWithFilesOneAfterAnother)
    ->Arg(6)
    ->Arg(7)
    ->ArgName("step")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_FramesDrawnOnly(benchmark::State& state) {
  AnimatedDome& d = Dome();
  const int step = static_cast<int>(state.range(0));
  d.Select(step);
  NoFrames none;
  for (auto _ : state) d.Frames(step, none);
}
BENCHMARK(BM_FramesDrawnOnly)
    ->Arg(6)
    ->Arg(7)
    ->ArgName("step")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The program's own window, shown offscreen, its files going to a fresh folder: a click
// on «Dessiner !» for the largest dome at step 6 or 7, in the animation mode (the picture,
// then the 36 frames with their files) or not (the picture alone), measured from the
// click to the end of the Draw command (the animated GIF left out).
struct ClickedWindow {
  DomeState st;
  Form1 form;
  std::unique_ptr<Form1Rules> rules;
  std::string folder = (std::filesystem::temp_directory_path() / "orbelo-window-XXXXXX").string();
  QPushButton* go = nullptr;

  ClickedWindow(int step, bool animation) {
    if (mkdtemp(folder.data())) RemoveAtExit(folder);
    form.SetMessageHook([](const std::string&) {});
    StartUp(st, form, form.Pct1());
    st.AppDir = folder + "/";
    rules = std::make_unique<Form1Rules>(st, form, form.Pct1());
    form.show();
    form.findChild<QAction*>(QString::fromStdString("mnuE" + std::to_string(step)))->trigger();
    form.findChild<QLineEdit*>("txta")->setText("33");
    form.findChild<QLineEdit*>("txtb")->setText("0");
    go = form.findChild<QPushButton*>("cmdGo");
    // The animated GIF is made after the frames, off the window's thread, and has its own
    // benchmark: here the frames and their BMP files alone, as a click leaves them.
    if (form.Checked("mnuGif")) form.findChild<QAction*>("mnuGif")->trigger();
    if (animation) {
      // A right click on «Dessiner !» switches the animation mode on.
      const QPointF at = go->rect().center();
      QMouseEvent press(QEvent::MouseButtonPress, at, go->mapToGlobal(at), Qt::RightButton, Qt::RightButton, {});
      QApplication::sendEvent(go, &press);
    }
    QApplication::processEvents();
  }
};

// Left to the end of the program: a window must not outlive the application object.
ClickedWindow& Clicked(int step, bool animation) {
  static std::map<std::pair<int, bool>, ClickedWindow*> windows;
  ClickedWindow*& w = windows[{step, animation}];
  if (!w) w = new ClickedWindow(step, animation);
  return *w;
}

void BM_ClickInTheWindow(benchmark::State& state) {
  const int step = static_cast<int>(state.range(0));
  const bool animation = state.range(1) != 0;
  ClickedWindow& w = Clicked(step, animation);
  if (w.st.GifMode != (animation ? 1 : 0) || w.form.Checked("mnuGif")) {
    state.SkipWithError("not in the mode asked for");
    return;
  }
  for (auto _ : state) {
    w.go->click();
    QApplication::processEvents();
  }
  if (w.st.DomeShown != 1 || w.st.LatticeA != 33) state.SkipWithError("the drawing did not stand");
  if (animation && FilesIn(w.folder) < 36) state.SkipWithError("the frames were not all written");
}
BENCHMARK(BM_ClickInTheWindow)
    ->ArgsProduct({{6, 7}, {0, 1}})
    ->ArgNames({"step", "animation"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

ORBELO_QT_BENCHMARK_MAIN()
