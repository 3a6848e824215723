// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// OFF text: "OFF", then the counts of points, faces and edges, the points one a line and
// each face as its corner count followed by its corners (counted from 0), polygons whole.

#include <string>

#include "geometry/dome_mesh.h"
#include "output/meshes/mesh_file.h"

std::string OffFileText(const DomeMesh& mesh, double radius, const MeshTitle& title);
