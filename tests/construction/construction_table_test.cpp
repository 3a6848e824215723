// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction/construction_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "construction/dome_naming.h"
#include "geometry/dome_mesh.h"

namespace {

struct Solid {
  int n, a, b;
};

std::string Name(const Solid& d) {
  return "N=" + std::to_string(d.n) + " a=" + std::to_string(d.a) + " b=" + std::to_string(d.b);
}

int F0(int n) { return 4 * n / (6 - n); }
int E0(int n) { return 6 * n / (6 - n); }
int V0(int n) { return 12 / (6 - n); }
int Density(const Solid& d) { return d.a * d.a + d.a * d.b + d.b * d.b; }

int StrutSum(const ConstructionTable& t) {
  int sum = 0;
  for (const StrutType& s : t.struts) sum += s.count;
  return sum;
}
int HubSum(const ConstructionTable& t) {
  int sum = 0;
  for (const HubType& h : t.hubs) sum += h.count;
  return sum;
}
int PanelSum(const ConstructionTable& t) {
  int sum = 0;
  for (const PanelType& p : t.panels) sum += p.count;
  return sum;
}

// Chord factors to 5 decimals, letter by letter.
std::vector<long> Factors(const ConstructionTable& t) {
  std::vector<long> out;
  for (const StrutType& s : t.struts) out.push_back(std::lround(s.chordFactor * 1e5));
  return out;
}

TEST(ConstructionTable, ClassOneIcosahedralStrutsNamedFromTheShortest) {
  // The builders' tables, their letters put in order of length. The counts follow from
  // the face: 2V has 60 spokes of the 5-way hubs and 3 inner struts a face; 3V has 60
  // spokes, 30 middles of the polyhedron's edges as long as the 60 struts of the pentagon
  // rings (both join two points a third along an edge), and 120 struts from the face
  // centres. At 4V the six kinds of strut, by the kinds of points they join, come 60,
  // 60, 60, 60, 120 and 120 times.
  const struct {
    int frequency;
    std::vector<long> factors;
    std::vector<int> counts;  // in order of length; empty: only the multiset is known
    std::multiset<int> countSet;
  } cases[] = {
      {2, {54653, 61803}, {60, 60}, {60, 60}},
      {3, {34862, 40355, 41241}, {60, 90, 120}, {60, 90, 120}},
      {4, {25318, 29453, 29524, 29859, 31287, 32492}, {}, {60, 60, 60, 60, 120, 120}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.frequency) + "V");
    const ConstructionTable t = BuildConstructionTable(BuildDomeMesh(5, c.frequency, 0, DomeShape::Normal));
    EXPECT_EQ(Factors(t), c.factors);
    std::vector<int> counts;
    for (const StrutType& s : t.struts) counts.push_back(s.count);
    if (!c.counts.empty()) {
      EXPECT_EQ(counts, c.counts);
    }
    EXPECT_EQ(std::multiset<int>(counts.begin(), counts.end()), c.countSet);
    EXPECT_EQ(counts.front(), 60);  // the spokes are the shortest
    for (std::size_t i = 0; i < t.struts.size(); ++i) EXPECT_EQ(t.struts[i].letter, std::string(1, char('A' + i)));
  }
}

TEST(ConstructionTable, SumsAreTheCountsOfTheCharacteristicsTable) {
  const Solid solids[] = {{3, 1, 0}, {4, 1, 0}, {5, 1, 0}, {4, 2, 0}, {5, 2, 1}, {3, 3, 3}, {5, 7, 4}, {4, 9, 0}};
  for (const Solid& d : solids) {
    SCOPED_TRACE(Name(d));
    const int f = F0(d.n) * Density(d), e = E0(d.n) * Density(d), v = e - f + 2;
    const ConstructionTable normal = BuildConstructionTable(BuildDomeMesh(d.n, d.a, d.b, DomeShape::Normal));
    EXPECT_EQ(StrutSum(normal), e);
    EXPECT_EQ(HubSum(normal), v);
    EXPECT_EQ(PanelSum(normal), f);
    EXPECT_EQ(normal.pointCount - normal.edgeCount + normal.faceCount, 2);
    EXPECT_EQ(normal.baseHubs + normal.baseStruts, 0);
    // The dual reads the row backwards.
    const ConstructionTable dual = BuildConstructionTable(BuildDomeMesh(d.n, d.a, d.b, DomeShape::Dual));
    EXPECT_EQ(StrutSum(dual), e);
    EXPECT_EQ(HubSum(dual), f);
    EXPECT_EQ(PanelSum(dual), v);
    // Every hub of the dual is 3-way; its faces are V0 N-gons and the rest hexagons.
    for (const HubType& h : dual.hubs) EXPECT_EQ(h.valence, 3);
    std::map<int, int> bySides;
    for (const PanelType& p : dual.panels) bySides[p.sides] += p.count;
    std::map<int, int> expected{{d.n, V0(d.n)}};
    if (Density(d) > 1) expected[6] = v - V0(d.n);
    EXPECT_EQ(bySides, expected);
  }
}

TEST(ConstructionTable, HubsOfTheTwoFrequencyIcosahedron) {
  // 12 hubs of five short struts, 30 of two short and four long ones.
  const ConstructionTable t = BuildConstructionTable(BuildDomeMesh(5, 2, 0, DomeShape::Normal));
  ASSERT_EQ(t.hubs.size(), 2u);
  EXPECT_EQ(t.hubs[0].composition, "2 × A + 4 × B");
  EXPECT_EQ(t.hubs[0].valence, 6);
  EXPECT_EQ(t.hubs[0].count, 30);
  EXPECT_EQ(t.hubs[1].composition, "5 × A");
  EXPECT_EQ(t.hubs[1].valence, 5);
  EXPECT_EQ(t.hubs[1].count, 12);
  // Panels: 60 of A A B at the corners of the faces and 20 of B B B in their middles.
  ASSERT_EQ(t.panels.size(), 2u);
  EXPECT_EQ(t.panels[0].letters, "A A B");
  EXPECT_EQ(t.panels[0].count, 60);
  EXPECT_EQ(t.panels[1].letters, "B B B");
  EXPECT_EQ(t.panels[1].count, 20);
  for (double angle : t.panels[1].angles) EXPECT_NEAR(angle, 60, 1e-9);
  // The isosceles panel: sides 0.54653, 0.54653, 0.61803; the angle opposite the base
  // is 2·asin(0.61803 / 2 / 0.54653) = 68.86°, the two others 55.57°.
  ASSERT_EQ(t.panels[0].angles.size(), 3u);
  EXPECT_NEAR(t.panels[0].angles[0], 55.57, 0.01);
  EXPECT_NEAR(t.panels[0].angles[1], 55.57, 0.01);
  EXPECT_NEAR(t.panels[0].angles[2], 68.86, 0.01);
  for (const PanelType& p : t.panels)
    EXPECT_NEAR(std::accumulate(p.angles.begin(), p.angles.end(), 0.0), 180, 1e-9);
}

TEST(ConstructionTable, AnglesAtTheHubsAndAlongTheStruts) {
  // The icosahedron itself: edges of chord 1.05146 meet the tangent plane at
  // asin(1.05146 / 2) = 31.72°, and its dihedral angle is 138.19°.
  const ConstructionTable ico = BuildConstructionTable(BuildDomeMesh(5, 1, 0, DomeShape::Normal));
  ASSERT_EQ(ico.struts.size(), 1u);
  EXPECT_NEAR(ico.struts[0].hubAngle, 31.7175, 1e-4);
  EXPECT_TRUE(ico.struts[0].hasDihedral);
  EXPECT_NEAR(ico.struts[0].dihedralMin, 138.1897, 1e-4);
  EXPECT_NEAR(ico.struts[0].dihedralMax, 138.1897, 1e-4);
  // The cube (dual of the octahedron): square faces at 90°, edges of 2/√3.
  const ConstructionTable cube = BuildConstructionTable(BuildDomeMesh(4, 1, 0, DomeShape::Dual));
  ASSERT_EQ(cube.struts.size(), 1u);
  EXPECT_NEAR(cube.struts[0].chordFactor, 2 / std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(cube.struts[0].dihedralMin, 90, 1e-9);
  EXPECT_NEAR(cube.struts[0].hubAngle, std::asin(1 / std::sqrt(3.0)) * 180 / M_PI, 1e-9);
  ASSERT_EQ(cube.panels.size(), 1u);
  EXPECT_EQ(cube.panels[0].letters, "A A A A");
  EXPECT_EQ(cube.panels[0].count, 6);
}

TEST(ConstructionTable, HemisphereOfTheTwoFrequencyIcosahedron) {
  // The builders' 2V hemisphere: 40 panels, 26 hubs, 30 A and 35 B struts; the base is
  // a ring of 10 hubs and 10 B struts.
  const ConstructionTable t = BuildConstructionTable(CutDome(BuildDomeMesh(5, 2, 0, DomeShape::Normal), 0.5));
  EXPECT_EQ(PanelSum(t), 40);
  EXPECT_EQ(HubSum(t), 26);
  ASSERT_EQ(t.struts.size(), 2u);
  EXPECT_EQ(t.struts[0].count, 30);
  EXPECT_EQ(t.struts[1].count, 35);
  EXPECT_EQ(t.baseHubs, 10);
  EXPECT_EQ(t.baseStruts, 10);
  EXPECT_EQ(t.struts[0].baseCount, 0);
  EXPECT_EQ(t.struts[1].baseCount, 10);
  EXPECT_NEAR(t.lowestZ, 0, 1e-12);
  EXPECT_NEAR(t.baseRadius, 1, 1e-12);
  EXPECT_EQ(t.pointCount - t.edgeCount + t.faceCount, 1);
  // Each hub of the base ring keeps the spoke to the 5-way hub above it, one B inside and
  // the two B of the ring.
  int baseKinds = 0;
  for (const HubType& h : t.hubs)
    if (h.baseCount > 0) {
      ++baseKinds;
      EXPECT_EQ(h.baseCount, h.count);
      EXPECT_EQ(h.composition, "1 × A + 3 × B");
      EXPECT_EQ(h.valence, 4);
    }
  EXPECT_EQ(baseKinds, 1);
}

TEST(ConstructionTable, CapsAreDiscsAndTheirSumsFollowTheCut) {
  const Solid solids[] = {{5, 3, 0}, {5, 4, 0}, {4, 3, 1}, {5, 5, 3}, {3, 6, 6}, {5, 33, 0}};
  for (const Solid& d : solids)
    for (DomeShape shape : {DomeShape::Normal, DomeShape::Dual})
      for (double f : {0.25, 0.375, 0.5, 0.625, 0.75}) {
        SCOPED_TRACE(Name(d) + (shape == DomeShape::Dual ? " dual" : "") + " cut " + std::to_string(f));
        const DomeMesh cap = CutDome(BuildDomeMesh(d.n, d.a, d.b, shape), f);
        const ConstructionTable t = BuildConstructionTable(cap);
        EXPECT_EQ(t.pointCount - t.edgeCount + t.faceCount, 1);
        EXPECT_EQ(StrutSum(t), t.edgeCount);
        EXPECT_EQ(HubSum(t), int(cap.points.size()));
        EXPECT_EQ(PanelSum(t), int(cap.faces.size()));
        // The base ring is one closed loop: as many hubs as struts.
        EXPECT_GT(t.baseStruts, 0);
        EXPECT_EQ(t.baseHubs, t.baseStruts);
        int onBase = 0;
        for (const StrutType& s : t.struts) onBase += s.baseCount;
        EXPECT_EQ(onBase, t.baseStruts);
      }
}

// The mirror image of a dome: x turned to −x, and every face read backwards to stay
// counter-clockwise outside.
DomeMesh Mirrored(DomeMesh mesh) {
  for (MeshPoint& p : mesh.points) p.x = -p.x;
  for (std::vector<int>& face : mesh.faces) std::reverse(face.begin(), face.end());
  return mesh;
}

TEST(ConstructionTable, AClassThreeDomeAndItsMirrorHaveTheSameStruts) {
  const Solid solids[] = {{5, 2, 1}, {4, 3, 1}, {3, 5, 2}, {5, 7, 3}};
  for (const Solid& d : solids) {
    SCOPED_TRACE(Name(d));
    const DomeMesh dome = BuildDomeMesh(d.n, d.a, d.b, DomeShape::Normal);
    const ConstructionTable t = BuildConstructionTable(dome);
    const ConstructionTable m = BuildConstructionTable(Mirrored(dome));
    ASSERT_EQ(t.struts.size(), m.struts.size());
    for (std::size_t i = 0; i < t.struts.size(); ++i) {
      EXPECT_NEAR(t.struts[i].chordFactor, m.struts[i].chordFactor, 1e-12);
      EXPECT_EQ(t.struts[i].count, m.struts[i].count);
      EXPECT_NEAR(t.struts[i].dihedralMin, m.struts[i].dihedralMin, 1e-9);
    }
    ASSERT_EQ(t.hubs.size(), m.hubs.size());
    for (std::size_t i = 0; i < t.hubs.size(); ++i) EXPECT_EQ(t.hubs[i].composition, m.hubs[i].composition);
    const ConstructionTable tc = BuildConstructionTable(CutDome(dome, 0.625));
    const ConstructionTable mc = BuildConstructionTable(CutDome(Mirrored(dome), 0.625));
    EXPECT_EQ(tc.faceCount, mc.faceCount);
    EXPECT_EQ(tc.baseHubs, mc.baseHubs);
  }
}

// Walking from an N-way hub along the strut lines: at a 6-way hub "straight on" is the
// third strut round, and a turn of 60° is the neighbouring strut on the turning side.
TEST(ConstructionTable, TheHandOfAClassThreeDomeIsTheTurnOfItsPath) {
  const Solid solids[] = {{5, 2, 1}, {5, 3, 1}, {4, 3, 2}, {3, 4, 1}, {5, 5, 2}};
  for (const Solid& d : solids) {
    SCOPED_TRACE(Name(d));
    const DomeMesh dome = BuildDomeMesh(d.n, d.a, d.b, DomeShape::Normal);
    // The neighbours of each point in counter-clockwise order seen from outside: in
    // triangle (v, p, q) q follows p.
    std::vector<std::map<int, int>> next(dome.points.size());
    for (const std::vector<int>& f : dome.faces)
      for (int k = 0; k < 3; ++k) next[std::size_t(f[k])][f[(k + 1) % 3]] = f[(k + 2) % 3];
    auto turnedBy = [&](int at, int from, int steps) {  // counter-clockwise steps from the strut back to 'from'
      int q = from;
      for (int i = 0; i < steps; ++i) q = next[std::size_t(at)].at(q);
      return q;
    };
    auto walk = [&](int start, int first, int turnSteps) {
      int prev = start, at = first;
      for (int i = 1; i < d.a; ++i) {
        const int ahead = turnedBy(at, prev, 3);
        prev = at, at = ahead;
      }
      // Seen from outside counter-clockwise is to the left: from the strut back, two
      // steps round is 60° right of straight on, four steps 60° left.
      int ahead = turnedBy(at, prev, turnSteps);
      prev = at, at = ahead;
      for (int i = 1; i < d.b; ++i) {
        ahead = turnedBy(at, prev, 3);
        prev = at, at = ahead;
      }
      return at;
    };
    const int top = 0;  // the polyhedron's vertex 1
    int rightEnds = 0, leftEnds = 0;
    for (const auto& [first, unused] : next[std::size_t(top)]) {
      const int right = walk(top, first, 2), left = walk(top, first, 4);
      if (next[std::size_t(right)].size() == std::size_t(d.n)) ++rightEnds;
      if (next[std::size_t(left)].size() == std::size_t(d.n)) ++leftEnds;
    }
    EXPECT_EQ(rightEnds, d.n);
    EXPECT_EQ(leftEnds, 0);
    EXPECT_EQ(ClassText(d.a, d.b), "III, main droite");
  }
}

TEST(DomeNaming, ClassAndFrequency) {
  EXPECT_EQ(ClassText(3, 0), "I");
  EXPECT_EQ(ClassText(4, 4), "II");
  EXPECT_EQ(ClassText(1, 1), "II");
  EXPECT_EQ(FrequencyText(3, 0), "3V");
  EXPECT_EQ(FrequencyText(2, 1), "3V");
  EXPECT_EQ(FrequencyText(19, 19), "38V");
  EXPECT_EQ(PolyhedronName(3), "tétraèdre");
  EXPECT_EQ(PolyhedronName(5), "icosaèdre");
}

TEST(ConstructionTable, LettersGoOnAsASpreadsheetsColumns) {
  const std::pair<int, const char*> cases[] = {{0, "A"}, {1, "B"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
  for (const auto& [index, letter] : cases) EXPECT_EQ(StrutLetter(index), letter) << index;
}

}  // namespace
