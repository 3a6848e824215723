#pragma once
// Sizes the polyhedron tables of a record for N the way a drawing does before the
// vertices and the topology are built.

#include <cmath>
#include <cstdint>

#include "app/dome_state.h"

inline void SizePolyhedronTablesFor(DomeState& st, int n, int gifMode = 0) {
  st.Phi = static_cast<float>((std::sqrt(5.0) + 1) / 2);
  st.FacesPerVertex = static_cast<std::int16_t>(n);
  st.GifMode = static_cast<std::int16_t>(gifMode);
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

// The start-up steps of the lattice neighbours, once around a point.
inline void SetStartNeighbourSteps(DomeState& st) {
  const int steps[6][2] = {{0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}};
  for (int k = 1; k <= 6; ++k) {
    st.NeighbourSteps(1, k) = static_cast<std::int16_t>(steps[k - 1][0]);
    st.NeighbourSteps(2, k) = static_cast<std::int16_t>(steps[k - 1][1]);
  }
}
