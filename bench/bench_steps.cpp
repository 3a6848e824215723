// One run of the step sequencer on the real canvas for steps 1, 4 and 5 at N = 5,
// a = 33, b = 0: what a scroll-bar move redraws. A frame at 60 Hz is 16.7 ms.

#include <benchmark/benchmark.h>

#include "qt_benchmark_main.h"

#include <QApplication>
#include <memory>
#include <string>

#include "app/form1_rules.h"
#include "app/run_steps.h"
#include "app/startup.h"
#include "output/dome_files.h"
#include "render/dome.h"
#include "render/geodesic_points.h"
#include "render/grid.h"
#include "platform/qt_canvas.h"
#include "support/fake_window.h"

namespace {

struct Program {
  DomeState st;
  FakeWindow win;
  DomeFiles files{st, win};
  QtCanvas canvas;
  std::unique_ptr<Form1Rules> rules;

  explicit Program(int step) {
    canvas.resize(633, 481);
    canvas.show();  // refreshes then paint the widget, as on screen
    StartUp(st, win, canvas);
    rules = std::make_unique<Form1Rules>(st, win, canvas);
    win.Click("mnuE" + std::to_string(step));
    win.Type("txta", "33");
    win.Type("txtb", "0");
    win.Click("cmdGo");
  }
};

void BM_RunSteps(benchmark::State& state) {
  Program program(static_cast<int>(state.range(0)));
  if (program.st.DomeShown != 1 || program.st.LatticeA != 33) {
    state.SkipWithError("the drawing did not stand");
    return;
  }
  for (auto _ : state) {
    RunSteps(program.st, program.win, program.canvas);
    benchmark::DoNotOptimize(program.canvas.Image().constBits());
  }
}

// The three parts of the step-5 picture, to see where its time goes.
void BM_Step5Part(benchmark::State& state) {
  Program program(5);
  DomeState& st = program.st;
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0:
        SetGridFaceRanges(st, 5);
        DrawLatticeGrid(st, program.canvas);
        break;
      case 1:
        DrawGeodesicPoints(st, program.canvas);
        break;
      default:
        DrawDome(st, program.canvas, program.win, program.files, PassKind::WireFrame);
        break;
    }
    benchmark::DoNotOptimize(program.canvas.Image().constBits());
  }
}

}  // namespace

BENCHMARK(BM_Step5Part)->ArgName("grid0_points1_wireframe2")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunSteps)->Arg(1)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

ORBELO_QT_BENCHMARK_MAIN()
