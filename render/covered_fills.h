// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fills of a picture waiting for their turn, and the ones a later fill covers exactly.

#include <array>
#include <cstdint>
#include <vector>

#include "core/canvas.h"

// A triangle of the normal dome or a face of the dual: its pixel corners and the point
// whose direction gives its shade.
struct PendingFill {
  static constexpr int kMaxCorners = 6;
  std::array<PixelPoint, kMaxCorners> Corner{};
  int Count = 0;
  std::array<double, 3> Centre{};
  int Face = 0;           // the polyhedron face it was met on (normal dome)
  bool NearEdge = false;  // the neighbouring face may meet the same polygon
  bool Covered = false;   // a later fill paints exactly the same pixels
  std::uint64_t Mix = 0;  // PolygonMix, once worked out (0 until then)
};

// A number of the fill's pixel polygon: the same polygon gives the same number.
std::uint64_t PolygonMix(const PendingFill& fill);

// A polygon by the edge of a face is met from the neighbouring face as well. Where both
// meetings give the same pixel polygon (the same corners, turned the same way round;
// for a triangle, the same corners in any order),
// the later fill paints every pixel of the earlier one, so the earlier one is marked
// covered. Only fills near an edge are compared.
void MarkCoveredFills(std::vector<PendingFill>& fills);
// The same for fills held face by face, the faces in drawing order.
void MarkCoveredFills(const std::vector<std::vector<PendingFill>*>& faces);
