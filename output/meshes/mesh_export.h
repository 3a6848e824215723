// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One dome written as a mesh file, the same work for the menu and for the command line:
// the solid of (N, a, b), its dual if asked, cut to a cap if asked, at the radius.

#include <optional>
#include <string>

#include "geometry/dome_mesh.h"

struct MeshExportRequest {
  int facesPerVertex = 5;
  int a = 1;
  int b = 0;
  DomeShape shape = DomeShape::Normal;
  double cut = 1;     // fraction of the height kept, in (0, 1]
  double radius = 1;  // metres, above 0
};

// Builds the dome and writes it at path (UTF-8) in the format of the path's ending.
// Nothing when the file is in place; otherwise the French message (bad ending, bad
// parameters, or a file that could not be written).
std::optional<std::string> ExportDomeMesh(const std::string& path, const MeshExportRequest& request);

// The name the file dialog offers: "Dôme_5-3-1.obj", "Dôme_5-3-1_Dual.stl" (ending with its point).
std::string MeshFileName(const MeshExportRequest& request, const std::string& ending);
