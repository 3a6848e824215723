// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plain picture of filled polygons, drawn the simplest way and apart from the program's
// canvas: the yardstick its pictures are measured against, and a second opinion on their
// pixels.
//
// The rules are those of a GDI picture: corners are pixel centres; a pixel is filled when
// its centre lies inside the (convex) polygon, a centre exactly on a left or top edge
// belonging to it and one on a right or bottom edge to what lies beyond; then the outline,
// one pixel wide, both ends of each edge lit, one pixel a step along the longer axis, the
// other coordinate rounded half up from the end with the smaller coordinate along it.

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/canvas.h"
#include "support/fake_canvas.h"

struct PlainPolygon {
  std::vector<PixelPoint> Corners;
  std::uint32_t Fill = 0, Pen = 0;  // 0xffRRGGBB
};

inline std::uint32_t PlainArgb(Rgb c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(RedOf(c)) << 16) | (static_cast<std::uint32_t>(GreenOf(c)) << 8) |
         static_cast<std::uint32_t>(BlueOf(c));
}

// Of the polygons a canvas received, those with different corners, each at the place of
// the last one drawn with its corners (which covers the earlier ones).
inline std::vector<PlainPolygon> DistinctPolygons(const std::vector<CanvasOp>& ops) {
  std::vector<PlainPolygon> all;
  std::vector<std::vector<std::pair<int, int>>> keys;
  std::map<std::vector<std::pair<int, int>>, std::size_t> last;
  for (const CanvasOp& op : ops) {
    if (op.What != CanvasOp::Polygon) continue;
    std::vector<std::pair<int, int>> key;
    for (const PixelPoint& p : op.Points) key.push_back({p.X, p.Y});
    std::sort(key.begin(), key.end());
    last[key] = all.size();
    keys.push_back(std::move(key));
    all.push_back({op.Points, PlainArgb(op.Colour), PlainArgb(op.PenAtTime)});
  }
  std::vector<PlainPolygon> distinct;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (last[keys[i]] == i) distinct.push_back(std::move(all[i]));
  return distinct;
}

class PlainPicture {
 public:
  PlainPicture(int width, int height) : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height, 0xFFFFFFFFu) {}
  int Width() const { return w_; }
  int Height() const { return h_; }
  std::uint32_t At(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  const std::uint32_t* Data() const { return px_.data(); }

  void Clear() { std::fill(px_.begin(), px_.end(), 0xFFFFFFFFu); }

  void Draw(const PlainPolygon& p) {
    const int n = static_cast<int>(p.Corners.size());
    if (n >= 3) Fill(p.Corners.data(), n, p.Fill);
    for (int i = 0; i < n; ++i) {
      Line(p.Corners[i], p.Corners[(i + 1) % n], p.Pen);
      if (n == 2) break;
    }
  }

 private:
  // Row y's centre line meets the edge at x = xa + (y − ya)·dx/dy; the first centre at or
  // right of it is the ceiling.
  static long long CeilDiv(long long a, long long b) { return a / b + ((a % b != 0) && ((a < 0) == (b < 0))); }

  void Fill(const PixelPoint* c, int n, std::uint32_t argb) {
    int top = c[0].Y, bottom = c[0].Y;
    for (int i = 1; i < n; ++i) {
      top = std::min(top, c[i].Y);
      bottom = std::max(bottom, c[i].Y);
    }
    for (int y = std::max(top, 0); y < std::min(bottom, h_); ++y) {
      long long left = 1LL << 40, right = -(1LL << 40);
      for (int i = 0; i < n; ++i) {
        PixelPoint a = c[i], b = c[(i + 1) % n];
        if (a.Y == b.Y) continue;
        if (a.Y > b.Y) std::swap(a, b);
        if (y < a.Y || y >= b.Y) continue;
        const long long x = a.X + CeilDiv(static_cast<long long>(y - a.Y) * (b.X - a.X), b.Y - a.Y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
      const long long from = std::max(left, 0LL), to = std::min<long long>(right, w_);
      std::uint32_t* row = px_.data() + static_cast<std::size_t>(y) * w_;
      for (long long x = from; x < to; ++x) row[x] = argb;
    }
  }

  void Line(PixelPoint a, PixelPoint b, std::uint32_t argb) {
    const bool alongX = std::abs(b.X - a.X) >= std::abs(b.Y - a.Y);
    long long u0 = alongX ? a.X : a.Y, v0 = alongX ? a.Y : a.X, u1 = alongX ? b.X : b.Y, v1 = alongX ? b.Y : b.X;
    if (u1 < u0) {
      std::swap(u0, u1);
      std::swap(v0, v1);
    }
    const long long du = u1 - u0, dv = v1 - v0;
    for (long long k = 0; k <= du; ++k) {
      // v0 + k·dv/du rounded half up, away from v0: ⌊(2k·|dv| + du) / 2du⌋ steps towards v1.
      const long long steps = du == 0 ? 0 : (2 * k * std::abs(dv) + du) / (2 * du);
      const long long u = u0 + k, v = v0 + (dv < 0 ? -steps : steps);
      const long long x = alongX ? u : v, y = alongX ? v : u;
      if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<std::size_t>(y) * w_ + x] = argb;
    }
  }

  int w_, h_;
  std::vector<std::uint32_t> px_;
};
