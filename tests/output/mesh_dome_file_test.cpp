// SPDX-License-Identifier: GPL-3.0-or-later
// The domes themselves as mesh files, read back by assimp and admesh: the counts of the
// characteristics table (F = F0·T, A = E0·T, S = A − F + 2, read in reverse for the dual),
// a closed surface turned outwards for the whole sphere, an open one for a cap.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "geometry/dome_mesh.h"
#include "mesh_readers.h"
#include "output/meshes/mesh_file.h"
#include "output_folder.h"

namespace {

struct Dome {
  int n, a, b;
  DomeShape shape;
};

std::string Name(const Dome& d) {
  return "N=" + std::to_string(d.n) + " a=" + std::to_string(d.a) + " b=" + std::to_string(d.b) +
         (d.shape == DomeShape::Dual ? " dual" : "");
}

struct Counts {
  long vertices, edges, faces;
};

// The characteristics table: faces and edges of the generating polyhedron times T.
Counts TableCounts(const Dome& d) {
  const long f0 = d.n == 3 ? 4 : d.n == 4 ? 8 : 20;
  const long e0 = d.n == 3 ? 6 : d.n == 4 ? 12 : 30;
  const long t = d.a * d.a + d.a * d.b + d.b * d.b;
  const long f = f0 * t, e = e0 * t, s = e - f + 2;
  if (d.shape == DomeShape::Dual) return {f, e, s};
  return {s, e, f};
}

const Dome kDomes[] = {
    {3, 1, 0, DomeShape::Normal}, {4, 2, 1, DomeShape::Normal}, {5, 3, 1, DomeShape::Normal},
    {5, 4, 0, DomeShape::Normal}, {3, 1, 0, DomeShape::Dual},   {4, 1, 1, DomeShape::Dual},
    {5, 2, 0, DomeShape::Dual},   {5, 3, 1, DomeShape::Dual},
};

const char* kEndings[] = {".obj", ".stl", ".off"};

MeshTitle TitleOf(const Dome& d, double cut = 1) { return {d.n, d.a, d.b, d.shape, cut}; }

long Lines(const std::string& text, const std::string& start) {
  long n = text.rfind(start, 0) == 0 ? 1 : 0;
  for (std::size_t at = text.find("\n" + start); at != std::string::npos; at = text.find("\n" + start, at + 1)) ++n;
  return n;
}

using MeshDomeFile = OutputFolder;

}  // namespace

TEST_F(MeshDomeFile, WholeSpheresHaveTheCountsOfTheTableAndCloseUp) {
  SKIP_WITHOUT_TOOL("assimp", "assimp-utils");
  const double radius = 2.5;
  for (const Dome& d : kDomes) {
    const DomeMesh mesh = BuildDomeMesh(d.n, d.a, d.b, d.shape);
    const Counts expected = TableCounts(d);
    // The STL cuts each polygon of k corners into k − 2 triangles, with no point added.
    const long triangles = 2 * expected.edges - 2 * expected.faces;
    for (const char* ending : kEndings) {
      SCOPED_TRACE(Name(d) + ending);
      const bool stl = std::string(ending) == ".stl";
      const std::string path = dir + "dome" + ending;
      ASSERT_FALSE(WriteMeshFile(path, mesh, radius, TitleOf(d)));

      const AssimpInfo raw = AssimpRawInfo(path);
      EXPECT_EQ(raw.faces, stl ? triangles : expected.faces);
      const SolidCheck c = CheckSolid(ReadWithAssimp(path, dir));
      EXPECT_EQ(c.vertices, expected.vertices);
      EXPECT_EQ(c.edges, stl ? expected.vertices + triangles - 2 : expected.edges);
      EXPECT_EQ(c.faces, stl ? triangles : expected.faces);
      EXPECT_EQ(c.vertices - c.edges + c.faces, 2);
      EXPECT_EQ(c.edgesOnTwoFaces, c.edges);
      EXPECT_EQ(c.badEdges, 0);
      EXPECT_EQ(c.degenerateFaces, 0);
      EXPECT_EQ(c.inwardFaces, 0);

      // Every point once in the file itself, not only once the reader has joined them.
      const std::string text = Read(std::string("dome") + ending);
      if (std::string(ending) == ".obj") {
        EXPECT_EQ(Lines(text, "v "), expected.vertices);
      }
      if (std::string(ending) == ".off") {
        EXPECT_EQ(raw.vertices, expected.vertices);
        const std::string counts = std::to_string(expected.vertices) + " " + std::to_string(expected.faces) +
                                   " " + std::to_string(expected.edges) + "\n";
        EXPECT_NE(text.find("\n" + counts), std::string::npos) << counts;
      }
    }
  }
}

TEST_F(MeshDomeFile, AdmeshFindsTheStlClosedWithNothingToFix) {
  SKIP_WITHOUT_TOOL("admesh", "admesh");
  for (const Dome& d : kDomes) {
    SCOPED_TRACE(Name(d));
    const std::string path = dir + "dome.stl";
    ASSERT_FALSE(WriteMeshFile(path, BuildDomeMesh(d.n, d.a, d.b, d.shape), 1, TitleOf(d)));
    auto report = AdmeshReport(path);
    const Counts expected = TableCounts(d);
    EXPECT_EQ(report["Number of facets"], 2 * expected.edges - 2 * expected.faces);
    EXPECT_EQ(report["Total disconnected facets"], 0);
    EXPECT_EQ(report["Number of parts"], 1);
    for (const char* repair : {"Degenerate facets", "Edges fixed", "Facets removed", "Facets added",
                               "Facets reversed", "Backwards edges", "Normals fixed"}) {
      EXPECT_EQ(report[repair], 0) << repair;
    }
    // Inscribed in the unit sphere, and no less than the tetrahedron's 8/(9√3).
    EXPECT_GT(report["Volume"], 8 / (9 * std::sqrt(3.0)) - 1e-4);
    EXPECT_LT(report["Volume"], 4 * M_PI / 3);
  }
}

TEST_F(MeshDomeFile, EveryPointLiesOnTheSphereOfTheRadius) {
  SKIP_WITHOUT_TOOL("assimp", "assimp-utils");
  for (double radius : {1.0, 0.75, 12.5}) {
    for (const char* ending : kEndings) {
      SCOPED_TRACE(std::to_string(radius) + ending);
      const std::string path = dir + "dome" + ending;
      ASSERT_FALSE(WriteMeshFile(path, BuildDomeMesh(5, 3, 1, DomeShape::Dual), radius, {5, 3, 1, DomeShape::Dual, 1}));
      for (const auto& p : ReadWithAssimp(path, dir).points) {
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), radius, radius * 1e-6);
      }
    }
  }
}

// The cap keeps one rim: V − E + F = 1, every other edge between two faces.
TEST_F(MeshDomeFile, CapsAreOpenWithOneRim) {
  SKIP_WITHOUT_TOOL("assimp", "assimp-utils");
  const Dome caps[] = {{5, 3, 1, DomeShape::Normal}, {5, 4, 0, DomeShape::Dual}, {4, 2, 2, DomeShape::Normal}};
  for (const Dome& d : caps) {
    for (double cut : {0.5, 0.375, 0.625}) {
      const DomeMesh cap = CutDome(BuildDomeMesh(d.n, d.a, d.b, d.shape), cut);
      for (const char* ending : kEndings) {
        SCOPED_TRACE(Name(d) + " cut " + std::to_string(cut) + ending);
        const std::string path = dir + "cap" + ending;
        ASSERT_FALSE(WriteMeshFile(path, cap, 1, TitleOf(d, cut)));
        const SolidCheck c = CheckSolid(ReadWithAssimp(path, dir));
        EXPECT_GT(c.faces, 0);
        EXPECT_EQ(c.vertices - c.edges + c.faces, 1);
        EXPECT_GT(c.edgesOnOneFace, 0);
        EXPECT_EQ(c.edgesOnTwoFaces + c.edgesOnOneFace, c.edges);
        EXPECT_EQ(c.degenerateFaces, 0);
        EXPECT_EQ(c.inwardFaces, 0);
        // The dome stands on +z: every point of a cap lies in the upper part kept.
        for (const auto& p : ReadWithAssimp(path, dir).points) EXPECT_GT(p[2], 1 - 2 * cut - 0.5);
      }
    }
  }
}

// The chord factors of the (5, 3, 0) icosahedral dome: its three strut lengths at radius 1.
TEST_F(MeshDomeFile, EdgesOfTheThreeFrequencyDomeAreItsChordFactors) {
  SKIP_WITHOUT_TOOL("assimp", "assimp-utils");
  for (const char* ending : kEndings) {
    SCOPED_TRACE(ending);
    const std::string path = dir + "dome" + ending;
    ASSERT_FALSE(WriteMeshFile(path, BuildDomeMesh(5, 3, 0, DomeShape::Normal), 1, {5, 3, 0, DomeShape::Normal, 1}));
    const ReadSolid solid = ReadWithAssimp(path, dir);
    const SolidCheck c = CheckSolid(solid);
    std::set<long> lengths;  // in units of 1e-5
    for (const auto& [p, q] : c.undirected) {
      const auto& u = solid.points[p];
      const auto& v = solid.points[q];
      const double length = std::sqrt((u[0] - v[0]) * (u[0] - v[0]) + (u[1] - v[1]) * (u[1] - v[1]) +
                                      (u[2] - v[2]) * (u[2] - v[2]));
      lengths.insert(std::lround(length * 1e5));
    }
    if (std::string(ending) == ".stl") {
      EXPECT_EQ(c.edges, 270);  // a triangle dome needs no cutting: its own 270 edges
    }
    EXPECT_EQ(lengths, (std::set<long>{34862, 40355, 41241}));
  }
}

TEST_F(MeshDomeFile, TheDualOfTheIcosahedronIsADodecahedron) {
  SKIP_WITHOUT_TOOL("assimp", "assimp-utils");
  for (const char* ending : {".obj", ".off"}) {
    SCOPED_TRACE(ending);
    const std::string path = dir + "dual" + ending;
    ASSERT_FALSE(WriteMeshFile(path, BuildDomeMesh(5, 1, 0, DomeShape::Dual), 1, {5, 1, 0, DomeShape::Dual, 1}));
    const ReadSolid solid = ReadWithAssimp(path, dir);
    EXPECT_EQ(solid.points.size(), 20u);
    ASSERT_EQ(solid.faces.size(), 12u);
    for (const auto& face : solid.faces) EXPECT_EQ(face.size(), 5u);
    // The dodecahedron of circumradius 1 has edges 4 / (√3 (1 + √5)) = 0.71364.
    const SolidCheck c = CheckSolid(solid);
    EXPECT_EQ(c.edges, 30);
    for (const auto& [p, q] : c.undirected) {
      const auto& u = solid.points[p];
      const auto& v = solid.points[q];
      EXPECT_NEAR(std::hypot(u[0] - v[0], u[1] - v[1], u[2] - v[2]), 4 / (std::sqrt(3.0) * (1 + std::sqrt(5.0))), 1e-5);
    }
  }
}
