// SPDX-License-Identifier: GPL-3.0-or-later
// The hubs-to-print command as the command-line parser hands it over. The files are read
// back with admesh and with a reader of binary STL written here, and each socket is
// measured from the mesh: the bore's mouth and bottom are the two rings of vertices of
// its cylinder, whose centres give its axis and whose radii give its diameter. The axes
// are compared with the struts of the dome itself, built apart from the hubs.
#include "app/hubs_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "construction/construction_table.h"
#include "geometry/dome_mesh.h"
#include "output/mesh_readers.h"

namespace {

using Vec = std::array<double, 3>;
Vec Minus(const Vec& p, const Vec& q) { return {p[0] - q[0], p[1] - q[1], p[2] - q[2]}; }
double Dot(const Vec& p, const Vec& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; }
Vec Cross(const Vec& p, const Vec& q) { return {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]}; }
double Length(const Vec& p) { return std::sqrt(Dot(p, p)); }
Vec Unit(const Vec& p) { return {p[0] / Length(p), p[1] / Length(p), p[2] / Length(p)}; }
double Degrees(const Vec& p, const Vec& q) {
  return std::acos(std::clamp(Dot(Unit(p), Unit(q)), -1.0, 1.0)) * 180 / std::numbers::pi;
}

// A binary STL as its triangles: 80 bytes, a count, then 50 bytes a triangle.
std::vector<std::array<Vec, 3>> ReadStl(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::array<Vec, 3>> triangles;
  if (bytes.size() < 84) return triangles;
  std::uint32_t count = 0;
  std::memcpy(&count, bytes.data() + 80, 4);
  EXPECT_EQ(bytes.size(), 84 + 50 * std::size_t(count)) << path;
  for (std::size_t i = 0; i < count && 84 + 50 * (i + 1) <= bytes.size(); ++i) {
    float v[9];
    std::memcpy(v, bytes.data() + 84 + 50 * i + 12, sizeof v);
    triangles.push_back({Vec{v[0], v[1], v[2]}, Vec{v[3], v[4], v[5]}, Vec{v[6], v[7], v[8]}});
  }
  return triangles;
}

struct Socket {
  Vec axis;  // outwards
  double diameter = 0;
};

// The sockets of a part. The bottom of each bore is a flat disc, a fan of triangles round
// its centre, its normal out of the solid along the bore towards the mouth: it gives the
// axis. Every corner on the bore's cylinder from there to the mouth gives the diameter,
// and lies no further from the axis than a tilt of the axis would let it; no other corner
// lies within half a wall of the bore.
std::vector<Socket> MeasureSockets(const std::vector<std::array<Vec, 3>>& triangles, double depth, double bore,
                                   double wall) {
  struct Plane {
    Vec normal;
    double offset;
    std::set<std::array<float, 3>> corners;
  };
  std::vector<Plane> planes;
  std::set<std::array<float, 3>> all;
  for (const auto& t : triangles) {
    for (const Vec& p : t) all.insert({float(p[0]), float(p[1]), float(p[2])});
    const Vec n = Cross(Minus(t[1], t[0]), Minus(t[2], t[0]));
    if (Length(n) < 1e-9) continue;
    const Vec u = Unit(n);
    const double offset = Dot(u, t[0]);
    if (offset <= 0) continue;  // the bores' bottoms face away from the centre
    Plane* plane = nullptr;
    for (Plane& p : planes)
      if (Length(Minus(p.normal, u)) < 1e-4 && std::abs(p.offset - offset) < 1e-3) plane = &p;
    if (!plane) plane = &planes.emplace_back(Plane{u, offset, {}});
    for (const Vec& p : t) plane->corners.insert({float(p[0]), float(p[1]), float(p[2])});
  }
  std::vector<Socket> sockets;
  for (const Plane& plane : planes) {
    if (plane.corners.size() < 24) continue;
    Vec centre{0, 0, 0};
    for (const auto& c : plane.corners)
      for (int k = 0; k < 3; ++k) centre[std::size_t(k)] += c[std::size_t(k)] / double(plane.corners.size());
    int onRim = 0, atCentre = 0;
    for (const auto& c : plane.corners) {
      const double r = Length(Minus({c[0], c[1], c[2]}, centre));
      if (std::abs(r - bore / 2) < 0.02) ++onRim;
      if (r < 0.02) ++atCentre;
    }
    if (atCentre != 1 || onRim + 1 != int(plane.corners.size())) continue;  // not a bore's bottom
    Socket socket;
    socket.axis = plane.normal;
    double sum = 0;
    int count = 0;
    for (const auto& c : all) {
      const Vec d = Minus({c[0], c[1], c[2]}, centre);
      const double along = Dot(d, socket.axis);
      const double across = Length(Minus(d, {socket.axis[0] * along, socket.axis[1] * along, socket.axis[2] * along}));
      if (along > 0 && along < depth && across > bore / 2 + 0.06 && across < bore / 2 + wall / 2 - 0.02)
        ADD_FAILURE() << "a wall thinner than half its thickness: " << across - bore / 2 << " mm";
      if (along < 0.2 * depth || along > depth + 1e-3 || std::abs(across - bore / 2) > 0.06) continue;
      // A tilt of 0.1° moves a corner a depth away by depth × 0.0017 off the cylinder.
      EXPECT_NEAR(across, bore / 2, 0.02 + depth * 0.0017) << "a corner off the bore's cylinder";
      sum += across;
      ++count;
    }
    EXPECT_GE(count, 12) << "no mouth in front of a bore's bottom";
    socket.diameter = 2 * sum / std::max(count, 1);
    sockets.push_back(socket);
  }
  return sockets;
}

// The struts at every point of the dome, as directions, and whether it lies on the base ring.
struct Hub {
  Vec centre;
  std::vector<Vec> struts;
  bool onBase = false;
};
std::vector<Hub> HubsOf(const DomeMesh& mesh) {
  std::map<std::pair<int, int>, int> edges;
  for (const auto& face : mesh.faces)
    for (std::size_t k = 0; k < face.size(); ++k) {
      const int p = face[k], q = face[(k + 1) % face.size()];
      ++edges[{std::min(p, q), std::max(p, q)}];
    }
  std::vector<Hub> hubs(mesh.points.size());
  for (std::size_t p = 0; p < mesh.points.size(); ++p) hubs[p].centre = {mesh.points[p].x, mesh.points[p].y, mesh.points[p].z};
  for (const auto& [edge, faces] : edges) {
    Hub &p = hubs[std::size_t(edge.first)], &q = hubs[std::size_t(edge.second)];
    p.struts.push_back(Unit(Minus(q.centre, p.centre)));
    q.struts.push_back(Unit(Minus(p.centre, q.centre)));
    if (faces == 1) p.onBase = q.onBase = true;
  }
  return hubs;
}

// The largest angle between the sockets and the hub's struts, the part turned about its
// +z (the hub's outward direction, or the vertical for a foot) to the best fit; no mirror.
double Misfit(const std::vector<Socket>& sockets, const Hub& hub, bool vertical) {
  if (sockets.size() != hub.struts.size()) return 180;
  const Vec z = vertical ? Vec{0, 0, 1} : Unit(hub.centre);
  const Vec helper = std::abs(z[2]) < 0.9 ? Vec{0, 0, 1} : Vec{1, 0, 0};
  const Vec x = Unit(Cross(helper, z)), y = Cross(z, x);
  std::vector<Vec> struts;
  for (const Vec& d : hub.struts) struts.push_back({Dot(d, x), Dot(d, y), Dot(d, z)});
  double best = 180;
  for (const Vec& target : struts) {
    const double turn = std::atan2(target[1], target[0]) - std::atan2(sockets[0].axis[1], sockets[0].axis[0]);
    double worst = 0;
    for (const Socket& s : sockets) {
      const Vec a{s.axis[0] * std::cos(turn) - s.axis[1] * std::sin(turn), s.axis[0] * std::sin(turn) + s.axis[1] * std::cos(turn),
                  s.axis[2]};
      double nearest = 180;
      for (const Vec& d : struts) nearest = std::min(nearest, Degrees(a, d));
      worst = std::max(worst, nearest);
    }
    best = std::min(best, worst);
  }
  return best;
}

// The area of the triangles facing straight down on the part's lowest plane.
double FootArea(const std::vector<std::array<Vec, 3>>& triangles) {
  double lowest = 1e9, area = 0;
  for (const auto& t : triangles)
    for (const Vec& p : t) lowest = std::min(lowest, p[2]);
  for (const auto& t : triangles) {
    const Vec n = Cross(Minus(t[1], t[0]), Minus(t[2], t[0]));
    if (Length(n) == 0 || Dot(Unit(n), {0, 0, -1}) < 1 - 1e-9) continue;
    if (std::abs(t[0][2] - lowest) < 1e-4 && std::abs(t[1][2] - lowest) < 1e-4 && std::abs(t[2][2] - lowest) < 1e-4)
      area += Length(n) / 2;
  }
  return area;
}

class HubsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbelo-hubs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern + "/";
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  int Run(const std::string& folder, std::vector<std::string> words, std::map<std::string, std::string> values = {},
          std::set<std::string> flags = {}) {
    CommandArgs a;
    a.command = "hubs";
    a.commandValue = dir + folder;
    a.words = std::move(words);
    a.values = std::move(values);
    a.flags = std::move(flags);
    out.str("");
    err.str("");
    return RunHubsCommand(a, out, err);
  }
  std::vector<std::string> Names(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir + folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir;
  std::ostringstream out, err;
};

struct DomeCase {
  const char* name;
  int n, a, b;
  const char* cut;  // "" for the whole sphere
  bool dual;
  double diameter, depth, wall;
};

class HubsOfADome : public HubsCommand, public ::testing::WithParamInterface<DomeCase> {};

TEST_P(HubsOfADome, EveryPartIsClosedAndEachSocketLiesAlongItsStrut) {
  const DomeCase& c = GetParam();
  std::map<std::string, std::string> values{{"strut-diameter", std::to_string(c.diameter)},
                                            {"socket-depth", std::to_string(c.depth)},
                                            {"wall", std::to_string(c.wall)}};
  for (auto& [name, value] : values) std::replace(value.begin(), value.end(), '.', ',');  // typed the French way
  if (*c.cut) values["cut"] = c.cut;
  std::set<std::string> flags;
  if (c.dual) flags.insert("dual");
  ASSERT_EQ(Run("moyeux", {std::to_string(c.n), std::to_string(c.a), std::to_string(c.b)}, values, flags), 0) << err.str();
  EXPECT_EQ(err.str(), "");

  // The dome itself, and its construction table, built apart.
  DomeMesh dome = BuildDomeMesh(c.n, c.a, c.b, c.dual ? DomeShape::Dual : DomeShape::Normal);
  if (*c.cut) {
    const double cut = std::strchr(c.cut, '/') ? std::atof(c.cut) / std::atof(std::strchr(c.cut, '/') + 1) : std::atof(c.cut);
    dome = CutDome(dome, cut);
  }
  const ConstructionTable table = BuildConstructionTable(dome);
  const std::vector<Hub> hubs = HubsOf(dome);
  const double bore = c.diameter + 0.2;

  // moyeu_<type letter><form>_x<count>.stl, the plate and the list.
  const std::regex partName("moyeu_([A-Z]+)([0-9]*)_x([0-9]+)\\.stl");
  std::map<std::string, int> perType;
  int parts = 0, footHubs = 0;
  double partsVolume = 0;
  const std::string list = [&] {
    std::ifstream in(dir + "moyeux/moyeux.txt");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  for (const std::string& name : Names("moyeux")) {
    if (name == "moyeux.txt" || name == "moyeux_plateau.stl") continue;
    SCOPED_TRACE(name);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(name, m, partName));
    EXPECT_NE(list.find(name), std::string::npos);
    const int count = std::stoi(m[3]);
    perType[m[1]] += count;
    ++parts;

    if (HaveTool("admesh")) {
      std::map<std::string, double> report = AdmeshReport(dir + "moyeux/" + name);
      for (const char* fix : {"Total disconnected facets", "Degenerate facets", "Edges fixed", "Facets removed", "Facets added",
                              "Facets reversed", "Backwards edges", "Normals fixed"})
        EXPECT_EQ(report[fix], 0) << fix;
      EXPECT_EQ(report["Number of parts"], 1);
      EXPECT_GT(report["Volume"], 0);
      partsVolume += report["Volume"];
    }

    const auto triangles = ReadStl(dir + "moyeux/" + name);
    const std::vector<Socket> sockets = MeasureSockets(triangles, c.depth, bore, c.wall);
    for (const Socket& s : sockets) EXPECT_NEAR(s.diameter, bore, 0.05);
    // A base-ring hub stands on a flat foot, its +z the dome's vertical.
    const bool foot = FootArea(triangles) > 10;
    int fitting = 0;
    double best = 180;
    for (const Hub& hub : hubs) {
      if (hub.onBase != foot) continue;
      const double misfit = Misfit(sockets, hub, foot);
      best = std::min(best, misfit);
      if (misfit < 0.1) ++fitting;
    }
    EXPECT_LT(best, 0.1) << sockets.size() << " sockets fit no hub of the dome";
    EXPECT_GE(fitting, count) << "the part fits fewer hubs than it is printed for";
    if (foot) footHubs += count;
  }

  // The types and their counts are the table's; the foot parts are the base ring's.
  ASSERT_EQ(perType.size(), table.hubs.size());
  int index = 0;
  for (const auto& [letter, count] : perType) EXPECT_EQ(count, table.hubs[std::size_t(index++)].count) << letter;
  EXPECT_EQ(footHubs, table.baseHubs);

  // One of each part on the plate, side by side.
  if (HaveTool("admesh")) {
    std::map<std::string, double> plate = AdmeshReport(dir + "moyeux/moyeux_plateau.stl");
    EXPECT_EQ(plate["Number of parts"], parts);
    EXPECT_NEAR(plate["Volume"], partsVolume, 1e-3 * partsVolume);
    for (const char* fix : {"Degenerate facets", "Edges fixed", "Facets removed", "Facets added", "Facets reversed", "Normals fixed"})
      EXPECT_EQ(plate[fix], 0) << fix;
  }
  EXPECT_EQ(out.str(), list);
}

INSTANTIATE_TEST_SUITE_P(Domes, HubsOfADome,
                         ::testing::Values(DomeCase{"icosahedron_2V", 5, 2, 0, "", false, 6, 15, 2},
                                           DomeCase{"icosahedron_3V_five_eighths", 5, 3, 0, "5/8", false, 6, 15, 2},
                                           DomeCase{"octahedron_4_2_1", 4, 2, 1, "", false, 8, 20, 2.5},
                                           DomeCase{"dual_cap_of_the_octahedron", 4, 2, 1, "1/2", true, 4, 10, 1.5},
                                           DomeCase{"thin_struts_of_a_class_III_cap", 5, 3, 1, "5/8", false, 3, 8, 1.2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HubsCommand, BadValuesAreRefusedInFrenchAndNothingIsWritten) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::map<std::string, std::string> values;
    const char* expected;  // a piece of the line
  };
  const Case cases[] = {
      {"zero diameter", {"5", "2", "0"}, {{"strut-diameter", "0"}}, "Le diamètre des entretoises doit dépasser 0 mm"},
      {"negative depth", {"5", "2", "0"}, {{"socket-depth", "-3"}}, "La profondeur des douilles doit dépasser 0 mm"},
      {"zero wall", {"5", "2", "0"}, {{"wall", "0"}}, "L'épaisseur de paroi doit dépasser 0 mm"},
      {"wall as a word", {"5", "2", "0"}, {{"wall", "épais"}}, "l'épaisseur de paroi « épais » n'est pas un nombre"},
      {"bores that cannot fit", {"5", "2", "0"}, {{"strut-diameter", "48"}, {"wall", "20"}, {"socket-depth", "100"}},
       "ne tiennent pas"},
      {"a bad dome", {"5", "34", "0"}, {}, "a doit être"},
      {"a bad cut", {"5", "2", "0"}, {{"cut", "9/8"}}, "la coupe « 9/8 »"},
      {"an option of another command", {"5", "2", "0"}, {{"radius", "2"}}, "« --radius » ne s'emploie pas avec --hubs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run("moyeux", c.words, c.values), 2);
    EXPECT_EQ(out.str(), "");
    const std::string line = err.str();
    EXPECT_EQ(line.rfind("Orbelo : --hubs : ", 0), 0u) << line;
    EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    EXPECT_FALSE(std::filesystem::exists(dir + "moyeux"));
  }
}

TEST_F(HubsCommand, AFolderThatCannotBeMadeIsTold) {
  std::ofstream(dir + "plain") << "a file";
  EXPECT_EQ(Run("plain/moyeux", {"3", "1", "0"}), 1);
  EXPECT_NE(err.str().find("n'a pas pu être écrit"), std::string::npos) << err.str();
  EXPECT_EQ(Names(""), std::vector<std::string>{"plain"});
}

}  // namespace
