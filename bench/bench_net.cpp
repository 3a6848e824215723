// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the paper model: the net of (5, 8, 0), and of the largest dome (5, 33, 0),
// normal and dual, unfolded and laid on pages; then the same written as a PDF file, as
// «Patron à imprimer…» and --net do. The yardstick is the solid the net starts from,
// built alone (BuildDomeMesh): the ratio tells what the unfolding and the pages add.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/qt_benchmark_main.h"
#include "construction/net.h"
#include "geometry/dome_mesh.h"
#include "platform/net_document.h"

namespace {

NetRequest RequestFor(int a, bool dual) {
  NetRequest request;
  request.facesPerVertex = 5, request.a = a, request.b = 0, request.dual = dual;
  request.faceColour = NetFaceColours(true);
  return request;
}

void SolidAlone(benchmark::State& state) {
  const int a = int(state.range(0));
  const DomeShape shape = state.range(1) ? DomeShape::Dual : DomeShape::Normal;
  for (auto _ : state) benchmark::DoNotOptimize(BuildDomeMesh(5, a, 0, shape));
}

void NetLaidOut(benchmark::State& state) {
  const NetRequest request = RequestFor(int(state.range(0)), state.range(1) != 0);
  std::size_t pages = 0;
  for (auto _ : state) {
    const NetBuild build = BuildNet(request);
    if (!build.layout) state.SkipWithError(build.reason.c_str());
    pages = build.layout ? build.layout->pages.size() : 0;
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = double(pages);
}

// A folder of its own for the files written, removed when the program ends.
std::string ScratchFolder() {
  static const struct Scratch {
    Scratch() {
      std::string pattern = (std::filesystem::temp_directory_path() / "orbelo-bench-XXXXXX").string();
      if (mkdtemp(pattern.data())) path = pattern + "/";
    }
    ~Scratch() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
  } scratch;
  return scratch.path.empty() ? std::filesystem::temp_directory_path().string() + "/" : scratch.path;
}

void NetWrittenAsPdf(benchmark::State& state) {
  const NetRequest request = RequestFor(int(state.range(0)), state.range(1) != 0);
  const std::string path = ScratchFolder() + "patron.pdf";
  for (auto _ : state) {
    const NetBuild build = BuildNet(request);
    if (!build.layout || WriteNetDocument(*build.layout, path, NetFileKind::Pdf, "Patron"))
      state.SkipWithError("the net was not written");
  }
  state.counters["pdf_bytes"] = double(std::filesystem::file_size(path));
}

// (a, dual): the (5, 8, 0) of the classroom, and the largest dome and its dual.
void Domes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"a", "dual"})->Args({8, 0})->Args({8, 1})->Args({33, 0})->Args({33, 1});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(SolidAlone)->Apply(Domes);
BENCHMARK(NetLaidOut)->Apply(Domes);
BENCHMARK(NetWrittenAsPdf)->Apply(Domes);

}  // namespace

ORBELO_QT_BENCHMARK_MAIN();
