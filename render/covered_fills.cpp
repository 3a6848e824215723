#include "render/covered_fills.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_set>

namespace {

// The corners read from their least rotation, so the same cyclic order gives one key.
struct Key {
  std::array<std::int64_t, PendingFill::kMaxCorners> P{};
  int Count = 0;
  bool operator==(const Key&) const = default;
};

struct KeyHash {
  std::size_t operator()(const Key& k) const {
    std::size_t h = static_cast<std::size_t>(k.Count);
    for (int c = 0; c < k.Count; ++c) h = h * 1000003 ^ std::hash<std::int64_t>()(k.P[c]);
    return h;
  }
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

}  // namespace

void MarkCoveredFills(std::vector<PendingFill>& fills) {
  std::unordered_set<Key, KeyHash> later;
  later.reserve(fills.size() / 4);
  for (auto it = fills.rbegin(); it != fills.rend(); ++it) {
    if (!it->NearEdge) continue;
    if (!later.insert(LeastRotation(*it)).second) it->Covered = true;
  }
}
