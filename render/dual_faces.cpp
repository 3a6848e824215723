// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/dual_faces.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/lattice.h"
#include "geometry/record_text.h"
#include "render/dome_pass.h"
#include "render/dome_points.h"
#include "render/sphere_points.h"
#include "render/view.h"

namespace {

// Works out the corner points of the dual dome's N-gons and hexagons from the read-only record and
// turns the faces that look at the viewer into fills. N-gon corners come from stored records,
// which NgonRecordOrder must sort before NgonFace indexes them, or from face centres when the
// lattice has one point. HexagonFace feeds FrontDualFill one face at a time, while
// FrontHexagonFills goes through a raw block of corners and adds the edge flags made by
// HexagonsNearEdge.
int RingSize(const DomeState& st) { return std::min<int>(st.FacesPerVertex, st.VertexFaces.Rows()); }

std::array<float, 3> OntoSphere(double radius, double x, double y, double z) {
  const float length = static_cast<float>(std::sqrt(x * x + y * y + z * z));
  // The centre has no direction to push along, so it is returned unchanged instead of dividing by
  // zero.
  if (length == 0) return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  return {static_cast<float>(x * radius / length), static_cast<float>(y * radius / length),
          static_cast<float>(z * radius / length)};
}

}  // namespace

std::vector<int> NgonRecordOrder(const DomeState& st) {
  // Clamped to the stored columns, so the sort below never reads past the end of NgonVertices.
  const int count = std::min(RingSize(st) * static_cast<int>(st.PolyVertexCount), st.NgonVertices.Cols());
  std::vector<int> order(std::max(0, count));
  for (int i = 0; i < count; ++i) order[i] = i + 1;
  // The sort keys are in rows 4 and 5; without them the records stay in stored order.
  if (st.NgonVertices.Rows() < 5) return order;
  // (vertex, position) pairs are whole numbers held as floats; each pair occurs once.
  std::stable_sort(order.begin(), order.end(), [&st](int a, int b) {
    const float va = st.NgonVertices(4, a), vb = st.NgonVertices(4, b);
    if (va != vb) return va < vb;
    return st.NgonVertices(5, a) < st.NgonVertices(5, b);
  });
  return order;
}

// Stored corners are used as they are, turned or not; just the one-point case pushes its corners
// onto the sphere here.
DualFace NgonFace(const DomeState& st, const std::vector<int>& order, int v, bool turned, double angle) {
  DualFace face;
  const int ringSize = RingSize(st);
  const double radius = st.Circumradius;
  face.Count = ringSize;
  const bool onePoint = LatticeOfOnePoint(st);
  const int v0 = std::min<int>(st.PolyVertexCount, st.ViewVertices.Cols());
  for (int p = 1; p <= ringSize; ++p) {
    auto& corner = face.Corners[p - 1];
    if (!onePoint) {
      // After the sort, each vertex owns ringSize consecutive entries: with ringSize 5, corner 2
      // of vertex 3 is at (3 − 1)·5 + 1 = 11.
      const std::size_t at = static_cast<std::size_t>((v - 1) * ringSize + (p - 1));
      // A corner without a record keeps its zero coordinates, and Count still includes it.
      if (at >= order.size()) continue;
      const int record = order[at];
      const double x = st.NgonVertices(1, record), y = st.NgonVertices(2, record), z = st.NgonVertices(3, record);
      if (turned) {
        const auto q = TurnAboutAxis(st, x, y, z, angle);
        corner = {static_cast<float>(q[0]), static_cast<float>(q[1]), static_cast<float>(q[2])};
      } else {
        corner = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
      }
      continue;
    }
    // a = 1, b = 0: the centre of the p-th face about v, pushed onto the sphere.
    if (v > st.VertexFaces.Cols()) continue;
    const std::string& text = st.VertexFaces(p, v);
    float c[3] = {0, 0, 0};
    bool ok = true;
    int w[3];
    // The call stands before && ok so that all three numbers are read even after one has failed.
    for (int k = 1; k <= 3; ++k) ok = (w[k - 1] = FaceVertexNumber(text, k, v0)) != 0 && ok;
    if (!ok) continue;
    // Summed in double and narrowed to 32 bits before any turning, so turned and unturned faces
    // start from the same centre.
    for (int r = 1; r <= 3; ++r)
      c[r - 1] = static_cast<float>((double(st.ViewVertices(r, w[0])) + st.ViewVertices(r, w[1]) +
                                     st.ViewVertices(r, w[2])) / 3);
    double x = c[0], y = c[1], z = c[2];
    if (turned) {
      const auto q = TurnAboutAxis(st, x, y, z, angle);
      x = q[0]; y = q[1]; z = q[2];
    }
    corner = OntoSphere(radius, x, y, z);
  }
  return face;
}

int HexagonCount(const DomeState& st) {
  // The three corners of a face carry no hexagon: 20 faces with 6 points each want 20·3 = 60.
  // Fewer than three points give none.
  const int wanted = st.PolyFaceCount * std::max(0, st.ModelPointCount - 3);
  return std::min(wanted, st.HexagonVertices.Size3());
}

DualFace HexagonFace(const DomeState& st, int h, bool turned, double angle) {
  DualFace face;
  face.Count = 6;
  for (int c = 1; c <= 6; ++c) {
    double x = st.HexagonVertices(1, c, h), y = st.HexagonVertices(2, c, h), z = st.HexagonVertices(3, c, h);
    if (turned) {
      const auto q = TurnAboutAxis(st, x, y, z, angle);
      x = q[0]; y = q[1]; z = q[2];
    }
    face.Corners[c - 1] = OntoSphere(st.Circumradius, x, y, z);
  }
  return face;
}


bool FrontDualFill(const PixelMapping& toPixel, const DualFace& face, PendingFill& fill) {
  if (face.Count == 0) return false;
  double m[3] = {0, 0, 0};
  float ySum = 0;
  for (int c = 0; c < face.Count; ++c) {
    for (int r = 0; r < 3; ++r) m[r] += face.Corners[c][r];
    ySum += face.Corners[c][1];
  }
  for (double& v : m) v /= face.Count;
  // Count alone picks the test. Both are strict, so a face seen exactly edge-on is dropped.
  const bool front = face.Count == 6 ? ySum > 0 : m[1] > 0;
  if (!front) return false;
  fill.Count = face.Count;
  for (int r = 0; r < 3; ++r) fill.Centre[r] = m[r];
  // The picture plane is x and z; y is depth and is used just for the facing test.
  for (int c = 0; c < face.Count; ++c) fill.Corner[c] = toPixel(face.Corners[c][0], face.Corners[c][2]);
  return true;
}

std::vector<char> HexagonsNearEdge(const DomeState& st) {
  std::vector<char> onEdge;
  // An empty list makes HexagonNearEdge answer false for every hexagon.
  if (!st.Lattice) return onEdge;
  // Corners are skipped, not flagged false, because the flags must line up with the hexagon
  // numbers within a face.
  for (const LatticePoint& point : st.Lattice->Points)
    if (!IsCorner(point.Class)) onEdge.push_back(IsOnEdge(point.Class));
  return onEdge;
}

bool HexagonNearEdge(const std::vector<char>& nearEdge, int h) {
  if (nearEdge.empty() || h < 1) return false;
  // The flags repeat face after face: with 3 flags, hexagon 5 uses index 4 mod 3 = 1, the second
  // flag.
  return nearEdge[static_cast<std::size_t>(h - 1) % nearEdge.size()] != 0;
}

void FrontHexagonFills(double radius, const PixelMapping& toPixel, const double* block, int first, int count,
                       const std::vector<char>& nearEdge, std::vector<PendingFill>& fills) {
  // Four hexagons at a time where the processor can; then one by one.
  thread_local std::vector<int> which;
  // The list outlives the call on its thread, so entries from the last block must go.
  which.clear();
  // The caller's vector may already hold fills; those from this index on belong to this block.
  const std::size_t before = fills.size();
  const int done = FrontHexagonsOf(radius, toPixel, block, count, fills, which);
  for (std::size_t k = before; k < fills.size(); ++k) {
    PendingFill& fill = fills[k];
    // Faces turned away leave gaps, so which gives the place in the block of each fill that was
    // added.
    fill.NearEdge = HexagonNearEdge(nearEdge, first + which[k - before]);
    if (fill.NearEdge) fill.Mix = PolygonMix(fill);
  }
  for (int i = done; i < count; ++i) {
    // Six corners of three doubles make 18 per hexagon.
    const double* corner = block + 18 * i;
    // Pushing a corner onto the sphere keeps the sign of its y: a hexagon whose six
    // corners lie behind cannot face the viewer.
    bool behind = true;
    for (int c = 0; c < 6 && behind; ++c) behind = corner[3 * c + 1] < 0;
    if (behind) continue;
    DualFace face;
    face.Count = 6;
    for (int c = 0; c < 6; ++c)
      face.Corners[c] = OntoSphere(radius, corner[3 * c], corner[3 * c + 1], corner[3 * c + 2]);
    PendingFill fill;
    if (!FrontDualFill(toPixel, face, fill)) continue;
    fill.NearEdge = HexagonNearEdge(nearEdge, first + i);
    if (fill.NearEdge) fill.Mix = PolygonMix(fill);  // for the covered ones, found after
    fills.push_back(fill);
  }
}
