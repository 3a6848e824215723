// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dome as a mesh file for other programs (modellers, slicers, CNC): Wavefront OBJ,
// binary STL or OFF, chosen by the file's ending, at the radius in metres. The points
// are those of the construction, each written once; the faces keep their winding, so
// every normal points outwards.

#include <optional>
#include <string>

#include "geometry/dome_mesh.h"

enum class MeshFormat { Obj, Stl, Off };

// What the file says about the dome it holds.
struct MeshTitle {
  int facesPerVertex = 5;  // N
  int a = 1;
  int b = 0;
  DomeShape shape = DomeShape::Normal;
  double cut = 1;  // the fraction of the height kept, 1 for the whole sphere
};

// ".obj", ".stl" or ".off", in any case; nothing for any other ending, nor for a name that
// is only an ending (".obj").
std::optional<MeshFormat> MeshFormatOf(const std::string& path);

// "dome_5_3_1", "dome_5_3_1_dual": a name that every reader accepts as an object name.
std::string MeshObjectName(const MeshTitle& title);
// One line on the dome: the program, N, a, b, the shape, the cut and the radius.
std::string MeshDescription(const MeshTitle& title, double radius);

// The whole file in the given format.
std::string MeshFileBytes(MeshFormat format, const DomeMesh& mesh, double radius, const MeshTitle& title);

// Writes the file at path (a UTF-8 name) in the format of its ending, through a temporary
// name in the same folder. Nothing when it is written; otherwise the French message, and
// any previous file of that name is left as it was.
std::optional<std::string> WriteMeshFile(const std::string& path, const DomeMesh& mesh, double radius,
                                         const MeshTitle& title);

// The French message for a file name whose ending names no mesh format.
std::string MeshEndingMessage(const std::string& name);
