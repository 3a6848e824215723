// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One dome as the builder's window and sheet see it: the piece chosen (whole, cut, with
// its base flattened or not), its table of parts, its sizes. Built once per choice and
// shared by the tables, the picture and the printed sheet.

#include <vector>

#include "construction/construction_sheet.h"
#include "construction/construction_table.h"
#include "construction/dome_measures.h"
#include "geometry/dome_mesh.h"

struct BuilderDome {
  DomeMesh piece;            // on the unit sphere, the dome standing
  ConstructionTable table;
  DomeMeasures measures;
  std::vector<char> moved;   // the points a flat base moved (empty when it is as cut)
  bool flatRefused = false;  // a flat base was asked for, but this rim cannot be flattened
  int mergedHubs = 0, droppedPanels = 0;  // what flattening joined and took away
  bool cut = false;
  double planeZ = -1;        // the cut plane on the unit sphere (-1 for the whole sphere)
};

// The dome of the request; N, a and b accepted values, a radius above 0 and a cut in (0, 1].
BuilderDome BuildBuilderDome(const DomeRequest& request);
// The same from a piece already built, whole or cut (its base flattened here when asked).
BuilderDome BuilderDomeOfMesh(const DomeRequest& request, DomeMesh piece);
