// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/dome_points.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/lattice.h"
#include "geometry/record_text.h"
#include "render/dome_tables.h"

// Turns lattice points of the model face into points on a face of the polyhedron, and the model's
// triangle table into numbered points and linked entries. ReadFaceFrame gathers the corners of one
// face, and CarryOntoFace combines them with the barycentric weights of a point. A frame that
// comes back with Valid false holds incomplete corners, so test it before carrying points.
// ReadDomeLattice needs no frame: its result belongs to the model face and serves every face
// alike.
FaceFrame ReadFaceFrame(const DomeState& st, int f) {
  FaceFrame frame;
  const int v0 = std::min<int>(st.PolyVertexCount, st.ViewVertices.Cols());
  if (f < 1 || f > st.FaceVertices.Size() || f > st.AdjacencyTriplets.Size()) return frame;
  std::array<int, 3> far{};
  for (int k = 1; k <= 3; ++k) {
    frame.Number[k - 1] = FaceVertexNumber(st.FaceVertices(f), k, v0);
    far[k - 1] = FaceVertexNumber(st.AdjacencyTriplets(f), k, v0);
    if (frame.Number[k - 1] == 0 || far[k - 1] == 0) return frame;
  }
  for (int k = 0; k < 3; ++k)
    for (int r = 0; r < 3; ++r) frame.V[k][r] = st.ViewVertices(r + 1, frame.Number[k]);
  for (int k = 0; k < 3; ++k) {
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    for (int r = 0; r < 3; ++r) {
      // A point beyond the edge has a negative weight k, and this corner makes it land on the
      // neighbouring face: weights (−T, T, T) give −Ck + Vi + Vj, which is exactly Wk.
      const double sum = double(frame.V[i][r]) + double(frame.V[j][r]) - double(st.ViewVertices(r + 1, far[k]));
      frame.Unfolded[k][r] = static_cast<float>(sum);
    }
  }
  frame.Valid = true;
  return frame;
}

Vec3 CarryOntoFace(const DomeState& st, const FaceFrame& frame, int s, int t) {
  const std::array<int, 3> u{BarycentricCoordinate(st, s, t, 1), BarycentricCoordinate(st, s, t, 2),
                             BarycentricCoordinate(st, s, t, 3)};
  return CarryWithWeights(frame, u, st.Density);
}

DomeLattice ReadDomeLattice(const DomeState& st) {
  DomeLattice lat;
  if (!st.Lattice) return lat;
  const ModelLattice& model = *st.Lattice;
  // P = 5 asks for 12 entries; P of 3 or less gives none, and a shorter table limits the count.
  const int wanted = std::max(0, 6 * (st.ModelPointCount - 3));
  const int count = std::min(wanted, static_cast<int>(model.Triangles.size()));
  for (int k = 1; k <= 3; ++k) {
    const int j = model.CornerEntry[k - 1];
    lat.CornerEntry[k - 1] = j >= 1 && j <= count ? j : 0;
  }

  // Lattice values stay within s −34..33 and t −1..66; a grid over the range met finds
  // each point's number.
  std::vector<std::array<int, 6>> raw;
  raw.reserve(count);
  int sMin = 0, sMax = 0, tMin = 0, tMax = 0;
  for (int j = 1; j <= count; ++j) {
    std::array<int, 6> e{};
    const LatticeTrianglePoints& p = model.Triangles[static_cast<std::size_t>(j - 1)];
    for (int i = 0; i < 3; ++i) {
      e[2 * i] = p.S[i];
      e[2 * i + 1] = p.T[i];
    }
    for (int i = 0; i < 3; ++i) {
      sMin = std::min(sMin, e[2 * i]); sMax = std::max(sMax, e[2 * i]);
      tMin = std::min(tMin, e[2 * i + 1]); tMax = std::max(tMax, e[2 * i + 1]);
    }
    raw.push_back(e);
  }
  lat.EntryCount = static_cast<int>(raw.size());

  const int width = tMax - tMin + 1;
  // One cell per (s, t) in the range met, −1 until a point takes it; points are numbered in order
  // of first meeting.
  std::vector<int> grid(static_cast<std::size_t>(sMax - sMin + 1) * width, -1);
  lat.EntryPoints.resize(raw.size());
  for (std::size_t j = 0; j < raw.size(); ++j) {
    for (int i = 0; i < 3; ++i) {
      const int s = raw[j][2 * i], t = raw[j][2 * i + 1];
      int& slot = grid[static_cast<std::size_t>(s - sMin) * width + (t - tMin)];
      if (slot < 0) {
        slot = static_cast<int>(lat.PointS.size());
        lat.PointS.push_back(static_cast<std::int16_t>(s));
        lat.PointT.push_back(static_cast<std::int16_t>(t));
      }
      lat.EntryPoints[j][i] = slot;
    }
  }

  // Entries naming the same three points, in table order within each group.
  std::vector<std::pair<long long, int>> keyed(raw.size());
  for (std::size_t j = 0; j < raw.size(); ++j) {
    // Sorting a copy makes corner order irrelevant, so (7, 2, 5) and (5, 7, 2) share a key, while
    // EntryPoints keeps the table's order. The key needs point numbers below 2^20.
    std::array<int, 3> p = lat.EntryPoints[j];
    std::sort(p.begin(), p.end());
    const long long key = (static_cast<long long>(p[0]) << 40) | (static_cast<long long>(p[1]) << 20) | p[2];
    keyed[j] = {key, static_cast<int>(j) + 1};
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<char> pointNearEdge(lat.PointS.size());
  for (std::size_t i = 0; i < lat.PointS.size(); ++i) {
    int least = BarycentricCoordinate(st, lat.PointS[i], lat.PointT[i], 1);
    for (int k = 2; k <= 3; ++k) least = std::min(least, BarycentricCoordinate(st, lat.PointS[i], lat.PointT[i], k));
    // A weight of 0 lies on an edge, a negative one beyond it.
    pointNearEdge[i] = least <= 0;
  }
  lat.NearEdge.resize(raw.size());
  for (std::size_t j = 0; j < raw.size(); ++j) {
    const auto& e = lat.EntryPoints[j];
    lat.NearEdge[j] = pointNearEdge[e[0]] || pointNearEdge[e[1]] || pointNearEdge[e[2]];
  }
  lat.NextSame.assign(raw.size(), 0);
  // Equal keys sort by entry number, so links run forward: entries 4, 9 and 17 of one triangle
  // give 4 → 9 → 17 → 0.
  for (std::size_t i = 0; i + 1 < keyed.size(); ++i)
    if (keyed[i].first == keyed[i + 1].first) lat.NextSame[keyed[i].second - 1] = keyed[i + 1].second;
  return lat;
}
