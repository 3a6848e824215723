// SPDX-License-Identifier: GPL-3.0-or-later
// The build phase of a drawing: vertices, topology and the model-face lattice, as a
// table pick runs them, for the icosahedron with the two largest lattices.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "core/dome_state.h"
#include "app/draw_command.h"
#include "geometry/lattice.h"
#include "geometry/polyhedron.h"
#include "support/fake_window.h"

namespace {

void BuildPhase(benchmark::State& state, const char* a, const char* b) {
  DomeState st;
  st.Phi = static_cast<float>((std::sqrt(5.0) + 1) / 2);
  st.FacesPerVertex = 5;
  SetNeighbourSteps(st);
  FakeWindow win;
  win.SetText("txta", a);
  win.SetText("txtb", b);
  for (auto _ : state) {
    SizePolyhedronTables(st, 5);
    BuildPolyhedronVertices(st);
    BuildPolyhedronTopology(st);
    ReadLatticeBoxes(st, win);
    BuildModelLattice(st);
    benchmark::DoNotOptimize(st.LatticeTriangles);
  }
  if (!win.Messages.empty()) state.SkipWithError("the lattice parameters were refused");
}

}  // namespace

BENCHMARK_CAPTURE(BuildPhase, icosahedron_33_0, "33", "0")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BuildPhase, icosahedron_22_16, "22", "16")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
