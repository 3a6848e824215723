// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A flat base for a cap: the cut leaves a jagged rim of hubs a little above and below the
// plane; flattening moves each hub of that rim along its meridian, on the sphere, onto
// the plane, so that the dome stands level on a floor or on a riser wall.

#include <vector>

#include "geometry/dome_mesh.h"

// The points of the cap's base ring: the ends of the sides that only one face has.
std::vector<char> BaseRingPoints(const DomeMesh& cap);

// The plane of a cut at fraction × the diameter from the top, on the unit sphere.
double CutPlaneZ(double fraction);

// The marks of the points that moved (by more than 1e-12 of the radius) or were merged;
// sound is false, and nothing moved, when the rim cannot be flattened so.
struct FlatBase {
  std::vector<char> moved;
  int mergedHubs = 0;     // hubs of the rim that met another one on the plane
  int droppedPanels = 0;  // panels left with fewer than three corners, or lying on the floor
  bool sound = true;
};

// Moves the base ring of the cap onto the plane z = planeZ (|planeZ| < 1), each hub at
// its own longitude. Where the rim runs down a meridian, two of its hubs, one above the
// other, come together: a strut of the rim that would shrink below a third of its length
// joins its two hubs into one, halfway round; a panel left with fewer than three corners
// goes, and so does a panel whose corners are all on the rim, which would lie on the floor. When a strut would still shrink below a third of its length or a panel
// would turn its face inwards, the cap is left as cut and the result is not sound.
// Nothing moves on a mesh without a rim.
FlatBase FlattenBase(DomeMesh& cap, double planeZ);
