// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The faces of the dual dome, in drawing order: one N-gon about each polyhedron vertex,
// then the hexagons, every corner on the sphere as 32-bit floats.

#include <array>
#include <vector>

#include "core/dome_state.h"
#include "render/covered_fills.h"
#include "render/view.h"

struct DualFace {
  int Count = 0;                                   // N or 6
  std::array<std::array<float, 3>, 6> Corners{};   // x, y, z of corner 1..Count
};

// The record numbers 1..N·V0 of NgonVertices in increasing (vertex, position).
std::vector<int> NgonRecordOrder(const DomeState& st);

// N-gon of vertex v (1..V0), record order from NgonRecordOrder; turned by angle radians
// about the preset axis when turned is true.
DualFace NgonFace(const DomeState& st, const std::vector<int>& order, int v, bool turned, double angle);
// Hexagon h (1..F0·(P − 3)).
DualFace HexagonFace(const DomeState& st, int h, bool turned, double angle);
int HexagonCount(const DomeState& st);

// The face faces the viewer when its mean point does; hexagons test the 32-bit sum of
// their six y values, N-gons the mean. The fill's centre is the mean point.
bool FrontDualFill(const PixelMapping& toPixel, const DualFace& face, PendingFill& fill);
// For each non-corner point of the model face, in order, whether it lies on an edge of the
// face: hexagon h goes round the ((h − 1) mod (P − 3) + 1)-th of them.
std::vector<char> HexagonsNearEdge(const DomeState& st);
// Whether hexagon h goes round a point on an edge of its face, by those flags.
bool HexagonNearEdge(const std::vector<char>& nearEdge, int h);
// The fills of hexagons first .. first + count − 1 that face the viewer, in order, from
// their block of HexagonVertices (x, y, z of corner 1 to 6, hexagon after hexagon), each
// with its polygon number.
void FrontHexagonFills(double radius, const PixelMapping& toPixel, const double* block, int first, int count,
                       const std::vector<char>& nearEdge, std::vector<PendingFill>& fills);
