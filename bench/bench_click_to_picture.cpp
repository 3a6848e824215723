// SPDX-License-Identifier: GPL-3.0-or-later
// A click on «Dessiner !» in the program's window, shown offscreen, for the largest dome
// (N = 5, a = 33, b = 0) at step 6 or 7, measured from the click to the end of the canvas's
// paint event that puts the finished picture on the window, beside what it can cost at
// least: the step alone, drawn on a canvas that is not shown, plus one repaint of a bare
// widget showing a new 633 × 481 image (a widget written here, not the program's). The
// three are measured in turn within each iteration, so the machine's moments fall on all
// alike; the time of an iteration is the click's, the counters are this repetition's
// medians and the ratio of the click to the step plus the repaint.

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "folders_at_exit.h"
#include "qt_benchmark_main.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "output/dome_files.h"
#include "platform/form1.h"
#include "platform/qt_canvas.h"
#include "render/dome.h"
#include "render/dome_test_state.h"
#include "render/dual_dome.h"
#include "support/fake_window.h"

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// The step alone: the dome built once, the step drawn on a canvas of the window's canvas
// size that is never shown.
struct StepAlone {
  DomeState st;
  FakeWindow win;
  DomeFiles files{st, win};
  QtCanvas canvas;

  StepAlone() {
    canvas.resize(633, 481);
    BuildDome(st, win, 5, 33, 0, true, canvas.PixelWidth(), canvas.PixelHeight());
    st.AppDir = "/nonexistent-orbelo-bench/";
    canvas.SetWorldWindow(st.WorldLeft, st.WorldTop, st.WorldRight, st.WorldBottom);
    canvas.SetPenColour(MakeRgb(0, 0, 0));
    canvas.ClearCanvas();
  }
  void Draw(int step) {
    SelectStep(st, step);
    if (step == 6) {
      DrawDome(st, canvas, win, files, PassKind::Shaded);
    } else {
      canvas.ClearCanvas();
      DrawDome(st, canvas, win, files, PassKind::WireFrame);
      DrawDualDome(st, canvas, win, files);
    }
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }
};

// A bare widget that shows an image, one to one.
class BarePicture final : public QWidget {
 public:
  BarePicture() { resize(633, 481); }
  QImage picture;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    p.fillRect(event->rect(), Qt::white);
    p.drawImage(0, 0, picture);
  }
};

// Notes when each paint event of a widget ends (the filter hands the event on itself).
class PaintClock final : public QObject {
 public:
  explicit PaintClock(QWidget* watched) : watched_(watched) { watched->installEventFilter(this); }
  double lastEnd = 0;
  int paints = 0;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object != watched_ || event->type() != QEvent::Paint || inside_) return false;
    inside_ = true;
    QApplication::sendEvent(object, event);
    inside_ = false;
    lastEnd = Now();
    ++paints;
    return true;
  }

 private:
  QWidget* watched_;
  bool inside_ = false;
};

// The program's window, its files going to a fresh folder, the animated GIF off.
struct ClickedWindow {
  DomeState st;
  Form1 form;
  std::unique_ptr<Form1Rules> rules;
  std::string folder = (std::filesystem::temp_directory_path() / "orbelo-click-XXXXXX").string();
  QPushButton* go = nullptr;
  std::unique_ptr<PaintClock> clock;

  explicit ClickedWindow(int step) {
    if (mkdtemp(folder.data())) RemoveAtExit(folder);
    form.SetMessageHook([](const std::string&) {});
    StartUp(st, form, form.Pct1());
    st.AppDir = folder + "/";
    st.UserFilesDir.clear();
    rules = std::make_unique<Form1Rules>(st, form, form.Pct1());
    form.show();
    form.findChild<QAction*>(QString::fromStdString("mnuE" + std::to_string(step)))->trigger();
    form.findChild<QLineEdit*>("txta")->setText("33");
    form.findChild<QLineEdit*>("txtb")->setText("0");
    if (form.Checked("mnuGif")) form.findChild<QAction*>("mnuGif")->trigger();
    go = form.findChild<QPushButton*>("cmdGo");
    QApplication::processEvents();
    clock = std::make_unique<PaintClock>(&form.Pct1());
  }
};

// Left to the end of the program: a window must not outlive the application object.
ClickedWindow& Clicked(int step) {
  static std::map<int, ClickedWindow*> windows;
  ClickedWindow*& w = windows[step];
  if (!w) w = new ClickedWindow(step);
  return *w;
}

StepAlone& Alone() {
  static StepAlone* alone = new StepAlone;
  return *alone;
}

void BM_ClickToPicture(benchmark::State& state) {
  const int step = static_cast<int>(state.range(0));
  ClickedWindow& w = Clicked(step);
  StepAlone& alone = Alone();
  static BarePicture* bare = nullptr;
  if (!bare) {
    bare = new BarePicture;
    bare->show();
    QApplication::processEvents();
  }
  // Two pictures to take turns, each new to the widget when it is shown.
  alone.Draw(step);
  const QImage pictures[2] = {alone.canvas.Image().copy(), alone.canvas.Image().mirrored(true, false)};
  std::vector<double> clicks, steps, repaints, paints;
  int turn = 0;
  for (auto _ : state) {
    double t = Now();
    alone.Draw(step);
    steps.push_back(Now() - t);

    bare->picture = pictures[turn ^= 1];
    t = Now();
    bare->repaint();
    repaints.push_back(Now() - t);

    QApplication::processEvents();
    w.clock->paints = 0;
    t = Now();
    w.go->click();
    // Whatever the command left to be painted.
    QApplication::processEvents();
    const double click = w.clock->lastEnd - t;
    clicks.push_back(click);
    paints.push_back(w.clock->paints);
    state.SetIterationTime(click > 0 ? click : 0);
  }
  if (w.st.DomeShown != 1 || w.st.LatticeA != 33) state.SkipWithError("the drawing did not stand");
  if (w.clock->paints == 0) state.SkipWithError("the canvas was not painted");
  // The finished picture is the one on the window (the step alone is drawn with the test
  // state's view, not the window's, so its pixels are not those of the window).
  QtCanvas& canvas = w.form.Pct1();
  if (canvas.ShownImage() != canvas.Image()) state.SkipWithError("the window does not show the finished picture");
  const double c = Median(clicks), s = Median(steps), r = Median(repaints);
  state.counters["click_ms"] = c * 1000;
  state.counters["step_ms"] = s * 1000;
  state.counters["repaint_ms"] = r * 1000;
  state.counters["paints"] = Median(paints);
  state.counters["ratio"] = s + r > 0 ? c / (s + r) : 0;
}
BENCHMARK(BM_ClickToPicture)->Arg(6)->Arg(7)->ArgName("step")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

ORBELO_QT_BENCHMARK_MAIN()
