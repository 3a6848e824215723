// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The convex shapes of one piece of the net, filed by the squares of a grid, to find
// quickly whether a new shape would overlap one already laid.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "construction/net_flat.h"

// A triangle or a tab, counter-clockwise.
struct Shape {
  std::array<Flat, 4> corners;
  int count = 3;
  static Shape Triangle(const std::array<Flat, 3>& t) { return {{t[0], t[1], t[2], Flat{}}, 3}; }
};

// Overlaps shallower than touching are rounding between shapes that only touch.
class ShapeGrid {
 public:
  ShapeGrid(double cell, double touching) : cell_(cell), touching_(touching) {}
  void Clear() {
    cells_.clear();
    shapes_.clear();
  }
  bool Overlaps(const Shape& t) const {
    bool hit = false;
    Visit(t, [&](const std::vector<int>* list) {
      if (!list || hit) return;
      for (int id : *list)
        if (ConvexOverlap(t.corners.data(), t.count, shapes_[std::size_t(id)].corners.data(), shapes_[std::size_t(id)].count, touching_)) {
          hit = true;
          return;
        }
    });
    return hit;
  }
  void Add(const Shape& t) {
    const int id = int(shapes_.size());
    shapes_.push_back(t);
    VisitMaking(t, [&](std::vector<int>& list) { list.push_back(id); });
  }

 private:
  static std::int64_t Key(std::int64_t i, std::int64_t j) { return (i << 32) ^ (j & 0xffffffff); }
  template <class F>
  void Range(const Shape& t, F f) const {
    double x0 = t.corners[0].x, x1 = x0, y0 = t.corners[0].y, y1 = y0;
    for (int k = 0; k < t.count; ++k) {
      const Flat& p = t.corners[std::size_t(k)];
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const auto i0 = std::int64_t(std::floor(x0 / cell_)), i1 = std::int64_t(std::floor(x1 / cell_));
    const auto j0 = std::int64_t(std::floor(y0 / cell_)), j1 = std::int64_t(std::floor(y1 / cell_));
    for (std::int64_t i = i0; i <= i1; ++i)
      for (std::int64_t j = j0; j <= j1; ++j) f(Key(i, j));
  }
  template <class F>
  void Visit(const Shape& t, F f) const {
    Range(t, [&](std::int64_t key) {
      const auto it = cells_.find(key);
      f(it == cells_.end() ? nullptr : &it->second);
    });
  }
  template <class F>
  void VisitMaking(const Shape& t, F f) {
    Range(t, [&](std::int64_t key) { f(cells_[key]); });
  }
  double cell_, touching_;
  std::unordered_map<std::int64_t, std::vector<int>> cells_;
  std::vector<Shape> shapes_;
};

