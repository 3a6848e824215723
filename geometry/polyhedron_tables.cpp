// SPDX-License-Identifier: GPL-3.0-or-later
#include <cassert>

#include "geometry/polyhedron.h"

// Derives the face, edge and vertex counts from n and sizes the tables that the topology builder
// later fills; that builder returns early when they are too small.
void SizePolyhedronTables(DomeState& st, std::int16_t n) {
  assert(n >= 3 && n <= 5);
  st.FacesPerVertex = n;
  // n = 5 gives 20 faces, 30 edges and 12 vertices.
  st.PolyFaceCount = static_cast<std::int16_t>(4 * n / (6 - n));
  st.PolyEdgeCount = static_cast<std::int16_t>(6 * n / (6 - n));
  st.PolyVertexCount = static_cast<std::int16_t>(12 / (6 - n));
  const int f0 = st.PolyFaceCount, e0 = st.PolyEdgeCount, v0 = st.PolyVertexCount;
  st.NgonVertices.Resize(5, n * v0);
  st.BaseVertices.Resize(3, v0);
  st.ViewVertices.Resize(3, v0);
  st.FaceVertices.Resize(f0);
  st.FaceVerticesSorted.Resize(f0);
  st.AdjacencyTriplets.Resize(f0);
  st.EdgeList.Resize(e0);
  // Indexed by vertex; e0 exceeds v0 for each allowed n.
  st.VertexNeighbours.Resize(e0);
  st.VertexFaces.Resize(n, v0);
}
