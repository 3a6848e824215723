// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/meshes/mesh_export.h"

#include "geometry/dome_parameters.h"
#include "core/dome_names.h"
#include "core/files.h"
#include "output/meshes/mesh_file.h"

std::optional<std::string> ExportDomeMesh(const std::string& path, const MeshExportRequest& request) {
  if (auto problem = DomeParametersProblem(request.facesPerVertex, request.a, request.b)) return problem;
  // The path's ending picks the format; checking it before the mesh is built refuses an unknown
  // one without that work.
  if (!MeshFormatOf(path)) return MeshEndingMessage(NameAndFolder(path).first);
  DomeMesh mesh = BuildDomeMesh(request.facesPerVertex, request.a, request.b, request.shape);
  // A cut of 1 or more keeps the whole dome. The radius is not applied here but passed on to
  // WriteMeshFile.
  if (request.cut < 1) mesh = CutDome(mesh, request.cut);
  if (mesh.faces.empty()) {
    // No centre of a face lies above the plane: an empty file would read as a dome.
    return std::string("La coupe ne garde aucune face de ce dôme : aucun fichier n'est écrit. Choisissez une "
                       "fraction plus grande.\rDésolé !");
  }
  const MeshTitle title{request.facesPerVertex, request.a, request.b, request.shape, request.cut};
  return WriteMeshFile(path, mesh, request.radius, title);
}

// Neither radius nor cut enters the name, so two cuts of one dome get the same one. The ending is
// appended as given, dot included.
std::string MeshFileName(const MeshExportRequest& request, const std::string& ending) {
  return DomeFileBase(request.facesPerVertex, request.a, request.b, request.shape) + ending;
}
