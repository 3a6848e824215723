#include "geometry/lattice.h"

#include <numeric>

#include "geometry/record_text.h"

namespace {

// Class of an outside point, by the edge it lies beyond.
const char* OutsideClass(int u1, int u2, int u3) {
  if (u3 < 0) return "E1";
  if (u1 < 0) return "E2";
  if (u2 < 0) return "E3";
  return nullptr;
}

std::string Joined(int s1, int t1, int s2, int t2, int s3, int t3) {
  return LatticeKey(s1, t1) + "&" + LatticeKey(s2, t2) + "&" + LatticeKey(s3, t3);
}

}  // namespace

namespace {

// The same weights in exact integers for lattice points and in doubles for line ends.
template <class Number>
Number Weight(const DomeState& st, Number s, Number t, int k) {
  const Number a = st.LatticeA, b = st.LatticeB;
  switch (k) {
    case 1: return st.Density - a * s - (a + b) * t;
    case 2: return (a + b) * s + b * t;
    case 3: return a * t - b * s;
    default: return 0;
  }
}

}  // namespace

int BarycentricCoordinate(const DomeState& st, int s, int t, int k) { return Weight(st, s, t, k); }

double BarycentricCoordinate(const DomeState& st, double s, double t, int k) { return Weight(st, s, t, k); }

void ClassifyOutsidePoint(DomeState& st, int s, int t) {
  if (!st.PointClass.Contains(t, s)) return;
  const char* cls = OutsideClass(BarycentricCoordinate(st, s, t, 1), BarycentricCoordinate(st, s, t, 2),
                                 BarycentricCoordinate(st, s, t, 3));
  if (cls) st.PointClass(t, s) = cls;
}

void BuildModelLattice(DomeState& st) {
  const std::int16_t a = st.LatticeA, b = st.LatticeB;
  st.Density = static_cast<std::int16_t>(a * (a + b) + b * b);
  // gcd(a, 0) = gcd(a, a) = a.
  st.LatticeGcd = static_cast<std::int16_t>(std::gcd(a, b));

  // The points of the closed face, scanned by s, then t.
  st.PointClass.Resize(-1, a + b, -b - 1, a);
  st.ModelPoints.Resize((a + b + 1) * (a + b + 1));
  int count = 0;
  for (int s = -b; s <= a; ++s)
    for (int t = 0; t <= a + b; ++t) {
      const int u1 = BarycentricCoordinate(st, s, t, 1), u2 = BarycentricCoordinate(st, s, t, 2),
                u3 = BarycentricCoordinate(st, s, t, 3);
      if (u1 < 0 || u2 < 0 || u3 < 0) continue;
      const char* cls = s == 0 && t == 0         ? "S1"
                        : s == a && t == b       ? "S2"
                        : s == -b && t == a + b  ? "S3"
                        : u3 == 0                ? "A1"
                        : u1 == 0                ? "A2"
                        : u2 == 0                ? "A3"
                                                 : "In";
      st.PointClass(t, s) = cls;
      st.ModelPoints(++count).assign(LatticeKey(s, t)).append(cls);
    }
  st.ModelPointCount = static_cast<std::int16_t>(count);
  st.ModelPoints.Shrink(count);

  // Six segments and six triangles around every point that is not a corner.
  st.LatticeSegments.Resize(6 * count);
  st.LatticeTriangles.Resize(6 * count);
  st.LatticeTrianglePts.Resize(6 * count);
  st.CornerTriangles = {};
  const std::string corners[3] = {Joined(0, 1, 0, 0, 1, 0), Joined(a - 1, b, a, b, a - 1, b + 1),
                                  Joined(1 - b, a + b - 1, -b, a + b, -b, a + b - 1)};
  // The point each corner triangle turns about: only its records need comparing.
  const int cornerS[3] = {0, a - 1, 1 - b}, cornerT[3] = {1, b, a + b - 1};
  int n = 0;
  for (int p = 1; p <= count; ++p) {
    const std::string& record = st.ModelPoints(p);
    if (record[6] == 'S') continue;
    int s = 0, t = 0;
    ParseLatticeKey(record, s, t);
    int ns[6], nt[6];
    for (int i = 1; i <= 6; ++i) {
      ns[i - 1] = s + st.NeighbourSteps(1, i);
      nt[i - 1] = t + st.NeighbourSteps(2, i);
      if (st.PointClass.Contains(nt[i - 1], ns[i - 1]) && st.PointClass(nt[i - 1], ns[i - 1]).empty())
        ClassifyOutsidePoint(st, ns[i - 1], nt[i - 1]);
      std::string& segment = st.LatticeSegments(++n);
      segment.assign(record, 0, kLatticeKeyWidth).append(1, '&').append(LatticeKey(ns[i - 1], nt[i - 1]));
    }
    for (int i = 0; i < 6; ++i) {
      const int m = n - 5 + i;
      const int next = i < 5 ? m + 1 : n - 5;  // neighbour 1 follows neighbour 6
      const std::string& from = st.LatticeSegments(m);
      const std::string& to = st.LatticeSegments(next);
      std::string& triangle = st.LatticeTriangles(m);
      triangle.reserve(from.size() + 1 + kLatticeKeyWidth);
      triangle.assign(from).append(1, '&').append(to, kLatticeKeyWidth + 1, kLatticeKeyWidth);
      st.LatticeTrianglePts(m) = {{static_cast<std::int16_t>(s), static_cast<std::int16_t>(ns[i]),
                                   static_cast<std::int16_t>(ns[(i + 1) % 6])},
                                  {static_cast<std::int16_t>(t), static_cast<std::int16_t>(nt[i]),
                                   static_cast<std::int16_t>(nt[(i + 1) % 6])}};
      // A corner triangle is always the first, third or fifth of its point.
      if (i < 5)
        for (int k = 0; k < 3; ++k)
          if (s == cornerS[k] && t == cornerT[k] && triangle == corners[k]) st.CornerTriangles(k + 1) = static_cast<std::int16_t>(m);
    }
  }
}

void SetNeighbourSteps(DomeState& st) {
  static constexpr int kSteps[6][2] = {{0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}};
  st.NeighbourSteps.Resize(2, 6);
  for (int k = 1; k <= 6; ++k) {
    st.NeighbourSteps(1, k) = static_cast<std::int16_t>(kSteps[k - 1][0]);
    st.NeighbourSteps(2, k) = static_cast<std::int16_t>(kSteps[k - 1][1]);
  }
}
