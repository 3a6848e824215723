/*
 * Number helpers for mesh files: points scaled to a radius, floats as text that reads back to the
 * same value, and the count of distinct edges.
 */
#include "output/mesh_numbers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>
#include <vector>

FloatPoint ScaledPoint(const MeshPoint& p, double radius) {
  return {static_cast<float>(p.x * radius), static_cast<float>(p.y * radius), static_cast<float>(p.z * radius)};
}

void AppendFloat(std::string& out, float value) {
  if (value == 0) value = 0;  // no "-0"
  char text[32];
  // to_chars ignores the locale: a French desktop would otherwise write a decimal comma.
  const auto result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

long CountMeshEdges(const DomeMesh& mesh) {
  std::vector<std::uint64_t> edges;
  for (const auto& face : mesh.faces) {
    for (std::size_t k = 0; k < face.size(); ++k) {
      std::uint32_t from = static_cast<std::uint32_t>(face[k]);
      std::uint32_t to = static_cast<std::uint32_t>(face[(k + 1) % face.size()]);
      if (from > to) std::swap(from, to);
      // Smaller corner number in the high half: 7 to 3 and 3 to 7 give one key, so an edge shared
      // by two faces counts once after sorting.
      edges.push_back((static_cast<std::uint64_t>(from) << 32) | to);
    }
  }
  std::sort(edges.begin(), edges.end());
  return static_cast<long>(std::unique(edges.begin(), edges.end()) - edges.begin());
}
