// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the largest domes on the real canvas (offscreen): step 6 and step 7 for
// N = 5, a = 33, b = 0 (71 040 triangle computations), the bare fill of the faces each
// picture shows, the growth of step 6 with a, and the 36 frames of step 6 kept in memory.

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include "qt_benchmark_main.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "output/dome_files.h"
#include "platform/qt_canvas.h"
#include "render/dome.h"
#include "render/dome_test_state.h"
#include "render/dual_dome.h"
#include "support/fake_canvas.h"
#include "support/fake_window.h"

namespace {

// The real canvas, whose saved pictures stay in memory instead of going to files.
class InMemoryFrames : public Canvas {
 public:
  explicit InMemoryFrames(QtCanvas& canvas) : c_(canvas) {}
  std::vector<QImage> Frames;

  void SetWorldWindow(float l, float t, float r, float b) override { c_.SetWorldWindow(l, t, r, b); }
  void ClearCanvas() override { c_.ClearCanvas(); }
  void DrawLine(double x1, double y1, double x2, double y2, Rgb c) override { c_.DrawLine(x1, y1, x2, y2, c); }
  void DrawCircle(double x, double y, double r, Rgb c) override { c_.DrawCircle(x, y, r, c); }
  void PlotPoint(double x, double y, Rgb c) override { c_.PlotPoint(x, y, c); }
  void PrintLabel(double x, double y, const std::string& t) override { c_.PrintLabel(x, y, t); }
  void SetPenColour(Rgb c) override { c_.SetPenColour(c); }
  Rgb PenColour() const override { return c_.PenColour(); }
  void SetFillColour(Rgb c) override { c_.SetFillColour(c); }
  void SetFillStyle(FillStyle s) override { c_.SetFillStyle(s); }
  void FillPolygonPx(const PixelPoint* p, int n) override { c_.FillPolygonPx(p, n); }
  void RefreshCanvas() override { c_.RefreshCanvas(); }
  bool SaveCanvasBmp(const std::string&) override {
    Frames.push_back(c_.Image().copy());
    return false;  // nothing reaches the disc
  }
  int PixelWidth() const override { return c_.PixelWidth(); }
  int PixelHeight() const override { return c_.PixelHeight(); }
  double OuterAspect() const override { return c_.OuterAspect(); }

 private:
  QtCanvas& c_;
};

// A canvas that only counts the fills: what the computations cost without drawing.
class CountingCanvas : public FakeCanvas {
 public:
  long Fills = 0;
  void SetFillColour(Rgb) override {}
  void FillPolygonPx(const PixelPoint*, int) override { ++Fills; }
  void DrawLine(double, double, double, double, Rgb) override {}
  void RefreshCanvas() override {}
  void ClearCanvas() override {}
};

// The fake window with the real clock, so that the refreshes come as in the program.
class ClockedWindow : public FakeWindow {
 public:
  double MonotonicSeconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};

struct LargestDome {
  DomeState st;
  ClockedWindow win;
  DomeFiles files{st, win};
  QtCanvas canvas;
  // The animation mode builds the polyhedron at 6/13 of its size.
  explicit LargestDome(bool animation = false) {
    canvas.resize(633, 481);
    st.GifMode = animation ? 1 : 0;
    BuildDome(st, win, 5, 33, 0, true, canvas.PixelWidth(), canvas.PixelHeight());
    st.AppDir = "/nonexistent-orbelo-bench/";
    canvas.SetWorldWindow(st.WorldLeft, st.WorldTop, st.WorldRight, st.WorldBottom);
    canvas.SetPenColour(MakeRgb(0, 0, 0));
    canvas.ClearCanvas();
  }
};

LargestDome& Dome() {
  static LargestDome dome;
  return dome;
}

LargestDome& AnimationDome() {
  static LargestDome dome(true);
  return dome;
}

void BM_Step6(benchmark::State& state) {
  LargestDome& d = Dome();
  SelectStep(d.st, 6);
  d.st.GifMode = 0;
  DomeDrawOptions options;
  options.FillEveryOccurrence = state.range(0) != 0;
  for (auto _ : state) {
    DrawDome(d.st, d.canvas, d.win, d.files, PassKind::Shaded, options);
    benchmark::DoNotOptimize(d.canvas.Image().constBits());
  }
}
BENCHMARK(BM_Step6)->Arg(0)->Arg(1)->ArgName("every")->Unit(benchmark::kMillisecond);

// The same picture without the canvas: the computations alone, and the number of fills
// the canvas receives.
void BM_Step6Computations(benchmark::State& state) {
  LargestDome& d = Dome();
  SelectStep(d.st, 6);
  d.st.GifMode = 0;
  CountingCanvas counting;
  long fills = 0;
  for (auto _ : state) {
    counting.Fills = 0;
    DrawDome(d.st, counting, d.win, d.files, PassKind::Shaded);
    fills = counting.Fills;
  }
  state.counters["fills"] = static_cast<double>(fills);
}
BENCHMARK(BM_Step6Computations)->Unit(benchmark::kMillisecond);

// What one fill of a small triangle costs the canvas: 10 000 triangles of about the size
// of the largest dome's, each in its own colour.
void BM_CanvasSmallTriangles(benchmark::State& state) {
  LargestDome& d = Dome();
  for (auto _ : state) {
    d.canvas.ClearCanvas();
    for (int i = 0; i < 10000; ++i) {
      const int x = 100 + (i % 100) * 4, y = 100 + (i / 100) * 3;
      const PixelPoint p[3] = {{x, y}, {x + 4, y}, {x + 2, y + 3}};
      d.canvas.SetFillColour(MakeRgb(i & 255, (i >> 3) & 255, 200));
      d.canvas.FillPolygonPx(p, 3);
    }
    benchmark::DoNotOptimize(d.canvas.Image().constBits());
  }
}
BENCHMARK(BM_CanvasSmallTriangles)->Unit(benchmark::kMillisecond);

// 6 000 hexagons, the front half of the largest dual, with or without a refresh of the
// canvas after each (the dual dome refreshes after every hexagon it fills).
void BM_CanvasHexagons(benchmark::State& state) {
  LargestDome& d = Dome();
  const bool refresh = state.range(0) != 0;
  for (auto _ : state) {
    d.canvas.ClearCanvas();
    for (int i = 0; i < 6000; ++i) {
      const int x = 100 + (i % 100) * 4, y = 100 + (i / 100) * 4;
      const PixelPoint p[6] = {{x, y}, {x + 2, y}, {x + 3, y + 2}, {x + 2, y + 4}, {x, y + 4}, {x - 1, y + 2}};
      d.canvas.SetFillColour(MakeRgb(i & 255, (i >> 3) & 255, 200));
      d.canvas.FillPolygonPx(p, 6);
      if (refresh) d.canvas.RefreshCanvas();
    }
    benchmark::DoNotOptimize(d.canvas.Image().constBits());
  }
}
BENCHMARK(BM_CanvasHexagons)->Arg(0)->Arg(1)->ArgName("refresh")->Unit(benchmark::kMillisecond);

// The filled polygons of one picture as the canvas receives them: corners and colour.
struct Polygon {
  std::vector<PixelPoint> Corners;
  Rgb Colour = 0;
};

class RecordingCanvas : public FakeCanvas {
 public:
  std::vector<Polygon> Fills;
  void FillPolygonPx(const PixelPoint* p, int n) override { Fills.push_back({{p, p + n}, FillColour}); }
  void DrawLine(double, double, double, double, Rgb) override {}
  void RefreshCanvas() override {}
  void ClearCanvas() override { Fills.clear(); }
};

// The distinct faces of a picture: of the polygons with the same corners, the last one
// drawn, in drawing order.
std::vector<Polygon> DistinctFaces(const std::vector<Polygon>& fills) {
  std::map<std::vector<std::pair<int, int>>, std::size_t> last;
  std::vector<std::vector<std::pair<int, int>>> keys;
  for (std::size_t i = 0; i < fills.size(); ++i) {
    std::vector<std::pair<int, int>> key;
    for (const PixelPoint& p : fills[i].Corners) key.push_back({p.X, p.Y});
    std::sort(key.begin(), key.end());
    last[key] = i;
    keys.push_back(std::move(key));
  }
  std::vector<Polygon> distinct;
  for (std::size_t i = 0; i < fills.size(); ++i)
    if (last[keys[i]] == i) distinct.push_back(fills[i]);
  return distinct;
}

// The least a picture can cost: its distinct faces, corners and colours worked out
// beforehand, filled through the canvas, the canvas cleared first as a picture clears it.
void FillBare(benchmark::State& state, QtCanvas& canvas, const std::vector<Polygon>& faces) {
  for (auto _ : state) {
    canvas.ClearCanvas();
    for (const Polygon& face : faces) {
      canvas.SetFillColour(face.Colour);
      canvas.FillPolygonPx(face.Corners.data(), static_cast<int>(face.Corners.size()));
    }
    canvas.RefreshCanvas();
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }
  state.counters["faces"] = static_cast<double>(faces.size());
}

void BM_Step6BareFill(benchmark::State& state) {
  LargestDome& d = Dome();
  SelectStep(d.st, 6);
  d.st.GifMode = 0;
  RecordingCanvas recorder;
  DrawDome(d.st, recorder, d.win, d.files, PassKind::Shaded);
  FillBare(state, d.canvas, DistinctFaces(recorder.Fills));
}
BENCHMARK(BM_Step6BareFill)->Unit(benchmark::kMillisecond);

void BM_Step7BareFill(benchmark::State& state) {
  LargestDome& d = Dome();
  SelectStep(d.st, 7);
  d.st.GifMode = 0;
  RecordingCanvas recorder;
  DrawDome(d.st, recorder, d.win, d.files, PassKind::WireFrame);
  DrawDualDome(d.st, recorder, d.win, d.files);
  FillBare(state, d.canvas, DistinctFaces(recorder.Fills));
}
BENCHMARK(BM_Step7BareFill)->Unit(benchmark::kMillisecond);

// Step 6 of N = 5, b = 0, as a grows: T = a² triangles a face.
void BM_Step6Growth(benchmark::State& state) {
  DomeState st;
  ClockedWindow win;
  DomeFiles files{st, win};
  QtCanvas canvas;
  canvas.resize(633, 481);
  BuildDome(st, win, 5, static_cast<int>(state.range(0)), 0, true, canvas.PixelWidth(), canvas.PixelHeight());
  st.AppDir = "/nonexistent-orbelo-bench/";
  canvas.SetWorldWindow(st.WorldLeft, st.WorldTop, st.WorldRight, st.WorldBottom);
  canvas.SetPenColour(MakeRgb(0, 0, 0));
  SelectStep(st, 6);
  for (auto _ : state) {
    DrawDome(st, canvas, win, files, PassKind::Shaded);
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }
  state.counters["T"] = static_cast<double>(st.Density);
}
BENCHMARK(BM_Step6Growth)->Arg(5)->Arg(10)->Arg(20)->Arg(33)->ArgName("a")->Unit(benchmark::kMillisecond);

// Step 7 run alone: the mode-1 pass that fills the corner tables, then the dual dome.
void BM_Step7(benchmark::State& state) {
  LargestDome& d = Dome();
  SelectStep(d.st, 7);
  d.st.GifMode = 0;
  for (auto _ : state) {
    DrawDome(d.st, d.canvas, d.win, d.files, PassKind::WireFrame);
    DrawDualDome(d.st, d.canvas, d.win, d.files);
    benchmark::DoNotOptimize(d.canvas.Image().constBits());
  }
}
BENCHMARK(BM_Step7)->Unit(benchmark::kMillisecond);

// The mode-1 pass alone: the corner tables of the dual.
void BM_CornerTables(benchmark::State& state) {
  LargestDome& d = Dome();
  SelectStep(d.st, 7);
  d.st.GifMode = 0;
  for (auto _ : state) {
    DrawDome(d.st, d.canvas, d.win, d.files, PassKind::WireFrame);
    benchmark::DoNotOptimize(d.st.HexagonVertices(1, 1, 1));
  }
}
BENCHMARK(BM_CornerTables)->Unit(benchmark::kMillisecond);

// The dual dome alone, from corner tables already filled.
void BM_DualDomeOnly(benchmark::State& state) {
  LargestDome& d = Dome();
  SelectStep(d.st, 7);
  d.st.GifMode = 0;
  DrawDome(d.st, d.canvas, d.win, d.files, PassKind::WireFrame);
  for (auto _ : state) {
    DrawDualDome(d.st, d.canvas, d.win, d.files);
    benchmark::DoNotOptimize(d.canvas.Image().constBits());
  }
}
BENCHMARK(BM_DualDomeOnly)->Unit(benchmark::kMillisecond);

// The 36 frames kept in memory: at the size of the picture (animation:0), and at the size
// the animation mode gives the dome (animation:1), the only one at which they are drawn.
void BM_Step6Frames(benchmark::State& state) {
  LargestDome& d = state.range(0) != 0 ? AnimationDome() : Dome();
  SelectStep(d.st, 6);
  const std::int16_t gif = d.st.GifMode;
  d.st.GifMode = 1;
  InMemoryFrames frames(d.canvas);
  for (auto _ : state) {
    frames.Frames.clear();
    DrawDomeFrames(d.st, frames, d.win, d.files);
    if (frames.Frames.size() != 36) state.SkipWithError("not 36 frames");
  }
  d.st.GifMode = gif;
}
BENCHMARK(BM_Step6Frames)->Arg(0)->Arg(1)->ArgName("animation")->Unit(benchmark::kMillisecond);

}  // namespace

ORBELO_QT_BENCHMARK_MAIN()
