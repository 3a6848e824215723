// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/meshes/mesh_numbers.h"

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
  // The sides of the faces grouped by their lower point: an edge is one upper point of
  // that group, however many faces meet on it.
  std::size_t pointCount = mesh.points.size();
  for (const auto& face : mesh.faces)
    for (int p : face) pointCount = std::max(pointCount, std::size_t(p) + 1);  // a face that names more
  std::vector<int> start(pointCount + 1, 0);
  for (const auto& face : mesh.faces)
    for (std::size_t k = 0; k < face.size(); ++k) ++start[std::size_t(std::min(face[k], face[(k + 1) % face.size()])) + 1];
  for (std::size_t p = 0; p < pointCount; ++p) start[p + 1] += start[p];
  std::vector<int> upper(static_cast<std::size_t>(start.back()));
  std::vector<int> next(start.begin(), start.end() - 1);
  for (const auto& face : mesh.faces)
    for (std::size_t k = 0; k < face.size(); ++k) {
      const int p = face[k], q = face[(k + 1) % face.size()];
      upper[std::size_t(next[std::size_t(std::min(p, q))]++)] = std::max(p, q);
    }
  long edges = 0;
  for (std::size_t p = 0; p < pointCount; ++p) {
    const auto first = upper.begin() + start[p], last = upper.begin() + start[p + 1];
    std::sort(first, last);
    edges += std::unique(first, last) - first;
  }
  return edges;
}
