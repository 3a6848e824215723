// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plane geometry of the net: points, turns, and whether two convex polygons overlap.

#include <algorithm>
#include <cmath>
#include <vector>

struct Flat {
  double x = 0, y = 0;
};

inline Flat operator+(Flat p, Flat q) { return {p.x + q.x, p.y + q.y}; }
inline Flat operator-(Flat p, Flat q) { return {p.x - q.x, p.y - q.y}; }
inline Flat operator*(double k, Flat p) { return {k * p.x, k * p.y}; }
inline double Cross(Flat p, Flat q) { return p.x * q.y - p.y * q.x; }
inline double DotFlat(Flat p, Flat q) { return p.x * q.x + p.y * q.y; }
inline double Length(Flat p) { return std::hypot(p.x, p.y); }

// A turn and a shift of the plane: p → R p + shift, R a rotation by (cos, sin).
struct Motion {
  double cos = 1, sin = 0;
  Flat shift;
  Flat operator()(Flat p) const { return {cos * p.x - sin * p.y + shift.x, sin * p.x + cos * p.y + shift.y}; }
};

// The motion that takes a to p and the direction a→b to the direction p→q (|ab| = |pq|).
inline Motion MotionOnto(Flat a, Flat b, Flat p, Flat q) {
  const Flat from = b - a, to = q - p;
  const double lf = Length(from), lt = Length(to);
  Motion m;
  m.cos = (from.x * to.x + from.y * to.y) / (lf * lt);
  m.sin = (from.x * to.y - from.y * to.x) / (lf * lt);
  m.shift = {0, 0};
  const Flat ra = m(a);
  m.shift = p - ra;
  return m;
}

// True when the insides of two convex polygons (counter-clockwise) overlap by more than
// depth: no edge direction of either separates them. Polygons that only share an edge or
// a corner do not overlap.
inline bool ConvexOverlap(const Flat* p, int np, const Flat* q, int nq, double depth) {
  auto separated = [depth](const Flat* a, int na, const Flat* b, int nb) {
    for (int i = 0; i < na; ++i) {
      const Flat e = a[(i + 1) % na] - a[i];
      const Flat n = {e.y, -e.x};  // outward for a counter-clockwise polygon
      const double len = Length(n);
      if (len == 0) continue;
      const double base = DotFlat(n, a[i]) / len;
      double least = 1e300;
      for (int j = 0; j < nb; ++j) least = std::min(least, DotFlat(n, b[j]) / len);
      if (least >= base - depth) return true;
    }
    return false;
  };
  return !separated(p, np, q, nq) && !separated(q, nq, p, np);
}
