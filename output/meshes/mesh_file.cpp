// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/meshes/mesh_file.h"

#include <cctype>
#include <charconv>
#include <filesystem>

#include "core/files.h"
#include "output/file_write.h"
#include "output/meshes/obj_file.h"
#include "output/meshes/off_file.h"
#include "output/meshes/stl_file.h"

namespace {

// Turns a dome mesh into a file: the path's ending picks the format, the matching writer builds
// the whole content in memory, and the shared saving code puts it on disc. WriteMeshFile runs that
// chain, and a refused ending returns its message before any byte is built. The writers call back
// here for the object name and the description line they embed.
constexpr const char* kSorry = "\rDésolé !";

// Without a precision, to_chars gives the shortest text that reads back as the same double, with a
// point in any locale: 0.5 gives "0.5", where std::to_string would give "0.500000". The longest
// double takes 24 characters, so 32 are enough.
std::string Decimal(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// The polygons around the generating vertices of the dual: N of them meet there.
const char* DualCorners(int facesPerVertex) {
  switch (facesPerVertex) {
    case 3: return "triangles";
    case 4: return "carrés";
    default: return "pentagones";
  }
}

}  // namespace

std::optional<MeshFormat> MeshFormatOf(const std::string& path) {
  if (NameIsOnlyAnEnding(path)) return std::nullopt;
  const std::string ending = FileEnding(path);
  if (ending == ".obj") return MeshFormat::Obj;
  if (ending == ".stl") return MeshFormat::Stl;
  if (ending == ".off") return MeshFormat::Off;
  return std::nullopt;
}

std::string MeshObjectName(const MeshTitle& title) {
  std::string name = "dome_" + std::to_string(title.facesPerVertex) + "_" + std::to_string(title.a) + "_" +
                     std::to_string(title.b);
  if (title.shape == DomeShape::Dual) name += "_dual";
  return name;
}

// The result must stay free of line breaks: the OBJ and OFF writers put a single "#" before it, so
// a second line would be read as data.
std::string MeshDescription(const MeshTitle& title, double radius) {
  std::string text = "Orbelo : dôme géodésique N = " + std::to_string(title.facesPerVertex) +
                     ", a = " + std::to_string(title.a) + ", b = " + std::to_string(title.b) + ", ";
  if (title.shape == DomeShape::Dual) {
    text += std::string("dôme dual (hexagones et ") + DualCorners(title.facesPerVertex) + ")";
  } else {
    text += "dôme normal (triangles)";
  }
  text += title.cut >= 1 ? ", sphère entière" : ", coupé à " + Decimal(title.cut) + " de la hauteur";
  text += ", rayon " + Decimal(radius) + " m";
  return text;
}

std::string MeshFileBytes(MeshFormat format, const DomeMesh& mesh, double radius, const MeshTitle& title) {
  switch (format) {
    case MeshFormat::Obj: return ObjFileText(mesh, radius, title);
    case MeshFormat::Stl: return StlFileBytes(mesh, radius, title);
    case MeshFormat::Off: return OffFileText(mesh, radius, title);
  }
  // Reached only by a value outside the enumerators. With no default case, the compiler can warn
  // when a new format lacks its writer.
  return {};
}

std::string MeshEndingMessage(const std::string& name) {
  if (NameIsOnlyAnEnding(name)) {
    // For ".obj" the suggested name is "Dôme.obj".
    return "Le nom \"" + name + "\" n'est qu'une terminaison : donnez un nom au fichier avant elle, par exemple " +
           "\"Dôme" + name + "\"." + kSorry;
  }
  return "Le fichier \"" + name +
         "\" n'a pas une terminaison de maillage connue : choisissez .obj, .stl ou .off." + kSorry;
}

std::optional<std::string> WriteMeshFile(const std::string& path, const DomeMesh& mesh, double radius,
                                         const MeshTitle& title) {
  const std::optional<MeshFormat> format = MeshFormatOf(path);
  if (!format) return MeshEndingMessage(NameAndFolder(path).first);
  // What an earlier write of this file cut short (the program killed) goes now.
  RemoveStaleTemporariesOf(path);
  return SaveChosenFile(path, MeshFileBytes(*format, mesh, radius, title));
}
