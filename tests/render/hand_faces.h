// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A polyhedron laid down by hand: vertices at chosen places and faces by their texts, for
// the cases no regular solid shows (a face seen edge-on, two faces equally near).

#include <array>
#include <string>
#include <vector>

#include "core/dome_state.h"
#include "render/dome_test_state.h"

// The start-up constants and the lattice of (a, b), then the given vertices (x, y, z) as
// turned vertices and the given face texts.
inline void LayFaces(DomeState& st, FakeWindow& /*win*/, int a, int b, const std::vector<std::array<float, 3>>& vertices,
                     const std::vector<std::string>& faces) {
  SetDomeConstants(st, 633, 481);
  st.LatticeA = static_cast<std::int16_t>(a);
  st.LatticeB = static_cast<std::int16_t>(b);
  BuildModelLattice(st);
  const int v0 = static_cast<int>(vertices.size()), f0 = static_cast<int>(faces.size());
  st.PolyVertexCount = static_cast<std::int16_t>(v0);
  st.PolyFaceCount = static_cast<std::int16_t>(f0);
  st.Circumradius = 2;
  st.BaseVertices.Resize(3, v0);
  st.ViewVertices.Resize(3, v0);
  for (int v = 1; v <= v0; ++v) {
    for (int r = 1; r <= 3; ++r) st.BaseVertices(r, v) = st.ViewVertices(r, v) = vertices[v - 1][r - 1];
  }
  st.FaceVertices.Resize(f0);
  for (int f = 1; f <= f0; ++f) st.FaceVertices(f) = faces[f - 1];
}
