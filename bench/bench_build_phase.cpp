// The build phase of a drawing: vertices, topology and the model-face lattice, as a
// table pick runs them, for the icosahedron with the two largest lattices.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "app/dome_state.h"
#include "geometry/lattice.h"
#include "geometry/polyhedron.h"
#include "support/fake_window.h"

namespace {

void SizeTables(DomeState& st) {
  const int n = st.FacesPerVertex;
  const int f0 = 4 * n / (6 - n), e0 = 6 * n / (6 - n), v0 = 12 / (6 - n);
  st.PolyFaceCount = static_cast<std::int16_t>(f0);
  st.PolyEdgeCount = static_cast<std::int16_t>(e0);
  st.PolyVertexCount = static_cast<std::int16_t>(v0);
  st.NgonVertices.Resize(5, n * v0);
  st.BaseVertices.Resize(3, v0);
  st.ViewVertices.Resize(3, v0);
  st.FaceVertices.Resize(f0);
  st.FaceVerticesSorted.Resize(f0);
  st.AdjacencyTriplets.Resize(f0);
  st.EdgeList.Resize(e0);
  st.VertexNeighbours.Resize(e0);
  st.VertexFaces.Resize(n, v0);
}

void BuildPhase(benchmark::State& state, const char* a, const char* b) {
  DomeState st;
  st.Phi = static_cast<float>((std::sqrt(5.0) + 1) / 2);
  st.FacesPerVertex = 5;
  const int steps[6][2] = {{0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}};
  for (int k = 1; k <= 6; ++k) {
    st.NeighbourSteps(1, k) = static_cast<std::int16_t>(steps[k - 1][0]);
    st.NeighbourSteps(2, k) = static_cast<std::int16_t>(steps[k - 1][1]);
  }
  FakeWindow win;
  win.SetText("txta", a);
  win.SetText("txtb", b);
  for (auto _ : state) {
    SizeTables(st);
    BuildPolyhedronVertices(st);
    BuildPolyhedronTopology(st);
    BuildModelLattice(st, win);
    benchmark::DoNotOptimize(st.LatticeTriangles);
  }
  if (!win.Messages.empty()) state.SkipWithError("the lattice parameters were refused");
}

}  // namespace

BENCHMARK_CAPTURE(BuildPhase, icosahedron_33_0, "33", "0")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BuildPhase, icosahedron_22_16, "22", "16")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
