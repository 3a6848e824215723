// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/meshes/obj_file.h"

#include "output/meshes/mesh_numbers.h"

// Builds the OBJ text in one string, points first, then the faces that refer to them by position.
// Points keep the mesh's order, so a face 0, 4, 7 becomes "f 1 5 8".
std::string ObjFileText(const DomeMesh& mesh, double radius, const MeshTitle& title) {
  std::string out;
  // An estimate to limit reallocations; longer text still fits.
  out.reserve(40 * mesh.points.size() + 24 * mesh.faces.size() + 200);
  out += "# " + MeshDescription(title, radius) + "\n";
  out += "o " + MeshObjectName(title) + "\n";
  for (const MeshPoint& p : mesh.points) {
    const FloatPoint q = ScaledPoint(p, radius);
    out += 'v';
    for (float c : q) {
      out += ' ';
      AppendFloat(out, c);
    }
    out += '\n';
  }
  // OBJ counts its points from 1.
  for (const auto& face : mesh.faces) {
    out += 'f';
    for (int index : face) {
      out += ' ';
      out += std::to_string(index + 1);
    }
    out += '\n';
  }
  return out;
}
