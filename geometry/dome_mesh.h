// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dome as a solid, for the builder's tables and the mesh files: every distinct point
// of the construction once, every face once, each face wound the same way.

#include <vector>

#include "core/dome_names.h"

struct MeshPoint {
  double x = 0;
  double y = 0;
  double z = 0;
};

struct DomeMesh {
  // On the unit sphere, the dome standing: vertex 1 of the generating polyhedron on +z.
  std::vector<MeshPoint> points;
  // Indices into points, counter-clockwise seen from outside (normals point outwards).
  std::vector<std::vector<int>> faces;
};

// The whole sphere of the dome (N, a, b); N in 3..5 and a, b accepted lattice values.
DomeMesh BuildDomeMesh(int facesPerVertex, int a, int b, DomeShape shape);

// The cap above a plane: measured down from the top, the plane lies at fraction × the
// diameter (1 keeps the whole sphere). A face is kept when its centroid lies above the
// plane; points that no kept face uses go.
DomeMesh CutDome(const DomeMesh& whole, double fraction);
