// SPDX-License-Identifier: GPL-3.0-or-later
// The mesh files of small known solids, read back by outside readers: the octahedron
// (triangles) and the cube (squares, as the dual's polygons are) must come back with their
// 6 and 8 points, 12 edges, 8 and 6 faces, closed and turned outwards, at the radius asked.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "geometry/dome_mesh.h"
#include "mesh_readers.h"
#include "output/meshes/mesh_file.h"
#include "output_folder.h"
#include "support/file_size_limit.h"

namespace {

// The octahedron on the unit sphere, each face counter-clockwise seen from outside.
DomeMesh Octahedron() {
  DomeMesh m;
  m.points = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  m.faces = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
  return m;
}

// The cube on the unit sphere: point i has the signs of bits 0, 1, 2 of i for x, y, z.
DomeMesh Cube() {
  DomeMesh m;
  const double s = 1 / std::sqrt(3.0);
  for (int i = 0; i < 8; ++i) m.points.push_back({(i & 1) ? s : -s, (i & 2) ? s : -s, (i & 4) ? s : -s});
  m.faces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  return m;
}

struct Solid {
  const char* name;
  DomeMesh (*build)();
  long vertices, edges, faces;
  long triangles;  // in the STL
};

const Solid kSolids[] = {
    {"octahedron", Octahedron, 6, 12, 8, 8},
    {"cube", Cube, 8, 12, 6, 12},
};

const char* kEndings[] = {".obj", ".stl", ".off"};

using MeshFile = OutputFolder;

double Largest(const ReadSolid& s) {
  double r = 0;
  for (const auto& p : s.points) r = std::max(r, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
  return r;
}

}  // namespace

TEST(MeshFormat, ChosenByTheEndingInAnyCase) {
  EXPECT_EQ(MeshFormatOf("/a/b/Dôme_5-3-1.obj"), MeshFormat::Obj);
  EXPECT_EQ(MeshFormatOf("x.OBJ"), MeshFormat::Obj);
  EXPECT_EQ(MeshFormatOf("x.Stl"), MeshFormat::Stl);
  EXPECT_EQ(MeshFormatOf("x.off"), MeshFormat::Off);
  for (const char* bad : {"x.g3d", "x.obj.txt", "x", "dir.obj/x", "x.", "x.objs", "/a.stl/"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(MeshFormatOf(bad).has_value());
  }
}

TEST(MeshFormat, NamesOfTheDome) {
  MeshTitle t{5, 3, 1, DomeShape::Normal, 1};
  EXPECT_EQ(MeshObjectName(t), "dome_5_3_1");
  EXPECT_EQ(MeshDescription(t, 1), "Orbelo : dôme géodésique N = 5, a = 3, b = 1, dôme normal (triangles), "
                                   "sphère entière, rayon 1 m");
  t = {4, 2, 2, DomeShape::Dual, 0.375};
  EXPECT_EQ(MeshObjectName(t), "dome_4_2_2_dual");
  EXPECT_EQ(MeshDescription(t, 2.5), "Orbelo : dôme géodésique N = 4, a = 2, b = 2, dôme dual (hexagones et "
                                     "carrés), coupé à 0.375 de la hauteur, rayon 2.5 m");
}

TEST_F(MeshFile, ObjHeadLinesAndPolygonsKept) {
  ASSERT_FALSE(WriteMeshFile(dir + "cube.obj", Cube(), 1, {5, 1, 0, DomeShape::Dual, 1}));
  const std::string text = Read("cube.obj");
  EXPECT_EQ(text.rfind("# Orbelo : dôme géodésique N = 5, a = 1, b = 0, dôme dual (hexagones et pentagones), "
                       "sphère entière, rayon 1 m\no dome_5_1_0_dual\nv ",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("\nf 1 3 4 2\n"), std::string::npos) << text;  // counted from 1, four corners
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.find(',', text.find("\nv ")), std::string::npos);  // never a decimal comma
}

TEST_F(MeshFile, OffHeaderCountsPointsFacesAndEdges) {
  ASSERT_FALSE(WriteMeshFile(dir + "cube.off", Cube(), 1, {}));
  const std::string text = Read("cube.off");
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> l;
    std::istringstream in(text);
    for (std::string s; std::getline(in, s);) l.push_back(s);
    return l;
  }();
  ASSERT_EQ(lines.size(), 3u + 8 + 6);
  EXPECT_EQ(lines[0], "OFF");
  EXPECT_EQ(lines[1].rfind("# Orbelo : ", 0), 0u);
  EXPECT_EQ(lines[2], "8 6 12");
  EXPECT_EQ(lines[3 + 8], "4 0 2 3 1");  // counted from 0
}

TEST_F(MeshFile, StlIsBinaryWithItsTriangleCount) {
  ASSERT_FALSE(WriteMeshFile(dir + "cube.stl", Cube(), 1, {}));
  const std::string bytes = Read("cube.stl");
  ASSERT_EQ(bytes.size(), 80u + 4 + 12 * 50);
  EXPECT_NE(bytes.rfind("solid", 0), 0u);  // would read as ASCII STL
  EXPECT_EQ(static_cast<unsigned char>(bytes[80]), 12);
  EXPECT_EQ(bytes.substr(81, 3), std::string(3, '\0'));
}

// Coordinates keep every bit of the float: the cube's corner 2.5/√3 comes back exact.
TEST_F(MeshFile, CoordinatesReadBackAsTheSameFloat) {
  const float expected = static_cast<float>(2.5 / std::sqrt(3.0));
  ASSERT_FALSE(WriteMeshFile(dir + "cube.obj", Cube(), 2.5, {}));
  ASSERT_FALSE(WriteMeshFile(dir + "cube.off", Cube(), 2.5, {}));
  const std::string obj = Read("cube.obj");
  const std::string off = Read("cube.off");
  std::istringstream objPoint(obj.substr(obj.find("\nv ") + 3));
  std::istringstream offPoint(off.substr(off.find("8 6 12\n") + 7));
  for (std::istringstream* in : {&objPoint, &offPoint}) {
    float x = 0, y = 0, z = 0;
    *in >> x >> y >> z;
    EXPECT_EQ(x, -expected);
    EXPECT_EQ(y, -expected);
    EXPECT_EQ(z, -expected);
  }
}

TEST_F(MeshFile, KnownSolidsReadBackWithAssimp) {
  SKIP_WITHOUT_TOOL("assimp", "assimp-utils");
  for (const Solid& solid : kSolids) {
    for (const char* ending : kEndings) {
      SCOPED_TRACE(std::string(solid.name) + ending);
      const std::string path = dir + solid.name + ending;
      ASSERT_FALSE(WriteMeshFile(path, solid.build(), 2.5, {}));
      const AssimpInfo info = AssimpRawInfo(path);
      EXPECT_EQ(info.faces, std::string(ending) == ".stl" ? solid.triangles : solid.faces);
      if (std::string(ending) == ".off") {
        EXPECT_EQ(info.vertices, solid.vertices);
      }

      const SolidCheck c = CheckSolid(ReadWithAssimp(path, dir));
      EXPECT_EQ(c.vertices, solid.vertices);
      EXPECT_EQ(c.faces, std::string(ending) == ".stl" ? solid.triangles : solid.faces);
      EXPECT_EQ(c.vertices - c.edges + c.faces, 2);
      EXPECT_EQ(c.edgesOnTwoFaces, c.edges);
      EXPECT_EQ(c.badEdges, 0);
      EXPECT_EQ(c.degenerateFaces, 0);
      EXPECT_EQ(c.inwardFaces, 0);
      EXPECT_NEAR(Largest(ReadWithAssimp(path, dir)), 2.5, 1e-6);
    }
  }
}

TEST_F(MeshFile, KnownSolidsAreClosedAndTurnedOutForAdmesh) {
  SKIP_WITHOUT_TOOL("admesh", "admesh");
  for (const Solid& solid : kSolids) {
    SCOPED_TRACE(solid.name);
    const std::string path = dir + solid.name + ".stl";
    ASSERT_FALSE(WriteMeshFile(path, solid.build(), 1, {}));
    auto report = AdmeshReport(path);
    EXPECT_EQ(report["Binary STL file"], 1);
    EXPECT_EQ(report["Number of facets"], solid.triangles);
    EXPECT_EQ(report["Total disconnected facets"], 0);
    EXPECT_EQ(report["Number of parts"], 1);
    for (const char* repair : {"Degenerate facets", "Edges fixed", "Facets removed", "Facets added",
                               "Facets reversed", "Backwards edges", "Normals fixed"}) {
      EXPECT_EQ(report[repair], 0) << repair;
    }
    // Octahedron of circumradius 1: 4/3; cube of circumradius 1: (2/√3)³.
    const double volume = solid.vertices == 6 ? 4.0 / 3 : std::pow(2 / std::sqrt(3.0), 3);
    EXPECT_NEAR(report["Volume"], volume, 1e-5);
  }
}

// A solid wound the other way is caught by the same checks: they can fail.
TEST_F(MeshFile, AnInsideOutSolidIsSeenAsSuch) {
  SKIP_WITHOUT_TOOL("admesh", "admesh");
  DomeMesh inside = Cube();
  for (auto& f : inside.faces) std::reverse(f.begin(), f.end());
  ASSERT_FALSE(WriteMeshFile(dir + "inside.stl", inside, 1, {}));
  EXPECT_EQ(AdmeshReport(dir + "inside.stl")["Facets reversed"], 12);
  if (!HaveTool("assimp")) return;
  ASSERT_FALSE(WriteMeshFile(dir + "inside.off", inside, 1, {}));
  EXPECT_EQ(CheckSolid(ReadWithAssimp(dir + "inside.off", dir)).inwardFaces, 6);
}

TEST_F(MeshFile, ABadEndingIsRefusedAndWritesNothing) {
  for (const char* name : {"dome.g3d", "dome", "dome.obj.bak"}) {
    SCOPED_TRACE(name);
    const auto message = WriteMeshFile(dir + name, Cube(), 1, {});
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, "Le fichier \"" + std::string(name) +
                            "\" n'a pas une terminaison de maillage connue : choisissez .obj, .stl ou .off.\r"
                            "Désolé !");
  }
  EXPECT_TRUE(Names().empty());
}

TEST_F(MeshFile, AFolderThatCannotBeWrittenIsReportedAndKeepsTheOldFile) {
  const std::string expectedEnd = "\" (répertoire protégé en écriture, absent, ou disque plein ?).\rDésolé !";
  // A folder in the way of the name: the rename fails whoever runs the test.
  std::filesystem::create_directory(U8(dir + "Dôme_4-1-0.stl"));
  auto message = WriteMeshFile(dir + "Dôme_4-1-0.stl", Octahedron(), 1, {});
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(*message, "Le fichier \"Dôme_4-1-0.stl\" n'a pas pu être écrit dans le répertoire \"" + dir + expectedEnd);
  EXPECT_EQ(Names(), std::vector<std::string>{"Dôme_4-1-0.stl"});  // no temporary piece left

  // A folder that does not exist, and one that no one may write to, not even root.
  for (const std::string& folder : {dir + "absent/", std::string("/proc/")}) {
    SCOPED_TRACE(folder);
    message = WriteMeshFile(folder + "x.obj", Octahedron(), 1, {});
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, "Le fichier \"x.obj\" n'a pas pu être écrit dans le répertoire \"" + folder + expectedEnd);
  }

}

TEST_F(MeshFile, AReadOnlyFolderKeepsTheFileItHolds) {
  ASSERT_FALSE(WriteMeshFile(dir + "kept.off", Cube(), 1, {}));
  const std::string before = Read("kept.off");
  // Root writes into any folder; two fixtures refuse the write whoever runs the test: a
  // disc that takes no more bytes, and a regular file where a folder should be.
  Write("plain", "a file");
  for (const std::string& path : {dir + "kept.off", dir + "plain/kept.off"}) {
    SCOPED_TRACE(path);
    FileSizeLimit full(0);
    const auto message = WriteMeshFile(path, Octahedron(), 1, {});
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find("n'a pas pu être écrit"), std::string::npos);
  }
  EXPECT_EQ(Read("kept.off"), before);
  EXPECT_EQ(Read("plain"), "a file");
  EXPECT_EQ(Names(), (std::vector<std::string>{"kept.off", "plain"}));
  std::filesystem::remove(U8(dir + "plain"));

  // A folder without the right to write, for any user but root.
  if (geteuid() == 0) return;
  std::filesystem::permissions(U8(dir), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const auto message = WriteMeshFile(dir + "kept.off", Octahedron(), 1, {});
  std::filesystem::permissions(U8(dir), std::filesystem::perms::owner_all);
  ASSERT_TRUE(message.has_value());
  EXPECT_NE(message->find("n'a pas pu être écrit"), std::string::npos);
  EXPECT_EQ(Read("kept.off"), before);
  EXPECT_EQ(Names(), std::vector<std::string>{"kept.off"});
}
