// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one pass over the faces of a dome does, shared by the normal and the dual dome.

#include "core/dome_state.h"

// The two passes of the normal dome: the wire frame of the front half (with the corner
// tables of the dual), and the shaded dome.
enum class PassKind { WireFrame, Shaded };

// A small triangle stands in the ring of each of its non-corner lattice points, so one
// face meets it up to three times with the same corners, and a hexagon about a point on
// an edge comes once from each of the two faces. By default only the last occurrence
// that faces the viewer is painted, which leaves the same image; filling every
// occurrence is the plain way, kept to compare with.
struct DomeDrawOptions {
  bool FillEveryOccurrence = false;
  // The picture file and the animation frames are made by this drawing; off where the
  // canvas on screen has other pixels than the files, which are then drawn apart.
  bool PictureFiles = true;
};

// Fixed when the pass starts: an event let run between faces may tick a menu item, but
// the pass keeps the choices it began with.
struct Pass {
  bool WireFrame = false;    // the wire-frame pass with step 5
  bool Fill = false;         // the shaded pass with step 6, and the dual
  bool CornerTables = false; // step 7
  bool Scene = false;        // the faces go to the scene file
  bool Turned = false;       // an animation frame
  double Angle = 0;          // of the frame, radians about the preset axis
  bool EveryOccurrence = false;
};

// a + b < 2: the lattice holds the corners alone, and the small triangles are the faces
// of the polyhedron itself.
inline bool LatticeOfOnePoint(const DomeState& st) { return st.LatticeA + st.LatticeB < 2; }
