// SPDX-License-Identifier: GPL-3.0-or-later
// Steps 6 and 7 of the largest dome (N = 5, a = 33, b = 0) beside the least they can cost:
// a plain scanline fill, written apart from the canvas, of the distinct polygons each
// picture shows (the same pixels: tests/platform/plain_fill_test.cpp), into a 633 × 481
// buffer. Beside them the canvas's own fill of the same polygons, and each step as a grows
// from 1 to 33. Every figure carries the process's CPU time over the wall time
// ("cpu_per_wall"): the helpers' work counts as much as the caller's. A step ends with its
// picture handed to the screen, where the timed loop looks at it: asking the canvas for
// its drawing image instead would copy the picture back, which a click never does (the
// next picture starts with a clear).
//
// Run with --benchmark_repetitions=N --benchmark_enable_random_interleaving=true so that
// the yardstick and the program share the machine's moments alike.

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include "qt_benchmark_main.h"

#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include "output/dome_files.h"
#include "platform/qt_canvas.h"
#include "render/dome.h"
#include "render/dome_tables.h"
#include "render/dome_test_state.h"
#include "render/dual_dome.h"
#include "support/fake_canvas.h"
#include "support/fake_window.h"
#include "support/plain_fill.h"

namespace {

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The process's CPU time over the wall time of the timed loop.
class CpuMeter {
 public:
  CpuMeter() : cpu_(ProcessCpuSeconds()), wall_(WallSeconds()) {}
  void Report(benchmark::State& state) const {
    const double wall = WallSeconds() - wall_;
    state.counters["cpu_per_wall"] = wall > 0 ? (ProcessCpuSeconds() - cpu_) / wall : 0;
  }

 private:
  double cpu_, wall_;
};

// The fake window's clock moves a thousandth of a second at every reading, so that a step
// of the dual, which reads it every few hexagons, would find a sixtieth of a second gone
// ten times over and show its progress each time, as no picture of a few thousandths does
// on the real clock. The pictures here read the real one.
struct RealClockWindow : FakeWindow {
  double MonotonicSeconds() override { return WallSeconds(); }
};

struct Dome {
  DomeState st;
  RealClockWindow win;
  DomeFiles files{st, win};
  QtCanvas canvas;
  std::vector<PlainPolygon> Polygons[2];  // step 6, step 7

  explicit Dome(int a) {
    canvas.resize(633, 481);
    BuildDome(st, win, 5, a, 0, true, canvas.PixelWidth(), canvas.PixelHeight());
    st.AppDir = "/nonexistent-orbelo-bench/";
    canvas.SetWorldWindow(st.WorldLeft, st.WorldTop, st.WorldRight, st.WorldBottom);
    canvas.SetPenColour(MakeRgb(0, 0, 0));
    canvas.ClearCanvas();
  }
  void Draw(Canvas& on, int step) {
    SelectStep(st, step);
    if (step == 6) {
      DrawDome(st, on, win, files, PassKind::Shaded);
    } else {
      on.ClearCanvas();
      DrawDome(st, on, win, files, PassKind::WireFrame);
      DrawDualDome(st, on, win, files);
    }
  }
  const std::vector<PlainPolygon>& PolygonsOf(int step) {
    auto& p = Polygons[step - 6];
    if (p.empty()) {
      FakeCanvas recorder;
      recorder.Pen = MakeRgb(0, 0, 0);
      Draw(recorder, step);
      p = DistinctPolygons(recorder.Ops);
    }
    return p;
  }
};

// The polygons of both steps are listed as soon as the dome is built, so that each run of
// the benchmarks finds the same memory in the same places whichever runs first.
Dome& Largest() {
  static Dome* dome = [] {
    auto* d = new Dome(33);
    d->PolygonsOf(6);
    d->PolygonsOf(7);
    return d;
  }();
  return *dome;
}

// The yardstick: the distinct polygons into a plain buffer, cleared first. The buffer lives
// as long as the program, as the canvas's picture does.
void BM_PlainFill(benchmark::State& state) {
  const auto& polygons = Largest().PolygonsOf(static_cast<int>(state.range(0)));
  static PlainPicture picture(633, 481);
  CpuMeter meter;
  for (auto _ : state) {
    picture.Clear();
    for (const PlainPolygon& p : polygons) picture.Draw(p);
    benchmark::DoNotOptimize(picture.Data());
  }
  meter.Report(state);
  state.counters["polygons"] = static_cast<double>(polygons.size());
}

// The same polygons through the canvas's own fill.
void BM_CanvasFill(benchmark::State& state) {
  Dome& d = Largest();
  const auto& polygons = d.PolygonsOf(static_cast<int>(state.range(0)));
  CpuMeter meter;
  for (auto _ : state) {
    d.canvas.ClearCanvas();
    for (const PlainPolygon& p : polygons) {
      d.canvas.SetFillColour(MakeRgb((p.Fill >> 16) & 255, (p.Fill >> 8) & 255, p.Fill & 255));
      d.canvas.FillPolygonPx(p.Corners.data(), static_cast<int>(p.Corners.size()));
    }
    benchmark::DoNotOptimize(d.canvas.Image().constBits());
  }
  meter.Report(state);
}

// The program's step, from the dome as built.
void BM_Step(benchmark::State& state) {
  Dome& d = Largest();
  const int step = static_cast<int>(state.range(0));
  CpuMeter meter;
  for (auto _ : state) {
    d.Draw(d.canvas, step);
    benchmark::DoNotOptimize(d.canvas.ShownImage().constBits());
  }
  meter.Report(state);
}

// Steps 6 and 7 as a grows, wall and CPU.
void BM_StepGrowth(benchmark::State& state) {
  const int step = static_cast<int>(state.range(0)), a = static_cast<int>(state.range(1));
  static std::unique_ptr<Dome> dome;
  if (!dome || dome->st.LatticeA != a) dome = std::make_unique<Dome>(a);
  CpuMeter meter;
  for (auto _ : state) {
    dome->Draw(dome->canvas, step);
    benchmark::DoNotOptimize(dome->canvas.ShownImage().constBits());
  }
  meter.Report(state);
}

// Steps 6 and 7 with 0, 1 or 3 helper threads beside the caller, from a = 2 to a = 33:
// whether helpers pay for the processor time they take.
void BM_StepHelpers(benchmark::State& state) {
  const int step = static_cast<int>(state.range(0)), a = static_cast<int>(state.range(1));
  static std::map<int, std::unique_ptr<Dome>> smaller;
  if (a != 33 && !smaller[a]) smaller[a] = std::make_unique<Dome>(a);
  Dome& d = a == 33 ? Largest() : *smaller[a];
  DomeTablesOf(d.st).ChosenHelpers = static_cast<int>(state.range(2));
  CpuMeter meter;
  for (auto _ : state) {
    d.Draw(d.canvas, step);
    benchmark::DoNotOptimize(d.canvas.ShownImage().constBits());
  }
  meter.Report(state);
  DomeTablesOf(d.st).ChosenHelpers = -1;
}

void HelperArgs(benchmark::internal::Benchmark* b) {
  for (int a : {2, 4, 6, 8, 12, 16, 24, 33})
    for (int step : {6, 7})
      for (int helpers : {0, 1, 3}) b->Args({step, a, helpers});
}

void GrowthArgs(benchmark::internal::Benchmark* b) {
  for (int a = 1; a <= 33; ++a)
    for (int step : {6, 7}) b->Args({step, a});
}

}  // namespace

BENCHMARK(BM_PlainFill)->Arg(6)->Arg(7)->ArgName("step")->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_CanvasFill)->Arg(6)->Arg(7)->ArgName("step")->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Step)->Arg(6)->Arg(7)->ArgName("step")->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_StepHelpers)->Apply(HelperArgs)->ArgNames({"step", "a", "helpers"})->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_StepGrowth)->Apply(GrowthArgs)->ArgNames({"step", "a"})->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

ORBELO_QT_BENCHMARK_MAIN()
