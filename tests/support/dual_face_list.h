// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every face of the dual dome in drawing order, N-gons first, as the tests look at them.

#include <vector>

#include "core/dome_state.h"
#include "render/dual_faces.h"

inline std::vector<DualFace> BuildDualFaces(const DomeState& st, bool turned = false, double angle = 0) {
  std::vector<DualFace> faces;
  const std::vector<int> order = NgonRecordOrder(st);
  for (int v = 1; v <= st.PolyVertexCount; ++v) faces.push_back(NgonFace(st, order, v, turned, angle));
  const int hexagons = HexagonCount(st);
  for (int h = 1; h <= hexagons; ++h) faces.push_back(HexagonFace(st, h, turned, angle));
  return faces;
}
