// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the step sequencer on the real canvas for steps 1, 4 and 5 at N = 5,
// a = 33, b = 0: what a scroll-bar move redraws. A frame at 60 Hz is 16.7 ms. And a
// scroll-bar move in the real window at step 6 of that dome, beside the step alone and
// one repaint of the canvas, measured in the same run.

#include <benchmark/benchmark.h>

#include "qt_benchmark_main.h"

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <memory>
#include <string>

#include "app/form1_rules.h"
#include "app/run_steps.h"
#include "app/startup.h"
#include "output/dome_files.h"
#include "render/dome.h"
#include "render/geodesic_points.h"
#include "render/grid.h"
#include "platform/form1.h"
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

// The program's own window, shown offscreen, with the largest dome of step 6 drawn.
struct ShownWindow {
  DomeState st;
  Form1 form;
  std::unique_ptr<Form1Rules> rules;
  QScrollBar* csh = nullptr;

  ShownWindow() {
    form.SetMessageHook([](const std::string&) {});
    StartUp(st, form, form.Pct1());
    rules = std::make_unique<Form1Rules>(st, form, form.Pct1());
    form.show();
    form.findChild<QAction*>("mnuE6")->trigger();
    form.findChild<QLineEdit*>("txta")->setText("33");
    form.findChild<QLineEdit*>("txtb")->setText("0");
    form.findChild<QPushButton*>("cmdGo")->click();
    QApplication::processEvents();
    csh = form.findChild<QScrollBar*>("csh");
  }
};

// Left to the end of the program: a window must not outlive the application object.
ShownWindow& Shown() {
  static ShownWindow* w = new ShownWindow;
  return *w;
}

// One move of the horizontal scroll bar by a degree, back and forth: the whole redraw.
void BM_ScrollRedraw(benchmark::State& state) {
  ShownWindow& w = Shown();
  if (w.st.DomeShown != 1 || w.st.LatticeA != 33) {
    state.SkipWithError("the drawing did not stand");
    return;
  }
  bool forth = true;
  for (auto _ : state) {
    w.csh->triggerAction(forth ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
    forth = !forth;
  }
}

// The step alone in the same window: the picture of step 6 into its canvas.
void BM_ScrollStepAlone(benchmark::State& state) {
  ShownWindow& w = Shown();
  DomeFiles files{w.st, w.form};
  for (auto _ : state) DrawDome(w.st, w.form.Pct1(), w.form, files, PassKind::Shaded);
}

// One repaint of the canvas on screen.
void BM_CanvasRepaint(benchmark::State& state) {
  ShownWindow& w = Shown();
  for (auto _ : state) w.form.Pct1().repaint();
}

}  // namespace

BENCHMARK(BM_ScrollRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollStepAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CanvasRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Step5Part)->ArgName("grid0_points1_wireframe2")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunSteps)->Arg(1)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

ORBELO_QT_BENCHMARK_MAIN()
