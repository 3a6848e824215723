// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the three mesh writers share: a point at the chosen radius held as the 32-bit
// float every format ends up with, its text, and the count of the mesh's edges.

#include <array>
#include <string>

#include "geometry/dome_mesh.h"

using FloatPoint = std::array<float, 3>;

// The point of the unit sphere at the radius, each coordinate rounded once to a float.
FloatPoint ScaledPoint(const MeshPoint& p, double radius);

// The shortest decimal text that reads back as exactly this float, with a point whatever
// the locale ("0.5257311", "-1", "3e-08"); minus zero is written "0".
void AppendFloat(std::string& out, float value);

// The number of distinct edges: pairs of points that follow each other around a face.
long CountMeshEdges(const DomeMesh& mesh);
