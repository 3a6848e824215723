// SPDX-License-Identifier: GPL-3.0-or-later
// The paper model of a dome, checked as a pupil would check it with scissors and glue:
// every edge of the dome is on the pages, a cut edge twice with its number beside each
// side and one tab, the printed faces have the dome's edges and angles at the scale,
// no two pieces overlap and all lie inside the printable area, and the net folded back
// along its folds, by the dome's own angles between faces, closes into the dome.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "construction/net.h"
#include "construction/net_command.h"
#include "geometry/dome_mesh.h"

namespace {

struct V3 {
  double x, y, z;
};
V3 Of(const MeshPoint& p) { return {p.x, p.y, p.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(double k, V3 a) { return {k * a.x, k * a.y, k * a.z}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 CrossV(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Norm(V3 a) { return std::sqrt(Dot(a, a)); }
V3 Unit(V3 a) { return (1 / Norm(a)) * a; }
double Angle3(V3 at, V3 a, V3 b) { return std::acos(std::clamp(Dot(Unit(a - at), Unit(b - at)), -1.0, 1.0)); }

double Dist(NetPoint p, NetPoint q) { return std::hypot(p.x - q.x, p.y - q.y); }
double Angle2(NetPoint at, NetPoint a, NetPoint b) {
  const double ux = a.x - at.x, uy = a.y - at.y, vx = b.x - at.x, vy = b.y - at.y;
  return std::acos(std::clamp((ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy)), -1.0, 1.0));
}
bool Same(NetPoint p, NetPoint q) { return Dist(p, q) < 1e-6; }

constexpr double kDegree = 3.14159265358979323846 / 180;

struct NetCase {
  const char* name;
  int n, a, b;
  bool dual;
  double cut;
  double diameterMm;
  NetPaper paper;
  int euler;  // V − E + F of the model folded back: 2 for the sphere, 1 for a cap
};

std::string CaseName(const testing::TestParamInfo<NetCase>& info) { return info.param.name; }

class NetOfDome : public testing::TestWithParam<NetCase> {
 protected:
  static NetLayout Build(const NetCase& c) {
    NetRequest request;
    request.facesPerVertex = c.n, request.a = c.a, request.b = c.b, request.dual = c.dual;
    request.cutFraction = c.cut, request.cutText = c.cut < 1 ? "5/8" : "1";
    request.diameterMm = c.diameterMm, request.paper = c.paper;
    request.faceColour = [](double x, double, double) { return x > 0 ? MakeRgb(20, 20, 120) : MakeRgb(230, 230, 200); };
    NetBuild build = BuildNet(request);
    EXPECT_TRUE(build.layout) << build.reason;
    return build.layout ? *build.layout : NetLayout{};
  }
  void SetUp() override { net = Build(GetParam()); }
  NetLayout net;

  // The page segment of side k of face f.
  std::pair<NetPoint, NetPoint> Side(int f, std::size_t k) const {
    const std::vector<NetPoint>& c = net.faces[std::size_t(f)].corners;
    return {c[k % c.size()], c[(k + 1) % c.size()]};
  }
};

// The edges of the dome found afresh from its faces: each with its sides (face, k).
std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> EdgeSides(const DomeMesh& mesh) {
  std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> sides;
  for (std::size_t f = 0; f < mesh.faces.size(); ++f)
    for (std::size_t k = 0; k < mesh.faces[f].size(); ++k) {
      const int p = mesh.faces[f][k], q = mesh.faces[f][(k + 1) % mesh.faces[f].size()];
      sides[{std::min(p, q), std::max(p, q)}].push_back({int(f), int(k)});
    }
  return sides;
}

TEST_P(NetOfDome, EveryEdgeIsOnThePagesAsOneFoldOrTwoSidesOfACut) {
  ASSERT_EQ(net.faces.size(), net.mesh.faces.size());
  std::map<std::pair<int, int>, const NetCutEdge*> cutOf;
  for (const NetCutEdge& cut : net.cuts) {
    const auto key = std::make_pair(std::min(cut.pointP, cut.pointQ), std::max(cut.pointP, cut.pointQ));
    EXPECT_EQ(cutOf.count(key), 0u) << "an edge cut twice";
    cutOf[key] = &cut;
  }
  // How many lines of a stroke lie exactly on a segment of a page.
  auto linesOn = [&](int page, NetPoint p, NetPoint q, NetStroke stroke) {
    int count = 0;
    for (const NetLine& line : net.pages[std::size_t(page)].lines)
      if (line.stroke == stroke && ((Same(line.from, p) && Same(line.to, q)) || (Same(line.from, q) && Same(line.to, p))))
        ++count;
    return count;
  };
  for (const auto& [ends, sides] : EdgeSides(net.mesh)) {
    SCOPED_TRACE("edge " + std::to_string(ends.first) + "-" + std::to_string(ends.second));
    if (sides.size() == 1) {  // the rim of a cap: cut, with nothing to glue
      ASSERT_LT(GetParam().cut, 1);
      const auto [p, q] = Side(sides[0].first, std::size_t(sides[0].second));
      EXPECT_EQ(linesOn(net.faces[std::size_t(sides[0].first)].page, p, q, NetStroke::Cut), 1);
      EXPECT_EQ(cutOf.count(ends), 0u);
      continue;
    }
    ASSERT_EQ(sides.size(), 2u);
    const auto [f, k] = sides[0];
    const auto [g, j] = sides[1];
    const auto sf = Side(f, std::size_t(k)), sg = Side(g, std::size_t(j));
    const int pf = net.faces[std::size_t(f)].page, pg = net.faces[std::size_t(g)].page;
    const bool folded = pf == pg && Same(sf.first, sg.second) && Same(sf.second, sg.first);
    if (folded) {
      EXPECT_EQ(cutOf.count(ends), 0u);
      EXPECT_EQ(linesOn(pf, sf.first, sf.second, NetStroke::Fold), 1);
      EXPECT_EQ(linesOn(pf, sf.first, sf.second, NetStroke::Cut), 0);
      EXPECT_EQ(net.faces[std::size_t(f)].piece, net.faces[std::size_t(g)].piece);
    } else {
      ASSERT_EQ(cutOf.count(ends), 1u) << "a cut edge without a number";
      const NetCutEdge& cut = *cutOf[ends];
      ASSERT_TRUE(cut.tabFace == f || cut.tabFace == g);
      // The tab hangs on one side (a fold, its hinge); the other side is cut.
      for (const auto& [face, side] : sides) {
        const auto s = Side(face, std::size_t(side));
        const int page = net.faces[std::size_t(face)].page;
        const bool carries = face == cut.tabFace;
        EXPECT_EQ(linesOn(page, s.first, s.second, NetStroke::Fold), carries ? 1 : 0);
        EXPECT_EQ(linesOn(page, s.first, s.second, NetStroke::Cut), carries ? 0 : 1);
        if (carries) {
          ASSERT_EQ(cut.tab.size(), 4u);
          EXPECT_TRUE((Same(cut.tab[0], s.first) && Same(cut.tab[1], s.second)) ||
                      (Same(cut.tab[0], s.second) && Same(cut.tab[1], s.first)));
        }
      }
    }
  }
}

TEST_P(NetOfDome, EachCutNumberIsPrintedTwiceBesideItsSides) {
  std::map<std::string, int> printed;
  for (std::size_t p = 1; p < net.pages.size(); ++p)
    for (const NetText& text : net.pages[p].texts) ++printed[text.text];
  std::set<int> numbers;
  for (const NetCutEdge& cut : net.cuts) {
    SCOPED_TRACE("number " + std::to_string(cut.number));
    numbers.insert(cut.number);
    EXPECT_EQ(printed[std::to_string(cut.number)], 2);
    for (int side = 0; side < 2; ++side) {
      // Beside its side: nearer the side's middle than the face's size.
      const int f = cut.faces[side];
      const std::vector<int>& points = net.mesh.faces[std::size_t(f)];
      std::size_t k = 0;
      while (!((points[k] == cut.pointP && points[(k + 1) % points.size()] == cut.pointQ) ||
               (points[k] == cut.pointQ && points[(k + 1) % points.size()] == cut.pointP)))
        ++k;
      const auto [p, q] = Side(f, k);
      const NetPoint middle{(p.x + q.x) / 2, (p.y + q.y) / 2};
      EXPECT_LT(Dist(cut.numberAt[side], middle), Dist(p, q) / 2);
    }
  }
  // 1 … K, each once among the cuts.
  EXPECT_EQ(numbers.size(), net.cuts.size());
  if (!numbers.empty()) {
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), int(net.cuts.size()));
  }
}

TEST_P(NetOfDome, PrintedFacesHaveTheDomesEdgesAndAnglesAtTheScale) {
  const double scale = net.diameterMm / 2;  // millimetres per unit of the radius
  EXPECT_DOUBLE_EQ(net.millimetresPerUnit, scale);
  for (std::size_t f = 0; f < net.faces.size(); ++f) {
    SCOPED_TRACE("face " + std::to_string(f));
    const NetFacePlacement& face = net.faces[f];
    const std::vector<int>& points = net.mesh.faces[f];
    ASSERT_EQ(face.corners.size(), points.size());
    const std::size_t n = points.size();
    for (std::size_t k = 0; k < n; ++k) {
      const V3 p = Of(net.mesh.points[std::size_t(points[k])]), q = Of(net.mesh.points[std::size_t(points[(k + 1) % n])]);
      EXPECT_NEAR(Dist(face.corners[k], face.corners[(k + 1) % n]), scale * Norm(q - p), 0.1);
    }
    // The outside is the printed side: seen on the page (y downwards) the face turns as
    // it does seen from outside the dome, counter-clockwise.
    double twiceArea = 0;
    for (std::size_t k = 0; k < n; ++k)
      twiceArea += face.corners[k].x * (-face.corners[(k + 1) % n].y) - face.corners[(k + 1) % n].x * (-face.corners[k].y);
    EXPECT_GT(twiceArea, 0);
    if (!face.fanned) {
      ASSERT_EQ(n, 3u);
      for (std::size_t k = 0; k < 3; ++k) {
        const V3 at = Of(net.mesh.points[std::size_t(points[k])]);
        const V3 a = Of(net.mesh.points[std::size_t(points[(k + 1) % 3])]);
        const V3 b = Of(net.mesh.points[std::size_t(points[(k + 2) % 3])]);
        EXPECT_NEAR(Angle2(face.corners[k], face.corners[(k + 1) % 3], face.corners[(k + 2) % 3]) / kDegree,
                    Angle3(at, a, b) / kDegree, 0.05);
      }
      continue;
    }
    // A face of the dual: its triangles from a centre above the corners' mean, along the
    // mean's direction, and the triangles' angles on paper are those in space.
    ASSERT_TRUE(GetParam().dual);
    V3 mean{0, 0, 0};
    for (int p : points) mean = mean + (1.0 / double(n)) * Of(net.mesh.points[std::size_t(p)]);
    const V3 c = Of(face.centreInSpace);
    EXPECT_LT(Norm(CrossV(c - mean, mean)), 1e-9);
    EXPECT_GE(Dot(c - mean, mean), -1e-12);
    double around = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const V3 p = Of(net.mesh.points[std::size_t(points[k])]), q = Of(net.mesh.points[std::size_t(points[(k + 1) % n])]);
      const NetPoint pp = face.corners[k], qq = face.corners[(k + 1) % n];
      EXPECT_NEAR(Dist(face.centre, pp), scale * Norm(p - c), 0.1);
      EXPECT_NEAR(Angle2(face.centre, pp, qq) / kDegree, Angle3(c, p, q) / kDegree, 0.05);
      EXPECT_NEAR(Angle2(pp, face.centre, qq) / kDegree, Angle3(p, c, q) / kDegree, 0.05);
      around += Angle3(c, p, q);
    }
    EXPECT_NEAR(around / kDegree, 360, 0.05);  // so the face lies flat on paper
  }
}

// Whether the insides of two convex polygons overlap, by the crossing of their edges
// and by a point of one well inside the other; sharing an edge or a corner is no overlap.
double Turn(NetPoint a, NetPoint b, NetPoint c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }
bool StrictlyInside(NetPoint p, const std::vector<NetPoint>& poly) {
  double sign = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const double t = Turn(poly[i], poly[(i + 1) % poly.size()], p);
    if (std::fabs(t) < 1e-6) return false;
    if (sign == 0) sign = t;
    else if ((t > 0) != (sign > 0)) return false;
  }
  return true;
}
bool InsidesOverlap(const std::vector<NetPoint>& a, const std::vector<NetPoint>& b) {
  constexpr double kEps = 1e-6;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) {
      const NetPoint p = a[i], q = a[(i + 1) % a.size()], r = b[j], s = b[(j + 1) % b.size()];
      const double d1 = Turn(p, q, r), d2 = Turn(p, q, s), d3 = Turn(r, s, p), d4 = Turn(r, s, q);
      if (((d1 > kEps && d2 < -kEps) || (d1 < -kEps && d2 > kEps)) && ((d3 > kEps && d4 < -kEps) || (d3 < -kEps && d4 > kEps)))
        return true;
    }
  auto centre = [](const std::vector<NetPoint>& poly) {
    NetPoint c{0, 0};
    for (const NetPoint& p : poly) c.x += p.x / double(poly.size()), c.y += p.y / double(poly.size());
    return c;
  };
  return StrictlyInside(centre(a), b) || StrictlyInside(centre(b), a);
}

TEST_P(NetOfDome, NoTwoPartsOverlapAndAllLieInsideThePrintableArea) {
  // The convex parts of the pages: each face (or each triangle of a face of the dual) and each tab.
  struct Part {
    int page, piece, face;  // face −1 for a tab
    std::vector<NetPoint> corners;
  };
  std::vector<Part> parts;
  for (std::size_t f = 0; f < net.faces.size(); ++f) {
    const NetFacePlacement& face = net.faces[f];
    if (!face.fanned) {
      parts.push_back({face.page, face.piece, int(f), face.corners});
      continue;
    }
    for (std::size_t k = 0; k < face.corners.size(); ++k)
      parts.push_back({face.page, face.piece, int(f), {face.centre, face.corners[k], face.corners[(k + 1) % face.corners.size()]}});
  }
  for (const NetCutEdge& cut : net.cuts) {
    const NetFacePlacement& face = net.faces[std::size_t(cut.tabFace)];
    parts.push_back({face.page, face.piece, -1, cut.tab});
  }
  const double m = net.marginMm;
  for (const Part& part : parts) {
    EXPECT_GE(part.page, 1);  // the first page holds the guide
    for (const NetPoint& p : part.corners) {
      EXPECT_GE(p.x, m - 1e-9);
      EXPECT_LE(p.x, net.pageWidthMm - m + 1e-9);
      EXPECT_GE(p.y, m - 1e-9);
      EXPECT_LE(p.y, net.pageHeightMm - m + 1e-9);
    }
  }
  int overlaps = 0;
  for (std::size_t i = 0; i < parts.size(); ++i)
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      if (parts[i].page != parts[j].page) continue;
      if (parts[i].face >= 0 && parts[i].face == parts[j].face) continue;  // the triangles of one face
      if (InsidesOverlap(parts[i].corners, parts[j].corners)) ++overlaps;
    }
  EXPECT_EQ(overlaps, 0);
}

// The triangles of the normal dome are rigid: folded about its hinge by the angle between
// the two faces, a face's far corner must land on the dome's point.
using NetFoldsBack = NetOfDome;

TEST_P(NetFoldsBack, AlongItsFoldsIntoTheDome) {
  // The outward normal of a face of the dome, and the turn of a fold: the angle between
  // the normals of the two faces it joins.
  auto normalOf = [&](int f) {
    const std::vector<int>& p = net.mesh.faces[std::size_t(f)];
    const V3 a = Of(net.mesh.points[std::size_t(p[0])]), b = Of(net.mesh.points[std::size_t(p[1])]),
             c = Of(net.mesh.points[std::size_t(p[2])]);
    return Unit(CrossV(b - a, c - a));
  };
  // Each piece from its first face, set where that face is on the dome; every other face
  // from its parent, its far corner taken from the paper and turned about the hinge.
  std::vector<std::array<V3, 3>> folded(net.faces.size());
  std::vector<bool> done(net.faces.size(), false);
  int remaining = int(net.faces.size());
  while (remaining > 0) {
    int progress = 0;
    for (std::size_t f = 0; f < net.faces.size(); ++f) {
      if (done[f]) continue;
      const NetFacePlacement& face = net.faces[f];
      const std::vector<int>& points = net.mesh.faces[f];
      if (face.parent < 0) {
        for (int k = 0; k < 3; ++k) folded[f][std::size_t(k)] = Of(net.mesh.points[std::size_t(points[std::size_t(k)])]);
      } else {
        if (!done[std::size_t(face.parent)]) continue;
        const std::size_t j = std::size_t(face.parentSide);
        const int hp = points[j], hq = points[(j + 1) % 3];
        // The hinge's ends where the parent has them.
        const std::vector<int>& parentPoints = net.mesh.faces[std::size_t(face.parent)];
        V3 p3{}, q3{};
        for (int k = 0; k < 3; ++k) {
          if (parentPoints[std::size_t(k)] == hp) p3 = folded[std::size_t(face.parent)][std::size_t(k)];
          if (parentPoints[std::size_t(k)] == hq) q3 = folded[std::size_t(face.parent)][std::size_t(k)];
        }
        const NetPoint pp = face.corners[j], qq = face.corners[(j + 1) % 3], rr = face.corners[(j + 2) % 3];
        // On paper: how far the far corner lies along the hinge and off it.
        const double ux = (qq.x - pp.x) / Dist(pp, qq), uy = (qq.y - pp.y) / Dist(pp, qq);
        const double along = ((rr.x - pp.x) * ux + (rr.y - pp.y) * uy) / net.millimetresPerUnit;
        const double off = std::fabs((rr.x - pp.x) * uy - (rr.y - pp.y) * ux) / net.millimetresPerUnit;
        // In space: laid flat in the parent's plane, across the hinge, then folded inwards.
        const V3 axis = Unit(q3 - p3);
        const V3 parentNormal = normalOf(face.parent);
        const V3 away = Unit(CrossV(parentNormal, axis));  // in the parent's plane, away from it
        const double turn = std::acos(std::clamp(Dot(parentNormal, normalOf(int(f))), -1.0, 1.0));
        const V3 r3 = p3 + along * axis + (off * std::cos(turn)) * away + (-off * std::sin(turn)) * parentNormal;
        folded[f] = {V3{}, V3{}, V3{}};
        folded[f][j] = p3, folded[f][(j + 1) % 3] = q3;
        folded[f][(j + 2) % 3] = r3;
      }
      done[f] = true;
      --remaining;
      ++progress;
    }
    ASSERT_GT(progress, 0) << "a face whose parent is never laid";
  }
  // The corners folded back are the dome's points; welded, they make a closed sphere or a cap.
  std::vector<V3> welded;
  auto idOf = [&](V3 p) {
    for (std::size_t i = 0; i < welded.size(); ++i)
      if (Norm(welded[i] - p) < 1e-6) return int(i);
    welded.push_back(p);
    return int(welded.size()) - 1;
  };
  std::set<std::pair<int, int>> edges;
  for (std::size_t f = 0; f < net.faces.size(); ++f) {
    const std::vector<int>& points = net.mesh.faces[f];
    int ids[3];
    for (int k = 0; k < 3; ++k) {
      EXPECT_LT(Norm(folded[f][std::size_t(k)] - Of(net.mesh.points[std::size_t(points[std::size_t(k)])])), 1e-6)
          << "face " << f << " corner " << k;
      ids[k] = idOf(folded[f][std::size_t(k)]);
    }
    for (int k = 0; k < 3; ++k) edges.insert({std::min(ids[k], ids[(k + 1) % 3]), std::max(ids[k], ids[(k + 1) % 3])});
  }
  EXPECT_EQ(welded.size(), net.mesh.points.size());
  EXPECT_EQ(int(welded.size()) - int(edges.size()) + int(net.faces.size()), GetParam().euler);
}

const NetCase kNormalCases[] = {
    {"Sphere_5_2_0", 5, 2, 0, false, 1, 0, NetPaper::A4, 2},
    {"Sphere_4_3_1", 4, 3, 1, false, 1, 0, NetPaper::A4, 2},
    {"Cap_5_3_0_FiveEighths", 5, 3, 0, false, 0.625, 0, NetPaper::A4, 1},
    {"Cap_4_2_2_Half", 4, 2, 2, false, 0.5, 160, NetPaper::A4, 1},
    {"Sphere_5_4_0_At250mmOnLetter", 5, 4, 0, false, 1, 250, NetPaper::Letter, 2},
};
INSTANTIATE_TEST_SUITE_P(Domes, NetFoldsBack, testing::ValuesIn(kNormalCases), CaseName);

const NetCase kNetCases[] = {
    {"Sphere_5_2_0", 5, 2, 0, false, 1, 0, NetPaper::A4, 2},
    {"Sphere_4_3_1", 4, 3, 1, false, 1, 0, NetPaper::A4, 2},
    {"Cap_5_3_0_FiveEighths", 5, 3, 0, false, 0.625, 0, NetPaper::A4, 1},
    {"Tetrahedron_3_1_0", 3, 1, 0, false, 1, 0, NetPaper::A4, 2},
    {"Sphere_5_4_0_At250mmOnLetter", 5, 4, 0, false, 1, 250, NetPaper::Letter, 2},
    {"Sphere_4_5_2_OnA3", 4, 5, 2, false, 1, 0, NetPaper::A3, 2},
    {"Dual_5_2_0", 5, 2, 0, true, 1, 0, NetPaper::A4, 2},
    {"Dual_4_3_1", 4, 3, 1, true, 1, 0, NetPaper::A4, 2},
    {"DualCap_5_3_0_At200mm", 5, 3, 0, true, 0.625, 200, NetPaper::A4, 1},
};
INSTANTIATE_TEST_SUITE_P(Domes, NetOfDome, testing::ValuesIn(kNetCases), CaseName);

TEST(NetSize, DefaultDiameterFitsEveryPieceAndGivenDiameterIsKept) {
  NetRequest request;
  request.facesPerVertex = 5, request.a = 2, request.b = 0;
  const NetBuild byDefault = BuildNet(request);
  ASSERT_TRUE(byDefault.layout);
  EXPECT_EQ(byDefault.layout->diameterMm, std::floor(byDefault.layout->diameterMm));  // whole millimetres
  EXPECT_GE(byDefault.layout->pages.size(), 2u);
  request.diameterMm = 180.5;
  const NetBuild given = BuildNet(request);
  ASSERT_TRUE(given.layout);
  EXPECT_EQ(given.layout->diameterMm, 180.5);
  EXPECT_GE(given.layout->pages.size(), byDefault.layout->pages.size());
}

TEST(NetSize, SmallFacesGetTheDiameterThatMakesThemFoldable) {
  NetRequest request;
  request.facesPerVertex = 5, request.a = 8, request.b = 0;
  request.diameterMm = 120;
  const NetBuild build = BuildNet(request);
  ASSERT_TRUE(build.layout);
  // The shortest chord of the dome, found afresh.
  const DomeMesh mesh = BuildDomeMesh(5, 8, 0, DomeShape::Normal);
  double shortest = 1e9;
  for (const std::vector<int>& face : mesh.faces)
    for (std::size_t k = 0; k < 3; ++k)
      shortest = std::min(shortest, Norm(Of(mesh.points[std::size_t(face[k])]) - Of(mesh.points[std::size_t(face[(k + 1) % 3])])));
  const double shortestMm = 60 * shortest;
  ASSERT_LT(shortestMm, 8);
  EXPECT_NEAR(build.layout->shortestEdgeMm, shortestMm, 1e-6);
  ASSERT_TRUE(build.layout->foldableDiameterMm);
  const double enough = *build.layout->foldableDiameterMm;
  EXPECT_GE(enough / 2 * shortest, 8 - 1e-9);
  EXPECT_LT((enough - 1) / 2 * shortest, 8);
  std::string firstPage;
  for (const NetText& t : build.layout->pages[0].texts) firstPage += t.text + " ";
  const std::string wanted = "Un diamètre de " + std::to_string(int(enough)) + " mm";
  EXPECT_NE(firstPage.find("Attention"), std::string::npos) << firstPage;
  EXPECT_NE(firstPage.find(wanted), std::string::npos) << firstPage;

  request.diameterMm = 2000;  // now large enough
  const NetBuild large = BuildNet(request);
  ASSERT_TRUE(large.layout);
  EXPECT_FALSE(large.layout->foldableDiameterMm);
}

TEST(NetSize, FirstPageTellsDiameterPiecesAndGuide) {
  NetRequest request;
  request.facesPerVertex = 4, request.a = 3, request.b = 1, request.dual = true;
  request.diameterMm = 150;
  const NetBuild build = BuildNet(request);
  ASSERT_TRUE(build.layout);
  std::string text;
  for (const NetText& t : build.layout->pages[0].texts) text += t.text + "\n";
  for (const std::string& piece : {std::string("Patron du dual du dôme 4-3-1"), std::string("150 mm"),
                                  std::to_string(build.layout->pieceCount) + " pièces", std::string("Découpez"),
                                  std::string("Pliez"), std::string("Collez par numéros"), std::string("ne sont pas planes")})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
}

TEST(NetSize, DiameterTooLargeForThePaperIsRefusedWithTheLargest) {
  NetRequest request;
  request.facesPerVertex = 3, request.a = 1, request.b = 0;  // four large faces
  request.diameterMm = 2000;
  const NetBuild build = BuildNet(request);
  EXPECT_FALSE(build.layout);
  EXPECT_NE(build.reason.find("trop grand pour le papier A4"), std::string::npos) << build.reason;
  EXPECT_NE(build.reason.find("au plus "), std::string::npos) << build.reason;
}

TEST(NetCommand, ReadsTheLineOrSaysWhyInFrench) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::map<std::string, std::string> values;
    std::string path;
    const char* reasonPiece;  // nullptr: read
  };
  const Case cases[] = {
      {"plain", {"5", "2", "0"}, {}, "patron.pdf", nullptr},
      {"svg pages", {"4", "3", "1"}, {{"paper", "letter"}, {"diameter", "150,5"}}, "p.SVG", nullptr},
      {"diameter zero", {"5", "2", "0"}, {{"diameter", "0"}}, "p.pdf", "diamètre incorrect « 0 »"},
      {"diameter word", {"5", "2", "0"}, {{"diameter", "grand"}}, "p.pdf", "diamètre incorrect « grand »"},
      {"diameter negative", {"5", "2", "0"}, {{"diameter", "-100"}}, "p.pdf", "diamètre incorrect"},
      {"paper unknown", {"5", "2", "0"}, {{"paper", "A5"}}, "p.pdf", "papier inconnu « A5 »"},
      {"ending", {"5", "2", "0"}, {}, "p.png", "doit finir par .pdf ou .svg"},
      {"two numbers", {"5", "2"}, {}, "p.pdf", "il faut N, a et b"},
      {"bad N", {"6", "2", "0"}, {}, "p.pdf", "N"},
      {"radius", {"5", "2", "0"}, {{"radius", "2"}}, "p.pdf", "« --radius » ne s'emploie pas avec --net"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandArgs args;
    args.command = "net";
    args.commandValue = c.path;
    args.words = c.words;
    args.values = c.values;
    const NetCommandReading reading = ReadNetCommand(args);
    if (!c.reasonPiece) {
      EXPECT_TRUE(reading.request) << reading.reason;
      continue;
    }
    EXPECT_FALSE(reading.request);
    EXPECT_NE(reading.reason.find(c.reasonPiece), std::string::npos) << reading.reason;
  }
  EXPECT_EQ(NetSvgPagePath("patron.svg", 2), "patron-2.svg");
  EXPECT_EQ(NetSvgPagePath("dir.v/patron.SVG", 10), "dir.v/patron-10.SVG");
}

}  // namespace
