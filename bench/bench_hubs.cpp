// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the hubs to print of the icosahedral dome (5, 3, 0): every part of the whole
// sphere (3 types) and of its 5/8 cap (6 parts, two of them with a foot), each united and
// bored by CGAL, and the files' bytes made from them. Beside them, as a yardstick of the
// same dome, the solid and its construction table alone: what the parts stand on; and the
// cap's parts built one after the other on one thread.

#include <benchmark/benchmark.h>

#include <string>

#include "construction/construction_table.h"
#include "geometry/dome_mesh.h"
#include "output/meshes/hub_files.h"

namespace {

HubsRequest Request(double cut, const char* cutText) {
  HubsRequest request;
  request.dome.facesPerVertex = 5, request.dome.a = 3, request.dome.b = 0;
  request.dome.cutFraction = cut;
  request.dome.cutText = cutText;
  return request;
}

void PartsOf(benchmark::State& state, const HubsRequest& request) {
  std::size_t triangles = 0, parts = 0;
  for (auto _ : state) {
    const PrintableHubsBuilding built = BuildPrintableHubs(request);
    if (!built.hubs) {
      state.SkipWithError(built.problem.c_str());
      return;
    }
    triangles = 0;
    for (const HubSolid& solid : built.hubs->solids) triangles += solid.triangles.size();
    parts = built.hubs->solids.size();
    benchmark::DoNotOptimize(triangles);
  }
  state.counters["parts"] = double(parts);
  state.counters["triangles"] = double(triangles);
}

void PartsOfTheWholeSphere(benchmark::State& state) { PartsOf(state, Request(1, "")); }
BENCHMARK(PartsOfTheWholeSphere)->Unit(benchmark::kMillisecond)->UseRealTime();

void PartsOfTheFiveEighthsCap(benchmark::State& state) { PartsOf(state, Request(0.625, "5/8")); }
BENCHMARK(PartsOfTheFiveEighthsCap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same parts one after the other on one thread: what the helper threads save.
void PartsOfTheFiveEighthsCapOneByOne(benchmark::State& state) {
  const HubsRequest request = Request(0.625, "5/8");
  const PrintableHubsBuilding built = BuildPrintableHubs(request);
  if (!built.hubs) {
    state.SkipWithError(built.problem.c_str());
    return;
  }
  for (auto _ : state)
    for (const HubPart& part : built.hubs->plan.parts) benchmark::DoNotOptimize(BuildHubSolid(built.hubs->plan, part).solid);
}
BENCHMARK(PartsOfTheFiveEighthsCapOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

// The files' bytes (every STL, the plate, the list) from parts already built.
void FilesOfTheFiveEighthsCap(benchmark::State& state) {
  const HubsRequest request = Request(0.625, "5/8");
  const PrintableHubsBuilding built = BuildPrintableHubs(request);
  if (!built.hubs) {
    state.SkipWithError(built.problem.c_str());
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const HubFile& file : HubFiles(request, *built.hubs)) bytes += file.bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(FilesOfTheFiveEighthsCap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: the cap and its construction table, without any part.
void TableOfTheFiveEighthsCap(benchmark::State& state) {
  for (auto _ : state) {
    const ConstructionTable table = BuildConstructionTable(CutDome(BuildDomeMesh(5, 3, 0, DomeShape::Normal), 0.625));
    benchmark::DoNotOptimize(table.hubs.size());
  }
}
BENCHMARK(TableOfTheFiveEighthsCap)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
