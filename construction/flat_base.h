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

// Moves the base ring of the cap onto the plane z = planeZ (|planeZ| < 1), each hub at
// its own longitude, and returns the marks of the points that moved (by more than 1e-12
// of the radius). Nothing moves on a mesh without a rim.
std::vector<char> FlattenBase(DomeMesh& cap, double planeZ);
