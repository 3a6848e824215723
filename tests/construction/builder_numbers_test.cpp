// SPDX-License-Identifier: GPL-3.0-or-later
// The builder's numbers beyond the parts list: exact strut types, a flat base, areas and
// volumes, mirror panels, cut lengths, the cutting plan, the riser, the French CSV and
// the builder's values as typed.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "construction/builder_dome.h"
#include "construction/construction_choices.h"
#include "construction/construction_sheet.h"
#include "construction/construction_table.h"
#include "construction/cutting_plan.h"
#include "construction/dome_measures.h"
#include "construction/flat_base.h"
#include "construction/table_command.h"
#include "geometry/dome_mesh.h"

namespace {

const SheetSection& Section(const ConstructionSheet& sheet, const std::string& title) {
  for (const SheetSection& s : sheet.sections)
    if (s.title == title) return s;
  static const SheetSection none;
  ADD_FAILURE() << "no section " << title;
  return none;
}

// The dome table's cell for a row named what.
std::string Said(const ConstructionSheet& sheet, const std::string& what, int column) {
  for (const auto& row : Section(sheet, "Dôme").rows)
    if (row[kColType] == what) return row[std::size_t(column)];
  return "(none)";
}

TEST(ExactTypes, TheDualOfFiveNineteenSeventeenHasThreeHundredAndFiftyThreeStruts) {
  // Its two closest distinct lengths lie 7e-11 of the radius apart: a tolerance of 1e-9
  // took them for one type.
  DomeRequest request;
  request.facesPerVertex = 5, request.a = 19, request.b = 17, request.dual = true;
  const ConstructionSheet sheet = BuildConstructionSheet(request);
  const SheetSection& struts = Section(sheet, "Entretoises");
  EXPECT_EQ(struts.rows.size(), 353u);
  std::set<std::string> factors, lengths;
  for (const auto& row : struts.rows) factors.insert(row[kColChordFactor]), lengths.insert(row[kColLength]);
  EXPECT_EQ(factors.size(), 353u) << "two types print alike";
  EXPECT_EQ(lengths.size(), 353u) << "two lengths print alike";
  int total = 0;
  for (const auto& row : struts.rows) total += std::stoi(row[kColCount]);
  EXPECT_EQ(total, 30 * (19 * 19 + 19 * 17 + 17 * 17));
}

TEST(ExactTypes, StrutsEqualByConstructionStayOneType) {
  // 3V: the 30 middles of the icosahedron's edges and the 60 struts of the pentagon rings
  // both join two points a third along an edge, and are one type of 90.
  const ConstructionTable t = BuildConstructionTable(BuildDomeMesh(5, 3, 0, DomeShape::Normal));
  ASSERT_EQ(t.struts.size(), 3u);
  EXPECT_EQ(t.struts[1].count, 90);
}

TEST(FlatBase, TheThreeFrequencyFiveEighthsCapStandsOnItsPlane) {
  DomeRequest request;
  request.a = 3, request.cutFraction = 0.625, request.builder.flatBase = true;
  const BuilderDome flat = BuildBuilderDome(request);
  request.builder.flatBase = false;
  const BuilderDome asCut = BuildBuilderDome(request);
  const double plane = 1 - 2 * 0.625;

  // Every hub of the base ring on the plane and still on the sphere; the others stay.
  const std::vector<char> ring = BaseRingPoints(flat.piece);
  ASSERT_EQ(flat.piece.points.size(), asCut.piece.points.size());
  int onRing = 0;
  bool someMoved = false;
  for (std::size_t p = 0; p < flat.piece.points.size(); ++p) {
    const MeshPoint& m = flat.piece.points[p];
    const MeshPoint& before = asCut.piece.points[p];
    EXPECT_NEAR(std::hypot(m.x, m.y, m.z), 1, 1e-12);
    if (ring[p]) {
      ++onRing;
      EXPECT_NEAR(m.z, plane, 1e-9);
      EXPECT_NEAR(std::atan2(m.y, m.x), std::atan2(before.y, before.x), 1e-12) << "along its meridian";
      someMoved = someMoved || std::fabs(before.z - plane) > 1e-3;
    } else {
      EXPECT_EQ(m.z, before.z);
    }
  }
  EXPECT_EQ(onRing, 15);
  EXPECT_TRUE(someMoved) << "the rim as cut is jagged";
  EXPECT_EQ(flat.table.pointCount - flat.table.edgeCount + flat.table.faceCount, 1);

  // The struts that changed are types of their own, named in the sheet and counted.
  int movedStruts = 0;
  for (const StrutType& s : flat.table.struts)
    if (s.moved) movedStruts += s.count;
  EXPECT_GT(movedStruts, 0);
  EXPECT_GT(flat.table.struts.size(), asCut.table.struts.size());
  const ConstructionSheet sheet = SheetOfBuilderDome([] {
    DomeRequest r;
    r.a = 3, r.cutFraction = 0.625, r.builder.flatBase = true;
    return r;
  }(), flat);
  EXPECT_EQ(Said(sheet, "base", kColDescription), "aplanie sur le plan de coupe");
  EXPECT_EQ(Said(sheet, "entretoises changées par la base aplanie", kColCount), std::to_string(movedStruts));
  int marked = 0;
  for (const auto& row : Section(sheet, "Entretoises").rows)
    if (row[kColDescription] == "changée par la base aplanie") marked += std::stoi(row[kColCount]);
  EXPECT_EQ(marked, movedStruts);
  // Flat, the floor is the polygon of the ring on the plane and the height is 1.25 R.
  EXPECT_NEAR(flat.measures.height, 1.25, 1e-9);
}

// Where the rim runs down a meridian, two of its hubs meet on the plane and become one,
// and a panel with all its corners on the rim would lie on the floor and goes: what is
// left is still one cap, standing on the plane, every panel facing out.
TEST(FlatBase, EveryFlattenedCapIsOneDiscOnThePlaneFacingOut) {
  const struct {
    int n, a, b;
    bool dual;
    double cut;
  } caps[] = {{5, 2, 0, false, 0.625}, {5, 3, 0, false, 0.5}, {5, 4, 0, false, 0.625}, {4, 3, 1, false, 0.375},
              {3, 4, 2, false, 0.5},   {5, 7, 3, true, 0.625},  {5, 6, 0, true, 0.5},    {4, 5, 5, false, 0.75}};
  int joined = 0, dropped = 0;
  for (const auto& c : caps) {
    SCOPED_TRACE(std::to_string(c.n) + " " + std::to_string(c.a) + " " + std::to_string(c.b) + (c.dual ? " dual " : " ") +
                 std::to_string(c.cut));
    DomeRequest request;
    request.facesPerVertex = c.n, request.a = c.a, request.b = c.b, request.dual = c.dual, request.cutFraction = c.cut;
    request.builder.flatBase = true;
    const BuilderDome dome = BuildBuilderDome(request);
    ASSERT_FALSE(dome.flatRefused);
    joined += dome.mergedHubs, dropped += dome.droppedPanels;
    EXPECT_EQ(dome.table.pointCount - dome.table.edgeCount + dome.table.faceCount, 1);
    const std::vector<char> ring = BaseRingPoints(dome.piece);
    for (std::size_t p = 0; p < ring.size(); ++p) {
      const MeshPoint& m = dome.piece.points[p];
      EXPECT_NEAR(std::hypot(m.x, m.y, m.z), 1, 1e-12);
      if (ring[p]) {
        EXPECT_NEAR(m.z, 1 - 2 * c.cut, 1e-9);
      }
      EXPECT_GT(m.z, 1 - 2 * c.cut - 1e-9) << "nothing under the floor";
    }
    // Every panel faces out: its corners turn counter-clockwise seen from outside.
    for (const std::vector<int>& face : dome.piece.faces) {
      double nx = 0, ny = 0, nz = 0, cx = 0, cy = 0, cz = 0;
      for (std::size_t k = 0; k < face.size(); ++k) {
        const MeshPoint& p = dome.piece.points[std::size_t(face[k])];
        const MeshPoint& q = dome.piece.points[std::size_t(face[(k + 1) % face.size()])];
        nx += (p.y - q.y) * (p.z + q.z), ny += (p.z - q.z) * (p.x + q.x), nz += (p.x - q.x) * (p.y + q.y);
        cx += p.x, cy += p.y, cz += p.z;
      }
      EXPECT_GT(nx * cx + ny * cy + nz * cz, 0);
    }
  }
  EXPECT_GT(joined, 0) << "some rim of the table runs down a meridian";
  EXPECT_GT(dropped, 0);
}

TEST(FlatBase, ARimThatCannotBeFlattenedStaysAsCutAndTheSheetSaysSo) {
  // The octahedron's 2-frequency cap at 5/8: flattening would turn panels over.
  DomeRequest request;
  request.facesPerVertex = 4, request.a = 2, request.cutFraction = 0.625, request.builder.flatBase = true;
  const BuilderDome dome = BuildBuilderDome(request);
  EXPECT_TRUE(dome.flatRefused);
  request.builder.flatBase = false;
  EXPECT_EQ(dome.table.edgeCount, BuildBuilderDome(request).table.edgeCount);
  request.builder.flatBase = true;
  const ConstructionSheet sheet = SheetOfBuilderDome(request, dome);
  EXPECT_EQ(Said(sheet, "base", kColDescription), "telle que coupée");
  bool told = false;
  for (const auto& row : Section(sheet, "Dôme").rows)
    told = told || row[kColDescription].find("ne peut pas être aplanie") != std::string::npos;
  EXPECT_TRUE(told);
}

TEST(DomeMeasures, TheWholeSphereComesNearerItsAreaAndVolumeAsTheFrequencyGrows) {
  for (int n : {3, 4, 5})
    for (DomeShape shape : {DomeShape::Normal, DomeShape::Dual}) {
      SCOPED_TRACE(std::to_string(n) + (shape == DomeShape::Dual ? " dual" : ""));
      double lastArea = 1, lastVolume = 1;
      for (int a : {2, 4, 8, 16}) {
        const DomeMeasures m = MeasureDome(BuildDomeMesh(n, a, 0, shape));
        const double area = std::fabs(m.coveringArea / (4 * std::numbers::pi) - 1);
        const double volume = std::fabs(m.volume / (4 * std::numbers::pi / 3) - 1);
        EXPECT_LT(area, lastArea) << a;
        EXPECT_LT(volume, lastVolume) << a;
        // The icosahedron's domes, the builders' own, are within 1 % from 8V on.
        if (n == 5 && a >= 8) {
          EXPECT_LT(area, 0.01) << a;
          EXPECT_LT(volume, 0.01) << a;
        }
        EXPECT_LT(m.coveringArea, 4 * std::numbers::pi) << "inside the sphere";
        EXPECT_EQ(m.floorArea, 0);
        // The icosahedron has a vertex at the foot as at the top.
        if (n == 5 && shape == DomeShape::Normal) {
          EXPECT_NEAR(m.height, 2, 1e-12);
        }
        lastArea = area, lastVolume = volume;
      }
    }
}

TEST(DomeMeasures, TheHalfCapStandsOnItsBasePolygon) {
  // The 2V hemisphere stands on the regular decagon of the equator, 5 sin 36° R², and is
  // the half of the whole sphere's polyhedron, cut through its centre.
  const DomeMesh whole = BuildDomeMesh(5, 2, 0, DomeShape::Normal);
  const DomeMeasures half = MeasureDome(CutDome(whole, 0.5));
  const DomeMeasures all = MeasureDome(whole);
  EXPECT_NEAR(half.floorArea, 5 * std::sin(std::numbers::pi / 5), 1e-12);
  EXPECT_NEAR(half.volume, all.volume / 2, 1e-12);
  EXPECT_NEAR(half.coveringArea, all.coveringArea / 2, 1e-12);
  EXPECT_NEAR(half.basePerimeter, 20 * std::sin(std::numbers::pi / 10), 1e-12);
  EXPECT_NEAR(half.height, 1, 1e-12);
  // Caps cut elsewhere stand on rims that are not flat; seen from above, their floor lies
  // within the unit disc.
  for (double f : {0.375, 0.625}) {
    const DomeMeasures cap = MeasureDome(CutDome(whole, f));
    EXPECT_GT(cap.floorArea, 0);
    EXPECT_LT(cap.floorArea, std::numbers::pi);
  }
}

TEST(MirrorPanels, TheFourFrequencyIcosahedronHasSixtyOfEachHand) {
  const ConstructionTable t = BuildConstructionTable(BuildDomeMesh(5, 4, 0, DomeShape::Normal));
  std::map<std::string, const PanelType*> byLetters;
  for (const PanelType& p : t.panels) byLetters[p.letters] = &p;
  ASSERT_TRUE(byLetters.count("B D E") && byLetters.count("B E D"));
  EXPECT_EQ(byLetters["B D E"]->count, 60);
  EXPECT_EQ(byLetters["B E D"]->count, 60);
  EXPECT_EQ(t.panels[std::size_t(byLetters["B D E"]->mirror)].letters, "B E D");
  EXPECT_EQ(t.panels[std::size_t(byLetters["B E D"]->mirror)].letters, "B D E");
  // The isosceles and equilateral panels are their own mirror images.
  for (const char* own : {"A A C", "B B C", "E E F", "F F F"}) {
    ASSERT_TRUE(byLetters.count(own)) << own;
    EXPECT_EQ(byLetters[own]->mirror, -1) << own;
  }
  int total = 0;
  for (const PanelType& p : t.panels) total += p.count;
  EXPECT_EQ(total, 320);
}

TEST(DualFaces, TheirSizesAnglesAndHowFarTheyLeaveTheirPlane) {
  // The cube (the octahedron's dual): flat squares of 90° corners and 4/3 R² each.
  const ConstructionTable cube = BuildConstructionTable(BuildDomeMesh(4, 1, 0, DomeShape::Dual));
  ASSERT_EQ(cube.panels.size(), 1u);
  for (double angle : cube.panels[0].angles) EXPECT_NEAR(angle, 90, 1e-9);
  EXPECT_NEAR(cube.panels[0].area, 4.0 / 3, 1e-12);
  EXPECT_NEAR(cube.panels[0].outOfPlane, 0, 1e-12);
  // The dual of (3, 4, 0) at 2.5 m: hexagons up to 33 mm out of their plane.
  DomeRequest request;
  request.facesPerVertex = 3, request.a = 4, request.dual = true, request.radiusMetres = 2.5;
  const ConstructionSheet sheet = BuildConstructionSheet(request);
  const double most = std::stod(Said(sheet, "écart au plan des faces (mm)", kColDescription));
  EXPECT_GT(most, 30);
  EXPECT_LT(most, 36);
  bool told = false;
  for (const auto& row : Section(sheet, "Dôme").rows)
    told = told || row[kColDescription].find("ne sont pas planes") != std::string::npos;
  EXPECT_TRUE(told);
  for (const auto& row : Section(sheet, "Faces").rows) {
    EXPECT_FALSE(row[kColAngles].empty());
    EXPECT_FALSE(row[kColEdges].empty());
  }
}

TEST(CutLengths, TheAllowanceComesOffBothEnds) {
  DomeRequest request;
  request.a = 2, request.builder.allowanceMm = 20;
  const ConstructionSheet sheet = BuildConstructionSheet(request);
  const auto& struts = Section(sheet, "Entretoises").rows;
  ASSERT_EQ(struts.size(), 2u);
  // 2V at 1 m: A 546.53 mm, B 618.03 mm; 60 of A, 60 of B.
  EXPECT_EQ(struts[0][kColCutLength], "506.5");
  EXPECT_EQ(struts[1][kColCutLength], "578.0");
  EXPECT_EQ(struts[0][kColTotalLength], "30.392");
  EXPECT_EQ(struts[1][kColTotalLength], "34.682");
  EXPECT_EQ(Said(sheet, "longueur totale des entretoises (m)", kColDescription), "65.074");
  // Panels: their edges in mm, and the equilateral B B B of side 618.03 mm, √3/4 c².
  for (const auto& row : Section(sheet, "Panneaux").rows)
    if (row[kColType] == "B B B") {
      EXPECT_EQ(row[kColEdges], "618.0 ; 618.0 ; 618.0");
      EXPECT_EQ(row[kColArea], "0.1654");
    }
  // An allowance that eats a strut says so.
  request.builder.allowanceMm = 300;
  const ConstructionSheet eaten = BuildConstructionSheet(request);
  EXPECT_EQ(Section(eaten, "Entretoises").rows[0][kColCutLength], "—");
  bool told = false;
  for (const auto& row : Section(eaten, "Dôme").rows)
    told = told || row[kColDescription].find("ne laisse rien de l'entretoise A") != std::string::npos;
  EXPECT_TRUE(told);
}

TEST(CuttingPlan, BestFitFromTheLongest) {
  // Three of 1 000 mm and three of 500 mm from bars of 2 000 mm: 4 500 mm need three
  // bars, and 1 500 mm are left.
  const CuttingPlan plan = PlanCuts({1000, 500}, {3, 3}, 2000);
  EXPECT_EQ(plan.tooLong, -1);
  EXPECT_EQ(plan.barCount, 3);
  EXPECT_NEAR(plan.wasteMm, 1500, 1e-9);
  int pieces[2] = {0, 0}, bars = 0;
  for (const StockPattern& p : plan.patterns) {
    pieces[0] += p.bars * p.pieces[0], pieces[1] += p.bars * p.pieces[1], bars += p.bars;
    EXPECT_LE(p.pieces[0] * 1000 + p.pieces[1] * 500, 2000);
    EXPECT_NEAR(p.wasteMm, 2000 - p.pieces[0] * 1000 - p.pieces[1] * 500, 1e-9);
  }
  EXPECT_EQ(pieces[0], 3);
  EXPECT_EQ(pieces[1], 3);
  EXPECT_EQ(bars, 3);
  // Two halves fill a bar exactly; a strut longer than the bar makes no plan.
  EXPECT_EQ(PlanCuts({1000}, {4}, 2000).barCount, 2);
  EXPECT_EQ(PlanCuts({500, 2500}, {1, 1}, 2000).tooLong, 1);

  DomeRequest request;
  request.a = 2, request.builder.stockMm = 1200;
  const ConstructionSheet sheet = BuildConstructionSheet(request);
  ASSERT_EQ(sheet.sections.size(), 5u);
  EXPECT_EQ(sheet.sections[4].title, "Plan de coupe");
  // 546.5 + 618.0 fit a bar of 1 200 mm, and two of either: 120 struts take 60 bars.
  EXPECT_EQ(Said(sheet, "barres de 1200 mm", kColCount), "60");
}

TEST(Riser, StudsUnderEveryHubOfTheRing) {
  DomeRequest request;
  request.a = 2, request.cutFraction = 0.5, request.radiusMetres = 2, request.builder.riserMm = 600;
  const ConstructionSheet sheet = BuildConstructionSheet(request);
  EXPECT_EQ(Said(sheet, "montants du muret", kColCount), "10");
  EXPECT_EQ(Said(sheet, "hauteur avec le muret (mm)", kColDescription), "2600.0");
  // Top and bottom plates round the decagon of radius 2 m: 2 × 40 sin 18° m.
  EXPECT_EQ(Said(sheet, "lisses du muret (m)", kColDescription), "24.721, en haut et en bas");
  // The whole sphere has no ring to stand a riser on.
  request.cutFraction = 1;
  EXPECT_EQ(Said(BuildConstructionSheet(request), "montants du muret", kColCount), "(none)");
}

TEST(FrenchCsv, SemicolonsDecimalCommasAndAByteOrderMark) {
  DomeRequest request;
  request.a = 2;
  const std::string csv = SheetCsv(BuildConstructionSheet(request), CsvStyle::French);
  ASSERT_EQ(csv.rfind("\xEF\xBB\xBFtableau;type;description;", 0), 0u);
  EXPECT_NE(csv.find(";0,54653;546,5;"), std::string::npos);
  EXPECT_NE(csv.find("\r\ndôme;paramètres;a = 2, b = 0;"), std::string::npos) << "a comma is no separator here";
  EXPECT_NE(csv.find("\"A 15,86 ; B 18,00\""), std::string::npos) << "a field with a semicolon is quoted";
  for (std::size_t i = 1; i + 1 < csv.size(); ++i)
    if (csv[i] == '.') {
      EXPECT_FALSE(std::isdigit(csv[i - 1]) && std::isdigit(csv[i + 1])) << csv.substr(i - 10, 20);
    }
}

TEST(BuilderValues, ABadValueGetsAFrenchMessageAndTheOldOneStays) {
  ConstructionChoices choices;
  EXPECT_EQ(choices.SetAllowanceText("25,5"), std::nullopt);
  EXPECT_EQ(choices.Request().builder.allowanceMm, 25.5);
  const std::optional<std::string> refused = choices.SetAllowanceText("-3");
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(*refused, "Réserve du connecteur incorrecte « -3 » : un nombre de millimètres de 0 à 1 000.\rLa réserve reste 25,5 mm.");
  EXPECT_EQ(choices.Request().builder.allowanceMm, 25.5);
  EXPECT_EQ(choices.AllowanceText(), "25,5");

  EXPECT_EQ(choices.SetStockText("6000"), std::nullopt);
  for (const char* bad : {"5", "barre", "1e9", ""}) {
    SCOPED_TRACE(bad);
    const auto message = choices.SetStockText(bad);
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find("Longueur de barre incorrecte"), std::string::npos) << *message;
    EXPECT_NE(message->find("La barre reste de 6000 mm."), std::string::npos) << *message;
    EXPECT_EQ(choices.Request().builder.stockMm, 6000);
  }
  EXPECT_EQ(choices.SetRiserText("0"), std::nullopt);
  const auto riser = choices.SetRiserText("haut");
  ASSERT_TRUE(riser.has_value());
  EXPECT_EQ(*riser, "Hauteur de muret incorrecte « haut » : un nombre de millimètres de 0 à 100 000.\rPas de muret.");
  EXPECT_EQ(choices.Request().builder.riserMm, 0);

  BuilderValues stored;
  stored.allowanceMm = 12.5, stored.stockMm = -4, stored.riserMm = 300, stored.flatBase = true;
  choices.SetBuilderValues(stored);
  EXPECT_EQ(choices.AllowanceText(), "12,5");
  EXPECT_EQ(choices.Request().builder.stockMm, 6000) << "a stored value out of range leaves its own";
  EXPECT_EQ(choices.Request().builder.riserMm, 300);
  EXPECT_TRUE(choices.Request().builder.flatBase);
}

TEST(TableCommand, TheBuildersOptions) {
  const struct {
    const char* name;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
    const char* expected;  // in the output, or in the one line of error
    bool good;
  } cases[] = {
      {"allowance", {{"allowance", "20"}}, {}, ",506.5,", true},
      {"flat base", {{"cut", "5/8"}, {"base", "flat"}, {"radius", "2"}}, {}, "aplanie sur le plan de coupe", true},
      {"as cut", {{"cut", "5/8"}, {"base", "cut"}}, {}, "telle que coupée", true},
      {"riser", {{"cut", "1/2"}, {"riser", "600"}}, {}, "montants du muret", true},
      {"stock", {{"stock", "1200"}}, {}, "\r\nplan de coupe,", true},
      {"french", {}, {"decimal-comma"}, ";0,54653;546,5;", true},
      {"bad allowance", {{"allowance", "-1"}}, {}, "réserve du connecteur incorrecte « -1 »", false},
      {"bad stock", {{"stock", "3"}}, {}, "longueur de barre incorrecte « 3 »", false},
      {"bad riser", {{"riser", "beaucoup"}}, {}, "hauteur de muret incorrecte « beaucoup »", false},
      {"bad base", {{"base", "round"}}, {}, "base incorrecte « round »", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandArgs args;
    args.command = "table";
    args.words = {"5", "2", "0"};
    args.values = c.values;
    args.flags = c.flags;
    std::ostringstream out, err;
    const int status = RunTableCommand(args, out, err);
    if (c.good) {
      EXPECT_EQ(status, 0) << err.str();
      EXPECT_NE(out.str().find(c.expected), std::string::npos);
    } else {
      EXPECT_EQ(status, 2);
      EXPECT_EQ(out.str(), "");
      EXPECT_NE(err.str().find(c.expected), std::string::npos) << err.str();
      EXPECT_EQ(err.str().find('\n'), err.str().size() - 1);
    }
  }
}

}  // namespace
