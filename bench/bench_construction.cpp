// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the builder's outputs for the largest icosahedral dome, N = 5, a = 33, b = 0
// (21 780 triangles): the construction table of the 5/8 cap as CSV, as `--table 5 33 0
// --cut 5/8` prints it, and the mesh file of the whole dome in each format, built and
// written to a file through its temporary name.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "construction/construction_sheet.h"
#include "construction/table_command.h"
#include "output/meshes/mesh_export.h"

namespace {

void TableCsvOfTheFiveEighthsCap(benchmark::State& state) {
  CommandArgs args;
  args.command = "table";
  args.words = {"5", "33", "0"};
  args.values = {{"cut", "5/8"}};
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    if (RunTableCommand(args, out, err) != 0) state.SkipWithError("the table command refused its arguments");
    bytes = out.str().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["csv_bytes"] = double(bytes);
}
BENCHMARK(TableCsvOfTheFiveEighthsCap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The figures alone, from the dome already built: what the sheet adds to the solid.
void TableOfTheFiveEighthsCapFromTheSolid(benchmark::State& state) {
  DomeRequest request;
  request.a = 33;
  request.cutFraction = 0.625;
  request.cutText = "5/8";
  const DomeMesh cap = CutDome(BuildDomeMesh(5, 33, 0, DomeShape::Normal), 0.625);
  for (auto _ : state) benchmark::DoNotOptimize(SheetCsv(SheetOfMesh(request, cap)));
}
BENCHMARK(TableOfTheFiveEighthsCapFromTheSolid)->Unit(benchmark::kMillisecond)->UseRealTime();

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

void MeshFileOfTheWholeDome(benchmark::State& state, const char* ending, DomeShape shape) {
  const std::string path = ScratchFolder() + "dome" + ending;
  const MeshExportRequest request{5, 33, 0, shape, 1, 1};
  for (auto _ : state) {
    if (ExportDomeMesh(path, request)) state.SkipWithError("the mesh file could not be written");
  }
  std::error_code ec;
  state.counters["file_bytes"] = double(std::filesystem::file_size(path, ec));
  std::filesystem::remove(path, ec);
}
BENCHMARK_CAPTURE(MeshFileOfTheWholeDome, obj, ".obj", DomeShape::Normal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(MeshFileOfTheWholeDome, stl, ".stl", DomeShape::Normal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(MeshFileOfTheWholeDome, off, ".off", DomeShape::Normal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(MeshFileOfTheWholeDome, dual_obj, ".obj", DomeShape::Dual)->Unit(benchmark::kMillisecond)->UseRealTime();

// The solid alone, the part every format shares.
void SolidOfTheWholeDome(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BuildDomeMesh(5, 33, 0, DomeShape::Normal));
}
BENCHMARK(SolidOfTheWholeDome)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
