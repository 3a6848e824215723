// SPDX-License-Identifier: GPL-3.0-or-later
// The animated GIF of the largest dome (N = 5, a = 33, b = 0; and N = 4, whose loop runs
// forward then back) as the program makes it: the
// 36 frames of step 6 or step 7 drawn with their BMP files into a folder, the GIF kept
// from them and put in place. What counts is the time from the last frame to the GIF in
// place ("gif after the last frame"), and how many threads the process runs meanwhile.
// Beside it, the frames and their files alone, in the same run.
//
// With ORBELO_BENCH_KEEP_GIF=folder the last GIF of each step is copied there, to compare
// its bytes with another build's.

#include <QApplication>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "qt_benchmark_main.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "animated_dome.h"
#include "output/dome_files.h"
#include "output/pictures/gif_assembly.h"
#include "platform/qt_canvas.h"
#include "render/dome.h"
#include "render/dome_test_state.h"
#include "render/dual_dome.h"
#include "support/fake_window.h"

namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

int ThreadsNow() {
  int n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    ++n;
  return n;
}

// The most threads the process runs while it lives, looked at every half millisecond.
class ThreadWatch {
 public:
  ThreadWatch() : thread_([this] {
      while (!stop_) {
        most_ = std::max(most_.load(), ThreadsNow());
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    }) {}
  ~ThreadWatch() {
    stop_ = true;
    thread_.join();
  }
  int Most() const { return most_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> most_{0};
  std::thread thread_;
};

// The program's files, with the moment of the last frame noted.
class TimedFiles final : public DomeOutput {
 public:
  explicit TimedFiles(DomeFiles& files) : files_(files) {}
  double LastFrame = 0;
  bool SceneWanted() const override { return false; }
  void AddScenePolygon(const ScenePoint*, int, bool) override {}
  void CloseScene() override {}
  void SavePicture(Canvas&) override {}
  void SaveFrame(Canvas& canvas, DomeShape shape, int degrees) override {
    files_.SaveFrame(canvas, shape, degrees);
    LastFrame = Now();
  }
  void EndFrames() override { files_.EndFrames(); }

 private:
  DomeFiles& files_;
};

AnimatedDome& Dome(int n = 5) {
  static AnimatedDome* dome = new AnimatedDome(5);
  static AnimatedDome* octahedron = new AnimatedDome(4);
  return n == 5 ? *dome : *octahedron;
}

// From the last frame to the GIF in place (manual time), with or without the GIF.
void BM_GifAfterLastFrame(benchmark::State& state) {
  AnimatedDome& d = Dome(static_cast<int>(state.range(1)));
  const int step = static_cast<int>(state.range(0));
  d.st.Drawing.Files.Gif = true;
  if (!d.ready) {
    state.SkipWithError("no temporary folder");
    return;
  }
  d.Select(step);
  TimedFiles out(d.files);
  int most = 0;
  for (auto _ : state) {
    ThreadWatch watch;
    d.Frames(step, out);
    WaitForGif(d.st);
    const double end = Now();
    state.SetIterationTime(end - out.LastFrame);
    most = std::max(most, watch.Most() - 1);  // not the watch itself
  }
  std::error_code ec;
  if (!d.win.Messages.empty() || !std::filesystem::exists(d.GifPath(step), ec)) state.SkipWithError("no GIF");
  state.counters["threads"] = most;
  state.counters["cores"] = std::thread::hardware_concurrency();
  if (const char* keep = getenv("ORBELO_BENCH_KEEP_GIF"))
    std::filesystem::copy_file(d.GifPath(step), std::string(keep) + "/n" + std::to_string(state.range(1)) + "step" + std::to_string(step) + ".gif",
                               std::filesystem::copy_options::overwrite_existing, ec);
}
BENCHMARK(BM_GifAfterLastFrame)->Args({6, 5})->Args({7, 5})->Args({6, 4})->ArgNames({"step", "n"})->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole: the 36 frames with their files, then the GIF in place (gif:1), or the frames
// and files alone (gif:0).
void BM_FramesFilesGif(benchmark::State& state) {
  AnimatedDome& d = Dome();
  const int step = static_cast<int>(state.range(0));
  d.st.Drawing.Files.Gif = state.range(1) != 0;
  d.Select(step);
  TimedFiles out(d.files);
  for (auto _ : state) {
    d.Frames(step, out);
    WaitForGif(d.st);
  }
}
BENCHMARK(BM_FramesFilesGif)->ArgsProduct({{6, 7}, {0, 1}})->ArgNames({"step", "gif"})->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

ORBELO_QT_BENCHMARK_MAIN()
