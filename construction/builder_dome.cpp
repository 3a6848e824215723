// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction/builder_dome.h"

#include <utility>

#include "construction/flat_base.h"

// Builds the whole mesh first and cuts it only for a fraction below 1, then hands it to
// BuilderDomeOfMesh, which flattens the base when asked. The table and the measures come last, so
// both describe the final piece.
BuilderDome BuildBuilderDome(const DomeRequest& request) {
  DomeMesh whole = BuildDomeMesh(request.facesPerVertex, request.a, request.b,
                                 request.dual ? DomeShape::Dual : DomeShape::Normal);
  if (request.cutFraction < 1) return BuilderDomeOfMesh(request, CutDome(whole, request.cutFraction));
  return BuilderDomeOfMesh(request, std::move(whole));
}

BuilderDome BuilderDomeOfMesh(const DomeRequest& request, DomeMesh piece) {
  BuilderDome dome;
  dome.cut = request.cutFraction < 1;
  if (dome.cut) dome.planeZ = CutPlaneZ(request.cutFraction);
  if (dome.cut && request.builder.flatBase && !piece.faces.empty()) {
    FlatBase flat = FlattenBase(piece, dome.planeZ);
    dome.flatRefused = !flat.sound;
    // When the rim is refused, moved stays empty and the table is built as for a base left as cut.
    if (flat.sound) dome.moved = std::move(flat.moved);
    dome.mergedHubs = flat.mergedHubs;
    dome.droppedPanels = flat.droppedPanels;
  }
  dome.piece = std::move(piece);
  dome.table = BuildConstructionTable(dome.piece, dome.moved);
  dome.measures = MeasureDome(dome.piece);
  return dome;
}
