// SPDX-License-Identifier: GPL-3.0-or-later
// What one polygon fill costs the real canvas (offscreen): triangles from the size of the
// largest dome's to the size of a polyhedron face, hexagons, and polygons whose corners
// lie far off the canvas, so that only their visible part is worth drawing.

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include "qt_benchmark_main.h"

#include "platform/qt_canvas.h"

namespace {

QtCanvas& Canvas633() {
  static QtCanvas* canvas = [] {
    auto* c = new QtCanvas;
    c->resize(633, 481);
    c->SetPenColour(MakeRgb(0, 0, 0));
    c->SetFillStyle(FillStyle::Solid);
    return c;
  }();
  return *canvas;
}

// 1 000 triangles of the given size in pixels, spread over the canvas.
void BM_Triangles(benchmark::State& state) {
  QtCanvas& canvas = Canvas633();
  const int size = static_cast<int>(state.range(0));
  for (auto _ : state) {
    canvas.ClearCanvas();
    for (int i = 0; i < 1000; ++i) {
      const int x = 10 + (i * 37) % (600 - size), y = 10 + (i * 53) % (460 - size);
      const PixelPoint p[3] = {{x, y + size}, {x + size, y + size}, {x + size / 2, y}};
      canvas.SetFillColour(MakeRgb(i & 255, (i >> 2) & 255, 200));
      canvas.FillPolygonPx(p, 3);
    }
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Triangles)->Arg(4)->Arg(40)->Arg(400)->ArgName("size")->Unit(benchmark::kMicrosecond);

// 1 000 hexagons about 5 pixels across, as the largest dual dome draws them.
void BM_Hexagons(benchmark::State& state) {
  QtCanvas& canvas = Canvas633();
  for (auto _ : state) {
    canvas.ClearCanvas();
    for (int i = 0; i < 1000; ++i) {
      const int x = 20 + (i % 100) * 6, y = 20 + (i / 100) * 6;
      const PixelPoint p[6] = {{x, y}, {x + 2, y}, {x + 3, y + 2}, {x + 2, y + 4}, {x, y + 4}, {x - 1, y + 2}};
      canvas.SetFillColour(MakeRgb(i & 255, 100, 200));
      canvas.FillPolygonPx(p, 6);
    }
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Hexagons)->Unit(benchmark::kMicrosecond);

// 100 triangles each with two corners far outside, crossing the canvas.
void BM_FarCorners(benchmark::State& state) {
  QtCanvas& canvas = Canvas633();
  for (auto _ : state) {
    canvas.ClearCanvas();
    for (int i = 0; i < 100; ++i) {
      const PixelPoint p[3] = {{300 + i, 200}, {-2000000000, 100000000 * (i % 7)}, {2000000000, -150000000 * (i % 5)}};
      canvas.SetFillColour(MakeRgb(i, 100, 200));
      canvas.FillPolygonPx(p, 3);
    }
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FarCorners)->Unit(benchmark::kMicrosecond);

}  // namespace

ORBELO_QT_BENCHMARK_MAIN()
