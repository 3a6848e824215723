// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sizes of a dome or a cap as a whole, on the unit sphere: the panels' area, the floor
// it covers, the room it encloses, its height and the length of its base ring.

#include "geometry/dome_mesh.h"

struct DomeMeasures {
  double coveringArea = 0;   // the panels, a polygon as the triangles from its centre
  double floorArea = 0;      // the base ring seen from above; 0 for the whole sphere
  double volume = 0;         // under the panels, down to the floor
  double height = 0;         // from the top to the lowest point
  double basePerimeter = 0;  // the struts of the base ring, end to end
};

// The floor is closed by the triangles from a point on the axis at the base ring's mean
// height to each strut of the ring: on a flat base that is the floor itself.
DomeMeasures MeasureDome(const DomeMesh& piece);
