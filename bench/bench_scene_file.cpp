// The largest scene file: 71 040 triangle lines (a = 33, b = 0 on the icosahedron), built
// line by line and written under its temporary name, then renamed.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "output/scene_file.h"
#include "support/fake_window.h"

namespace {
constexpr int kLines = 71040;

void BM_FormatWithPoint(benchmark::State& state) {
  double v = -1.23456;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatWithPoint(v, "0.000"));
    v += 0.001;
  }
}
BENCHMARK(BM_FormatWithPoint);

void BM_LargestSceneFile(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "orbelo-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  DomeState st;
  FakeWindow win;
  st.AppDir = folder + "/";
  st.FacesPerVertex = 5;
  st.LatticeA = 33;
  st.LatticeB = 0;
  st.SceneTrailer = SceneTrailerText(false);
  for (auto _ : state) {
    OpenSceneFile(st);
    for (int i = 1; i <= kLines; ++i) {
      const double t = i * 0.001;
      const ScenePoint corners[3] = {{2 * std::cos(t), 2 * std::sin(t), 0.5},
                                     {std::sin(t), -0.25, 2 * std::cos(t)},
                                     {-1.5, std::cos(t), -std::sin(t)}};
      WriteScenePolygon(st, corners, 3, i == kLines);
    }
    CloseSceneFile(st, win);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LargestSceneFile)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
