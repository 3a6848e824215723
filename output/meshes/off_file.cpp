// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/meshes/off_file.h"

#include "output/meshes/mesh_numbers.h"

// Builds the OFF text in one string, points before faces. The counts must match the lines written
// below, because a reader relies on them to tell where points end and faces begin. Corners keep
// the mesh's own numbering: a face 0, 4, 7 becomes "3 0 4 7".
std::string OffFileText(const DomeMesh& mesh, double radius, const MeshTitle& title) {
  std::string out;
  out.reserve(40 * mesh.points.size() + 24 * mesh.faces.size() + 200);
  out += "OFF\n";
  out += "# " + MeshDescription(title, radius) + "\n";
  out += std::to_string(mesh.points.size()) + ' ' + std::to_string(mesh.faces.size()) + ' ' +
         std::to_string(CountMeshEdges(mesh)) + '\n';
  for (const MeshPoint& p : mesh.points) {
    const FloatPoint q = ScaledPoint(p, radius);
    AppendFloat(out, q[0]);
    out += ' ';
    AppendFloat(out, q[1]);
    out += ' ';
    AppendFloat(out, q[2]);
    out += '\n';
  }
  for (const auto& face : mesh.faces) {
    out += std::to_string(face.size());
    for (int index : face) {
      out += ' ';
      out += std::to_string(index);
    }
    out += '\n';
  }
  return out;
}
