#include "render/covered_fills.h"

#include <algorithm>
#include <cstdint>

namespace {

// The corners read from their least rotation, so the same cyclic order gives one key.
struct Key {
  std::array<std::int64_t, PendingFill::kMaxCorners> P{};
  int Count = 0;
  bool operator==(const Key&) const = default;
};

std::int64_t Packed(PixelPoint p) { return (static_cast<std::int64_t>(p.X) << 32) + static_cast<std::uint32_t>(p.Y); }

Key LeastRotation(const PendingFill& fill) {
  const int n = std::clamp(fill.Count, 0, PendingFill::kMaxCorners);
  Key best;
  best.Count = n;
  for (int r = 0; r < n; ++r) {
    Key k;
    k.Count = n;
    for (int c = 0; c < n; ++c) k.P[c] = Packed(fill.Corner[(r + c) % n]);
    if (r == 0 || std::lexicographical_compare(k.P.begin(), k.P.begin() + n, best.P.begin(), best.P.begin() + n))
      best = k;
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

}  // namespace

void MarkCoveredFills(std::vector<PendingFill>& fills) {
  // The near-edge fills by the mix of their polygon, then in drawing order. A fill is
  // covered when a later one of its run has the very same polygon.
  struct Keyed {
    std::uint64_t Mix;
    std::size_t At;
    bool operator<(const Keyed& o) const { return Mix != o.Mix ? Mix < o.Mix : At < o.At; }
  };
  std::vector<Keyed> keyed;
  std::vector<Key> keys;
  for (std::size_t i = 0; i < fills.size(); ++i) {
    if (!fills[i].NearEdge) continue;
    keys.push_back(LeastRotation(fills[i]));
    keyed.push_back({Mixed(keys.back()), keys.size() - 1});
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::size_t> fillOf;
  fillOf.reserve(keys.size());
  for (std::size_t i = 0; i < fills.size(); ++i)
    if (fills[i].NearEdge) fillOf.push_back(i);
  for (std::size_t i = 0; i < keyed.size();) {
    std::size_t end = i + 1;
    while (end < keyed.size() && keyed[end].Mix == keyed[i].Mix) ++end;
    for (std::size_t a = i; a + 1 < end; ++a)
      for (std::size_t b = a + 1; b < end; ++b)
        if (keys[keyed[a].At] == keys[keyed[b].At]) {
          fills[fillOf[keyed[a].At]].Covered = true;
          break;
        }
    i = end;
  }
}
