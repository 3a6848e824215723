// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/meshes/stl_file.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "output/meshes/mesh_numbers.h"

namespace {

// Packs triangles into binary STL by appending bytes in file order. Both entry points round their
// points to floats first, then pass corners to PutTriangle, which derives the normal from those
// same floats. The triangle count precedes the records, so it must be known before the first one
// is written.
constexpr std::size_t kHeaderSize = 80;
// Twelve floats of 4 bytes (normal and three corners) plus the 2 closing bytes.
constexpr std::size_t kTriangleSize = 50;

void PutUint32(std::string& out, std::uint32_t value) {
  // Shifting puts the lowest byte first whatever the machine's byte order: 258 gives 02 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void PutFloat(std::string& out, float value) {
  std::uint32_t bits = 0;
  // Copies the bit pattern; a cast would convert the number instead.
  std::memcpy(&bits, &value, sizeof bits);
  PutUint32(out, bits);
}

// The unit normal of the triangle wound counter-clockwise seen from its front.
FloatPoint Normal(const FloatPoint& p, const FloatPoint& q, const FloatPoint& r) {
  // Widened to double before subtracting, so the small sides of a fine mesh lose no further
  // digits.
  const double u[3] = {double(q[0]) - p[0], double(q[1]) - p[1], double(q[2]) - p[2]};
  const double v[3] = {double(r[0]) - p[0], double(r[1]) - p[1], double(r[2]) - p[2]};
  const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // A triangle without area has no direction; dividing by zero would store NaN.
  if (length == 0) return {0, 0, 0};
  return {static_cast<float>(n[0] / length), static_cast<float>(n[1] / length), static_cast<float>(n[2] / length)};
}

void PutTriangle(std::string& out, const FloatPoint& p, const FloatPoint& q, const FloatPoint& r) {
  for (float c : Normal(p, q, r)) PutFloat(out, c);
  for (const FloatPoint* corner : {&p, &q, &r}) {
    for (float c : *corner) PutFloat(out, c);
  }
  out += '\0';
  out += '\0';
}

// The header names the dome in plain ASCII and must not start with "solid", which would
// make some readers take the file for ASCII STL.
std::string Header(const std::string& text) {
  std::string header = "Orbelo " + text + " binary STL";
  for (char& c : header)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '_';
  // Cuts or pads to exactly 80 bytes, since the count must start right after.
  header.resize(kHeaderSize, '\0');
  return header;
}

}  // namespace

std::string StlFileBytes(const DomeMesh& mesh, double radius, const MeshTitle& title) {
  std::vector<FloatPoint> points;
  points.reserve(mesh.points.size());
  for (const MeshPoint& p : mesh.points) points.push_back(ScaledPoint(p, radius));

  std::uint32_t triangles = 0;
  for (const auto& face : mesh.faces) {
    // A hexagon gives 4 triangles. The guard matters because size() is unsigned: 2 corners or
    // fewer must add nothing, and 1 - 2 would wrap.
    if (face.size() >= 3) triangles += static_cast<std::uint32_t>(face.size() - 2);
  }

  std::string out = Header(MeshObjectName(title));
  out.reserve(kHeaderSize + 4 + kTriangleSize * triangles);
  PutUint32(out, triangles);
  for (const auto& face : mesh.faces) {
    // A pentagon gives corners (0,1,2), (0,2,3), (0,3,4), matching the count above. Writing k + 1
    // on the left avoids the wrap of size() - 1 on an empty face.
    for (std::size_t k = 1; k + 1 < face.size(); ++k) {
      PutTriangle(out, points[face[0]], points[face[k]], points[face[k + 1]]);
    }
  }
  return out;
}

// Takes points already at their final size, so no radius is applied. Indices count from 0 and are
// not checked: each must be below points.size().
std::string StlTriangleBytes(const std::string& title, const std::vector<std::array<double, 3>>& points,
                             const std::vector<std::array<int, 3>>& triangles) {
  std::vector<FloatPoint> corners;
  corners.reserve(points.size());
  for (const auto& p : points) corners.push_back({static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
  std::string out = Header(title);
  out.reserve(kHeaderSize + 4 + kTriangleSize * triangles.size());
  PutUint32(out, static_cast<std::uint32_t>(triangles.size()));
  for (const auto& t : triangles) PutTriangle(out, corners[std::size_t(t[0])], corners[std::size_t(t[1])], corners[std::size_t(t[2])]);
  return out;
}
