// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/covered_fills.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// The corners read from their least rotation, so the same cyclic order gives one key (a
// triangle's in increasing order).
struct Key {
  std::array<std::int64_t, PendingFill::kMaxCorners> P{};
  int Count = 0;
  bool operator==(const Key&) const = default;
};

std::int64_t Packed(PixelPoint p) { return (static_cast<std::int64_t>(p.X) << 32) + static_cast<std::uint32_t>(p.Y); }

Key LeastRotation(const PendingFill& fill) {
  const int n = std::clamp(fill.Count, 0, PendingFill::kMaxCorners);
  if (n == 3) {
    // A triangle fills the same pixels whatever the order of its corners: they are sorted.
    Key k;
    k.Count = 3;
    // By least and greatest rather than by swaps: the order of the corners is no guess
    // the processor can make ahead.
    const std::int64_t a = Packed(fill.Corner[0]), b = Packed(fill.Corner[1]), c = Packed(fill.Corner[2]);
    const std::int64_t low = std::min(a, b), high = std::max(a, b);
    const std::int64_t middle = std::min(high, c);
    k.P[0] = std::min(low, middle);
    k.P[1] = std::max(low, middle);
    k.P[2] = std::max(high, c);
    return k;
  }
  // The least rotation starts at a least corner.
  std::int64_t least = 0;
  for (int c = 0; c < n; ++c)
    if (c == 0 || Packed(fill.Corner[c]) < least) least = Packed(fill.Corner[c]);
  Key best;
  best.Count = n;
  bool first = true;
  for (int r = 0; r < n; ++r) {
    if (Packed(fill.Corner[r]) != least) continue;
    Key k;
    k.Count = n;
    for (int c = 0; c < n; ++c) k.P[c] = Packed(fill.Corner[(r + c) % n]);
    if (first || std::lexicographical_compare(k.P.begin(), k.P.begin() + n, best.P.begin(), best.P.begin() + n))
      best = k;
    first = false;
  }
  return best;
}

// A mix of the key's corners: equal keys give equal numbers.
std::uint64_t Mixed(const Key& k) {
  std::uint64_t h = static_cast<std::uint64_t>(k.Count);
  for (int c = 0; c < k.Count; ++c) {
    h ^= static_cast<std::uint64_t>(k.P[c]) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDull;
  }
  return h;
}

// The same corners in the same cyclic order (a triangle's in any order).
bool SamePolygon(const PendingFill& a, const PendingFill& b) {
  const int n = std::clamp(a.Count, 0, PendingFill::kMaxCorners);
  if (b.Count != a.Count) return false;
  if (n == 3) return LeastRotation(a) == LeastRotation(b);
  const auto same = [](PixelPoint p, PixelPoint q) { return p.X == q.X && p.Y == q.Y; };
  for (int r = 0; r < n; ++r) {
    if (!same(b.Corner[r], a.Corner[0])) continue;
    int c = 1;
    while (c < n && same(b.Corner[(r + c) % n], a.Corner[c])) ++c;
    if (c == n) return true;
  }
  return false;
}

// The near-edge fills in drawing order, from the last back: a fill is covered when a later
// one has the very same polygon. The polygons seen are kept in an open-addressed table by
// their numbers, the polygons themselves compared only when the numbers agree.
void MarkCoveredAmong(const std::vector<PendingFill*>& nearEdge) {
  std::size_t capacity = 16;
  int bits = 4;
  while (capacity < 2 * nearEdge.size()) {
    capacity *= 2;
    ++bits;
  }
  struct Slot {
    std::uint64_t Mix = 0;
    const PendingFill* Fill = nullptr;
  };
  std::vector<Slot> table(capacity);
  for (auto it = nearEdge.rbegin(); it != nearEdge.rend(); ++it) {
    PendingFill& fill = **it;
    const std::uint64_t mix = fill.Mix != 0 ? fill.Mix : PolygonMix(fill);
    // The slot from the number's top bits: its low bits are made from the rows of the
    // corners alone, and neighbouring triangles share rows.
    std::size_t at = static_cast<std::size_t>(mix >> (64 - bits));
    bool seen = false;
    for (; table[at].Fill; at = (at + 1) & (capacity - 1))
      if (table[at].Mix == mix && SamePolygon(*table[at].Fill, fill)) {
        seen = true;
        break;
      }
    if (seen) fill.Covered = true;
    else table[at] = {mix, &fill};
  }
}

}  // namespace

std::uint64_t PolygonMix(const PendingFill& fill) {
  const std::uint64_t mix = Mixed(LeastRotation(fill));
  return mix != 0 ? mix : 1;  // 0 stands for not worked out
}

void MarkCoveredFills(std::vector<PendingFill>& fills) {
  std::vector<PendingFill*> nearEdge;
  for (PendingFill& fill : fills)
    if (fill.NearEdge) nearEdge.push_back(&fill);
  MarkCoveredAmong(nearEdge);
}

void MarkCoveredFills(const std::vector<std::vector<PendingFill>*>& faces) {
  std::vector<PendingFill*> nearEdge;
  for (auto* face : faces)
    for (PendingFill& fill : *face)
      if (fill.NearEdge) nearEdge.push_back(&fill);
  MarkCoveredAmong(nearEdge);
}
