// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Wavefront OBJ text: a comment line on the dome, the object name, one "v" line a point
// and one "f" line a face, polygons kept whole (the dual's hexagons stay hexagons).

#include <string>

#include "geometry/dome_mesh.h"
#include "output/meshes/mesh_file.h"

std::string ObjFileText(const DomeMesh& mesh, double radius, const MeshTitle& title);
