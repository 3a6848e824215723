// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Binary STL: an 80-byte header, the triangle count, then per triangle its outward unit
// normal and three corners as little-endian 32-bit floats and two zero bytes.
//
// STL holds triangles only. A polygon of the dual is cut as a fan from its first corner:
// no point is added, so the file's points are exactly the dome's and the surface stays
// closed (the fan uses the polygon's own edges all round); the polygons are convex on the
// sphere, so every triangle of the fan keeps the polygon's outward winding.

#include <array>
#include <string>
#include <vector>

#include "geometry/dome_mesh.h"
#include "output/meshes/mesh_file.h"

std::string StlFileBytes(const DomeMesh& mesh, double radius, const MeshTitle& title);

// Any closed surface of triangles, its points in the file's own units (millimetres for a
// part to print), wound counter-clockwise seen from outside. The header holds the title in
// plain ASCII, cut to fit.
std::string StlTriangleBytes(const std::string& title, const std::vector<std::array<double, 3>>& points,
                             const std::vector<std::array<int, 3>>& triangles);
