// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry/lattice.h"

#include <memory>
#include <numeric>

#include "geometry/record_text.h"

namespace {

// Class of an outside point, by the edge it lies beyond.
const char* OutsideClass(int u1, int u2, int u3) {
  // A point beyond two edges takes the first match, so the order of the tests decides its class.
  // The pairing follows the edge classes: E1 goes with u3 as A1 does, E2 with u1, E3 with u2.
  if (u3 < 0) return "E1";
  if (u1 < 0) return "E2";
  if (u2 < 0) return "E3";
  return nullptr;
}

}  // namespace

int BarycentricCoordinate(const DomeState& st, int s, int t, int k) {
  return LatticeWeight<int>(st.LatticeA, st.LatticeB, st.Density, s, t, k);
}

double BarycentricCoordinate(const DomeState& st, double s, double t, int k) {
  return LatticeWeight<double>(st.LatticeA, st.LatticeB, st.Density, s, t, k);
}

void ClassifyOutsidePoint(DomeState& st, int s, int t) {
  // The table is indexed by t first, then s. Points outside its bounds are passed over, and a
  // point with no negative weight keeps the class it has.
  if (!st.PointClass.Contains(t, s)) return;
  const char* cls = OutsideClass(BarycentricCoordinate(st, s, t, 1), BarycentricCoordinate(st, s, t, 2),
                                 BarycentricCoordinate(st, s, t, 3));
  if (cls) st.PointClass(t, s) = cls;
}

namespace {

// The class as the records write it.
const char* ClassText(LatticePointClass c) {
  switch (c) {
    case LatticePointClass::S1: return "S1";
    case LatticePointClass::S2: return "S2";
    case LatticePointClass::S3: return "S3";
    case LatticePointClass::A1: return "A1";
    case LatticePointClass::A2: return "A2";
    case LatticePointClass::A3: return "A3";
    default: return "In";
  }
}

// Takes the corners as (s, t) pairs but stores all s first, then all t. The order of the three
// points is kept, and equality depends on it.
LatticeTrianglePoints TrianglePoints(int s1, int t1, int s2, int t2, int s3, int t3) {
  return {{static_cast<std::int16_t>(s1), static_cast<std::int16_t>(s2), static_cast<std::int16_t>(s3)},
          {static_cast<std::int16_t>(t1), static_cast<std::int16_t>(t2), static_cast<std::int16_t>(t3)}};
}

}  // namespace

// Needs NeighbourSteps to be set beforehand. A first pass gathers and classes the points of the
// face; a second goes round each point that is not a corner and writes its segments and triangles,
// as text in the state and as numbers in the new lattice.
void BuildModelLattice(DomeState& st) {
  const std::int16_t a = st.LatticeA, b = st.LatticeB;
  // Set before any weight is computed, because BarycentricCoordinate reads it from the state. For
  // a = 2, b = 1 it is 2·3 + 1 = 7.
  st.Density = static_cast<std::int16_t>(a * (a + b) + b * b);
  // gcd(a, 0) = gcd(a, a) = a.
  st.LatticeGcd = static_cast<std::int16_t>(std::gcd(a, b));
  auto lattice = std::make_shared<ModelLattice>();
  lattice->A = a;
  lattice->B = b;
  lattice->Density = st.Density;

  // The points of the closed face, scanned by s, then t.
  st.PointClass.Resize(-1, a + b, -b - 1, a);
  // An upper bound, as s and t each take a + b + 1 values in the scan; Shrink then cuts the table
  // to the points found.
  st.ModelPoints.Resize((a + b + 1) * (a + b + 1));
  int count = 0;
  for (int s = -b; s <= a; ++s)
    for (int t = 0; t <= a + b; ++t) {
      const int u1 = BarycentricCoordinate(st, s, t, 1), u2 = BarycentricCoordinate(st, s, t, 2),
                u3 = BarycentricCoordinate(st, s, t, 3);
      // Zero weights stay in, so edges and corners belong to the face.
      if (u1 < 0 || u2 < 0 || u3 < 0) continue;
      using C = LatticePointClass;
      // Corners are tested before edges because two of their weights are zero and they would
      // otherwise be classed as edge points. For a = 2, b = 1 the corners are (0, 0), (2, 1) and
      // (-1, 3), and at (2, 1) the weights are 0, 7, 0.
      const C cls = s == 0 && t == 0         ? C::S1
                    : s == a && t == b       ? C::S2
                    : s == -b && t == a + b  ? C::S3
                    : u3 == 0                ? C::A1
                    : u1 == 0                ? C::A2
                    : u2 == 0                ? C::A3
                                             : C::In;
      lattice->Points.push_back({static_cast<std::int16_t>(s), static_cast<std::int16_t>(t), cls});
      st.PointClass(t, s) = ClassText(cls);
      st.ModelPoints(++count).assign(LatticeKey(s, t)).append(ClassText(cls));
    }
  st.ModelPointCount = static_cast<std::int16_t>(count);
  st.ModelPoints.Shrink(count);

  // Six segments and six triangles around every point that is not a corner.
  st.LatticeSegments.Resize(6 * count);
  st.LatticeTriangles.Resize(6 * count);
  lattice->Triangles.assign(static_cast<std::size_t>(6 * count), {});
  st.CornerTriangles = {};
  // Each triangle is written from the corner's neighbour, with the points in the order the loop
  // below produces, since the comparison is point by point. With a = b = 1 the single point that
  // is not a corner, (0, 1), gives these three as entries 1, 3 and 5.
  const LatticeTrianglePoints corners[3] = {TrianglePoints(0, 1, 0, 0, 1, 0), TrianglePoints(a - 1, b, a, b, a - 1, b + 1),
                                            TrianglePoints(1 - b, a + b - 1, -b, a + b, -b, a + b - 1)};
  int n = 0;
  for (const LatticePoint& point : lattice->Points) {
    // With a = 1 and b = 0 the points are all corners, so no segment or triangle is written and
    // the corner entries stay 0.
    if (IsCorner(point.Class)) continue;
    const int s = point.S, t = point.T;
    const std::string key = LatticeKey(s, t);
    int ns[6], nt[6];
    for (int i = 1; i <= 6; ++i) {
      ns[i - 1] = s + st.NeighbourSteps(1, i);
      nt[i - 1] = t + st.NeighbourSteps(2, i);
      // An empty text marks a neighbour not classed yet, so the classes given to the face's own
      // points are not overwritten.
      if (st.PointClass.Contains(nt[i - 1], ns[i - 1]) && st.PointClass(nt[i - 1], ns[i - 1]).empty())
        ClassifyOutsidePoint(st, ns[i - 1], nt[i - 1]);
      std::string& segment = st.LatticeSegments(++n);
      segment.assign(key).append(1, '&').append(LatticeKey(ns[i - 1], nt[i - 1]));
    }
    for (int i = 0; i < 6; ++i) {
      // After the six segments n is the number of the last one, so this point's entries run from n
      // - 5 to n. A triangle shares its number with the segment to its first neighbour.
      const int m = n - 5 + i;
      const int next = i < 5 ? m + 1 : n - 5;  // neighbour 1 follows neighbour 6
      const std::string& from = st.LatticeSegments(m);
      const std::string& to = st.LatticeSegments(next);
      std::string& triangle = st.LatticeTriangles(m);
      triangle.reserve(from.size() + 1 + kLatticeKeyWidth);
      // Joins the segment to one neighbour with the second key of the next segment, giving point,
      // neighbour, next neighbour. The cut is by position, so it relies on keys exactly
      // kLatticeKeyWidth long.
      triangle.assign(from).append(1, '&').append(to, kLatticeKeyWidth + 1, kLatticeKeyWidth);
      LatticeTrianglePoints& points = lattice->Triangles[static_cast<std::size_t>(m - 1)];
      points = TrianglePoints(s, t, ns[i], nt[i], ns[(i + 1) % 6], nt[(i + 1) % 6]);
      // A corner triangle is always the first, third or fifth of its point.
      if (i < 5)
        for (int k = 0; k < 3; ++k)
          if (points == corners[k]) {
            // m counts from 1, as the text tables do, whereas the vector of triangles is read at m
            // - 1.
            st.CornerTriangles(k + 1) = static_cast<std::int16_t>(m);
            lattice->CornerEntry[static_cast<std::size_t>(k)] = m;
          }
    }
  }
  // The same lattice drawn again keeps its object, and with it what the pictures built
  // from it.
  if (!st.Lattice || !(*st.Lattice == *lattice)) st.Lattice = std::move(lattice);
}

void SetNeighbourSteps(DomeState& st) {
  // Consecutive steps must lead to adjacent neighbours, because BuildModelLattice makes a triangle
  // from each pair. The starting step matters too: it puts the corner triangles at the first,
  // third and fifth places.
  static constexpr int kSteps[6][2] = {{0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}};
  st.NeighbourSteps.Resize(2, 6);
  for (int k = 1; k <= 6; ++k) {
    st.NeighbourSteps(1, k) = static_cast<std::int16_t>(kSteps[k - 1][0]);
    st.NeighbourSteps(2, k) = static_cast<std::int16_t>(kSteps[k - 1][1]);
  }
}
