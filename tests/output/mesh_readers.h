// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Outside readers of the mesh files: assimp (the Open Asset Import Library's command line)
// reads OBJ, STL and OFF and writes what it read back as OBJ; admesh checks an STL. The
// checks here then look at the solid as the reader understood it.

#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The tool is an executable on the PATH.
inline bool HaveTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

#define SKIP_WITHOUT_TOOL(tool, package)                                                          \
  do {                                                                                           \
    if (!HaveTool(tool)) GTEST_SKIP() << "'" tool "' is not installed (Debian package " package \
                                         "; ./build.sh test installs it)";                         \
  } while (0)

struct ToolRun {
  int status = -1;
  std::string output;  // standard output and standard error together
};

inline std::string Quoted(const std::string& path) {
  std::string q = "'";
  for (char c : path) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline ToolRun RunTool(const std::string& command) {
  ToolRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The number after "label" in the text (the first one), or -1 when the label is absent.
inline double NumberAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return -1;
  std::size_t p = text.find_first_of("-0123456789", at + label.size());
  if (p == std::string::npos) return -1;
  return std::strtod(text.c_str() + p, nullptr);
}

// A solid as a reader understood it: points and faces (indices from 0).
struct ReadSolid {
  std::vector<std::array<double, 3>> points;
  std::vector<std::vector<int>> faces;
};

// "v" and "f" lines of an OBJ text; a face corner "7//7" or "7/2/7" is point 7.
inline ReadSolid ParseObj(const std::string& text) {
  ReadSolid solid;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "v") {
      std::array<double, 3> p{};
      words >> p[0] >> p[1] >> p[2];
      solid.points.push_back(p);
    } else if (kind == "f") {
      std::vector<int> face;
      std::string corner;
      while (words >> corner) face.push_back(std::atoi(corner.c_str()) - 1);
      solid.faces.push_back(face);
    }
  }
  return solid;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The file read by assimp and written back as OBJ (assimp's writer joins the corners that
// lie at the same place, so an STL comes back with shared points). Empty when it failed.
inline ReadSolid ReadWithAssimp(const std::string& path, const std::string& scratchDir) {
  const std::string out = scratchDir + "assimp_readback.obj";
  const ToolRun run = RunTool("assimp export " + Quoted(path) + " " + Quoted(out));
  EXPECT_EQ(run.status, 0) << run.output;
  ReadSolid solid = ParseObj(ReadAll(out));
  std::error_code ec;
  std::filesystem::remove(out, ec);
  std::filesystem::remove(scratchDir + "assimp_readback.mtl", ec);
  return solid;
}

// assimp's raw import (no post-processing): its counts of vertices and faces and the kind
// of primitives.
struct AssimpInfo {
  long vertices = -1;
  long faces = -1;
  std::string primitives;
};

inline AssimpInfo AssimpRawInfo(const std::string& path) {
  const ToolRun run = RunTool("assimp info " + Quoted(path) + " -r");
  EXPECT_EQ(run.status, 0) << run.output;
  AssimpInfo info;
  info.vertices = static_cast<long>(NumberAfter(run.output, "\nVertices:"));
  info.faces = static_cast<long>(NumberAfter(run.output, "\nFaces:"));
  const std::size_t at = run.output.find("Primitive Types:");
  if (at != std::string::npos) {
    const std::size_t begin = run.output.find_first_not_of(' ', at + 16);
    info.primitives = run.output.substr(begin, run.output.find('\n', begin) - begin);
  }
  return info;
}

// What the reader's solid is made of, and whether it is a proper closed or open surface.
struct SolidCheck {
  long vertices = 0, edges = 0, faces = 0;
  long edgesOnTwoFaces = 0;   // met once in each direction: two faces, wound alike
  long edgesOnOneFace = 0;    // the rim of a cap
  long badEdges = 0;          // met twice the same way, or by three faces or more
  long degenerateFaces = 0;   // a repeated corner or no area
  long inwardFaces = 0;       // normal pointing towards the centre of the sphere
  std::set<std::pair<int, int>> undirected;
};

inline SolidCheck CheckSolid(const ReadSolid& solid) {
  SolidCheck c;
  c.vertices = static_cast<long>(solid.points.size());
  c.faces = static_cast<long>(solid.faces.size());
  std::map<std::pair<int, int>, int> directed;
  for (const auto& face : solid.faces) {
    std::set<int> distinct(face.begin(), face.end());
    // Newell's normal: the polygon's area vector, even for a polygon slightly out of plane.
    double n[3] = {0, 0, 0}, centre[3] = {0, 0, 0};
    for (std::size_t k = 0; k < face.size(); ++k) {
      const auto& p = solid.points.at(face[k]);
      const auto& q = solid.points.at(face[(k + 1) % face.size()]);
      n[0] += (p[1] - q[1]) * (p[2] + q[2]);
      n[1] += (p[2] - q[2]) * (p[0] + q[0]);
      n[2] += (p[0] - q[0]) * (p[1] + q[1]);
      for (int i = 0; i < 3; ++i) centre[i] += p[i] / face.size();
      ++directed[{face[k], face[(k + 1) % face.size()]}];
    }
    const double area = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
    if (distinct.size() != face.size() || face.size() < 3 || area < 1e-9) ++c.degenerateFaces;
    if (n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2] <= 0) ++c.inwardFaces;
  }
  for (const auto& [edge, count] : directed) {
    const auto key = std::minmax(edge.first, edge.second);
    if (!c.undirected.insert(key).second) continue;
    const auto back = directed.find({edge.second, edge.first});
    const int there = count, backCount = back == directed.end() ? 0 : back->second;
    if (there == 1 && backCount == 1) {
      ++c.edgesOnTwoFaces;
    } else if (there + backCount == 1) {
      ++c.edgesOnOneFace;
    } else {
      ++c.badEdges;
    }
  }
  c.edges = static_cast<long>(c.undirected.size());
  return c;
}

// admesh's report on an STL, as label -> number (the first number after the label).
inline std::map<std::string, double> AdmeshReport(const std::string& path) {
  const ToolRun run = RunTool("admesh " + Quoted(path));
  EXPECT_EQ(run.status, 0) << run.output;
  std::map<std::string, double> report;
  for (const char* label :
       {"Number of facets", "Total disconnected facets", "Number of parts", "Degenerate facets", "Edges fixed",
        "Facets removed", "Facets added", "Facets reversed", "Backwards edges", "Normals fixed", "Volume"}) {
    report[label] = NumberAfter(run.output, label);
  }
  // Each label is followed by the original figure, then the figure after repairs.
  report["Binary STL file"] = run.output.find("Binary STL file") != std::string::npos ? 1 : 0;
  return report;
}
