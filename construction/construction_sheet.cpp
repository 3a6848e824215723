// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction/construction_sheet.h"

#include <cmath>
#include <cstdio>

#include <algorithm>
#include <cctype>

#include "construction/builder_dome.h"
#include "construction/construction_table.h"
#include "construction/cutting_plan.h"
#include "construction/dome_naming.h"

namespace {

// A number with a fixed count of decimals and a point, whatever the locale.
std::string Fixed(double value, int decimals) {
  // The threshold is half a unit of the last place kept: with 2 decimals, -0.004 becomes 0 and
  // prints as "0.00".
  if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;  // no "-0.00"
  // A radius may be typed with any number of digits: the text takes the room it needs.
  std::string out(std::size_t(std::snprintf(nullptr, 0, "%.*f", decimals, value)), '\0');
  // The sizing call returned the length without its ending zero, so the room passed here is one
  // more than the size. That last byte lands on the string's own terminator.
  std::snprintf(out.data(), out.size() + 1, "%.*f", decimals, value);
  for (char& c : out)
    if (c == ',') c = '.';  // a locale with a decimal comma
  return out;
}

// The shortest decimal that gives the value back to 6 places: "1", "2.5", "0.375".
std::string Short(double value) {
  // Six decimals guarantee a point in the text, so stripping zeros stops there and leaves whole
  // tens alone: 10 gives "10.000000", then "10.", then "10".
  std::string out = Fixed(value, 6);
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

// A row has one cell per SheetColumn from the start, so callers can write by column number in
// whatever order they like. Cells they leave alone stay empty.
std::vector<std::string> Row(const char* table) {
  std::vector<std::string> row(kColumnCount);
  row[kColTable] = table;
  return row;
}

// These names go into the first cell of each row. The CSV puts the tables one after the other
// under a single header, and this cell tells them apart.
const char kDome[] = "dôme";
const char kStruts[] = "entretoises";
const char kHubs[] = "moyeux";
const char kPanels[] = "panneaux";
const char kDualFaces[] = "faces";
const char kPlan[] = "plan de coupe";
// Indexed by N - 3, so N must be 3, 4 or 5.
const char* const kNgons[] = {"triangles", "carrés", "pentagones"};
const char kNothingKept[] = "la coupe ne garde aucune face du dôme : choisissez une fraction plus grande";

}  // namespace

// The fewest decimals, from least, at which no two of the values that lie apart by more
// than the tolerance print alike.
int DecimalsApart(std::vector<double> values, int least, double tolerance) {
  // The values come in as a copy, so sorting leaves the caller's order alone. Once sorted,
  // comparing neighbours is enough.
  std::sort(values.begin(), values.end());
  int decimals = least;
  for (std::size_t i = 1; i < values.size(); ++i) {
    // Values this close belong together and may print alike; without the skip, two equal values
    // would push the count up to the cap of 17. With a small tolerance and least 1, 1.23 and 1.24
    // both print "1.2", so the count rises to 2.
    if (values[i] - values[i - 1] < tolerance) continue;
    while (decimals < 17 && Fixed(values[i], decimals) == Fixed(values[i - 1], decimals)) ++decimals;
  }
  return decimals;
}

std::string Joined(const std::vector<std::string>& parts, const char* between) {
  std::string out;
  // The separator depends on the text gathered so far, not on the position, so empty parts at the
  // start leave no separator behind them.
  for (const std::string& part : parts) out += (out.empty() ? "" : between) + part;
  return out;
}

// The order must stay that of SheetColumn, with one heading per column: SheetCsv writes heading i
// above cell i of the rows. The list is built once, so the reference stays valid.
const std::vector<std::string>& SheetHeadings() {
  static const std::vector<std::string> headings = {
      "tableau", "type", "description", "nombre", "valence", "côtés", "facteur de corde", "longueur (mm)",
      "dièdre min (°)", "dièdre max (°)", "angle au moyeu (°)", "angles (°)", "sur la couronne de base",
      "longueur de coupe (mm)", "longueur totale (m)", "arêtes (mm)", "aire (m²)", "écart au plan (mm)",
      "image miroir de", "chute (mm)"};
  return headings;
}

// All three ways in end in SheetOfBuilderDome, so a sheet made from a ready mesh is worded and
// rounded like one made from the request alone.
ConstructionSheet BuildConstructionSheet(const DomeRequest& request) {
  return SheetOfBuilderDome(request, BuildBuilderDome(request));
}

ConstructionSheet SheetOfMesh(const DomeRequest& request, const DomeMesh& piece) {
  return SheetOfBuilderDome(request, BuilderDomeOfMesh(request, piece));
}

// The measures in the table are those of a sphere of radius 1 and are scaled here. Remarks and
// totals join the dome section as they become known, the bar counts last, so that section is
// copied into the sheet at the very end.
ConstructionSheet SheetOfBuilderDome(const DomeRequest& request, const BuilderDome& built) {
  const ConstructionTable& table = built.table;
  const DomeMeasures& size = built.measures;
  const BuilderValues& builder = request.builder;
  // Lengths scale with the radius, areas with its square, volumes with its cube. At 2.5 m a chord
  // factor of 0.5 gives 1250 mm, and an area of 1 gives 6.25 m².
  const double mm = request.radiusMetres * 1000;
  const double m2 = request.radiusMetres * request.radiusMetres;
  const bool cut = built.cut;
  const int n = request.facesPerVertex, a = request.a, b = request.b;
  const int density = a * a + a * b + b * b;
  // Faces and edges of the base polyhedron: 4 and 6 for N = 3, 8 and 12 for N = 4, 20 and 30 for N
  // = 5. N = 6 would divide by zero, so N has to be checked before it gets here.
  const int f0 = 4 * n / (6 - n), e0 = 6 * n / (6 - n);
  ConstructionSheet sheet;

  // Enough decimals that two types never print alike; the cut lengths are the lengths
  // less the same allowance, and print with as many.
  std::vector<double> factors, lengths;
  for (const StrutType& s : table.struts) factors.push_back(s.chordFactor), lengths.push_back(s.chordFactor * mm);
  const int factorDecimals = DecimalsApart(factors, 5, kStrutTolerance);
  // The tolerance is scaled like the lengths; left at radius 1 it would treat rounding noise
  // within one type as two different lengths on a large dome.
  const int lengthDecimals = DecimalsApart(lengths, 1, kStrutTolerance * mm);
  std::vector<double> cutMm;
  std::vector<int> counts;
  double totalCutMm = 0;
  int shortOfAllowance = -1, movedStruts = 0;
  for (const StrutType& s : table.struts) {
    // The allowance comes off both ends: 1250 mm with 40 mm leaves 1170 mm. The result can be zero
    // or negative and is kept so; the totals clamp it to 0. Entry t here and in counts belongs to
    // strut type t, which the table rows and the cutting plan rely on.
    cutMm.push_back(s.chordFactor * mm - 2 * builder.allowanceMm);
    counts.push_back(s.count);
    totalCutMm += s.count * std::max(0.0, cutMm.back());
    // Remembers the first type with nothing left to cut, for the remark below; -1 means that each
    // type keeps some length.
    if (cutMm.back() <= 0 && shortOfAllowance < 0) shortOfAllowance = int(cutMm.size()) - 1;
    if (s.moved) movedStruts += s.count;
  }
  double outOfPlane = 0;
  for (const PanelType& p : table.panels) outOfPlane = std::max(outOfPlane, p.outOfPlane);
  // True when the base really was flattened, not merely asked for: a whole sphere, an empty piece
  // or a refused flattening leaves it false, and the rows and column about moved struts are left
  // out.
  const bool flat = cut && builder.flatBase && table.faceCount > 0 && !built.flatRefused;
  const bool riser = cut && builder.riserMm > 0 && table.faceCount > 0;
  const bool plan = builder.stockMm > 0 && table.faceCount > 0;

  // The dome: its names, the counts of the whole sphere, then those of the piece.
  SheetSection dome{"Dôme", {kColType, kColDescription, kColCount}, {}};
  // Appends one row to the dome section. A count goes into its own column as a bare number; names
  // and measures go into the description.
  auto say = [&](const char* what, const std::string& description, const std::string& count) {
    std::vector<std::string> row = Row(kDome);
    row[kColType] = what;
    row[kColDescription] = description;
    row[kColCount] = count;
    dome.rows.push_back(row);
  };
  say("polyèdre", PolyhedronName(n) + " (N = " + std::to_string(n) + ")", "");
  say("paramètres", "a = " + std::to_string(a) + ", b = " + std::to_string(b), "");
  say("classe", ClassText(a, b), "");
  say("fréquence", FrequencyText(a, b), "");
  say("densité T", "", std::to_string(density));
  say("faces F de la sphère", "", std::to_string(f0 * density));
  say("arêtes E de la sphère", "", std::to_string(e0 * density));
  // Euler's formula, V = E - F + 2. For N = 5, a = 3, b = 1 the density is 9 + 3 + 1 = 13, giving
  // 260 faces, 390 edges and 10 × 13 + 2 = 132 vertices.
  say("sommets V de la sphère", "", std::to_string((e0 - f0) * density + 2));
  say("forme", request.dual ? std::string("duale (hexagones et ") + kNgons[n - 3] + ")" : "normale (triangles)", "");
  say("rayon (m)", Short(request.radiusMetres), "");
  say("coupe", cut ? (request.cutText.empty() ? Short(request.cutFraction) : request.cutText) + " de la hauteur" : "sphère entière", "");
  say(request.dual ? "faces" : "panneaux", "", std::to_string(table.faceCount));
  say("entretoises", "", std::to_string(table.edgeCount));
  say("moyeux", "", std::to_string(table.pointCount));
  // With no face kept there is nothing to measure, so the remark replaces the sizes, areas and
  // riser rows.
  if (cut && table.faceCount == 0) {
    say("remarque", kNothingKept, "");
  } else {
    if (cut) {
      // The height runs from the top of the sphere, z = 1, down to the lowest hub: at a radius of
      // 2 m, a lowest z of -0.25 gives 1.25 × 2000 = 2500 mm.
      say("hauteur (mm)", Fixed((1 - table.lowestZ) * mm, 1), "");
      say("diamètre de la base (mm)", Fixed(2 * table.baseRadius * mm, 1), "");
      say("moyeux de la couronne de base", "", std::to_string(table.baseHubs));
      say("entretoises de la couronne de base", "", std::to_string(table.baseStruts));
      say("base", flat ? "aplanie sur le plan de coupe" : "telle que coupée", "");
      if (flat) say("entretoises changées par la base aplanie", "", std::to_string(movedStruts));
      if (flat && built.mergedHubs > 0)
        say("moyeux réunis par la base aplanie", "deux moyeux de la couronne, l'un au-dessus de l'autre, n'en font plus qu'un",
            std::to_string(built.mergedHubs));
      if (flat && built.droppedPanels > 0)
        say("panneaux retirés par la base aplanie", "ils seraient à plat sur le sol ou réduits à un trait",
            std::to_string(built.droppedPanels));
      if (built.flatRefused)
        say("remarque", "la base ne peut pas être aplanie à cette coupe sans écraser ou retourner des panneaux : "
                        "elle reste telle que coupée ; essayez une coupe voisine", "");
    } else {
      say("hauteur (mm)", Fixed(size.height * mm, 1), "");
    }
    say("réserve du connecteur (mm)", Short(builder.allowanceMm) + " à chaque bout", "");
    say("longueur totale des entretoises (m)", Fixed(totalCutMm / 1000, 3), "");
    // This remark doesn't stop the sheet: the type keeps its row, with a dash as its cut length
    // and a total of 0.
    if (shortOfAllowance >= 0)
      say("remarque", "la réserve du connecteur ne laisse rien de l'entretoise " + table.struts[std::size_t(shortOfAllowance)].letter +
                          " : choisissez une réserve plus petite", "");
    say("aire de couverture (m²)", Fixed(size.coveringArea * m2, 3), "");
    if (cut) say("aire au sol (m²)", Fixed(size.floorArea * m2, 3), "");
    // The riser adds a prism on the floor area. Its height is first brought to radius 1, 500 mm at
    // 2.5 m being 0.2, because the whole sum is then multiplied by the radius cubed.
    say("volume (m³)", Fixed((size.volume + (riser ? size.floorArea * builder.riserMm / mm : 0)) * m2 * request.radiusMetres, 3), "");
    if (riser) {
      say("muret (mm)", Fixed(builder.riserMm, 1) + " de haut sous la couronne de base", "");
      // PartsList takes the stud length from this text, as what follows the last comma and space.
      // Keep the length at the end when rewording.
      say("montants du muret", "un sous chaque moyeu de la couronne, " + Fixed(builder.riserMm, 1) + " mm",
          std::to_string(table.baseHubs));
      // PartsList cuts this text at the first comma after the decimal point, so the length must
      // come first and keep its decimals.
      say("lisses du muret (m)", Fixed(2 * size.basePerimeter * request.radiusMetres, 3) + ", en haut et en bas", "");
      say("hauteur avec le muret (mm)", Fixed((1 - table.lowestZ) * mm + builder.riserMm, 1), "");
    }
    if (!cut && (builder.flatBase || builder.riserMm > 0))
      say("remarque", "la base aplanie et le muret ne concernent qu'une calotte : choisissez une coupe", "");
    // Below 0.05 mm the deviation would print as 0.0 with one decimal, so neither row is worth
    // showing.
    if (request.dual && outOfPlane * mm >= 0.05) {
      say("écart au plan des faces (mm)", Fixed(outOfPlane * mm, 1), "");
      say("remarque", "les faces du dôme dual ne sont pas planes (jusqu'à " + Fixed(outOfPlane * mm, 1) +
                          " mm de leur plan) : construisez chacune en triangles depuis son centre, ou cintrez-la", "");
    }
  }

  SheetSection struts{"Entretoises", {kColType}, {}};
  if (flat) struts.columns.push_back(kColDescription);
  for (int c : {kColCount, kColChordFactor, kColLength, kColCutLength, kColTotalLength, kColDihedralMin, kColDihedralMax, kColHubAngle})
    struts.columns.push_back(c);
  if (cut) struts.columns.push_back(kColOnBase);
  for (std::size_t t = 0; t < table.struts.size(); ++t) {
    const StrutType& s = table.struts[t];
    std::vector<std::string> row = Row(kStruts);
    row[kColType] = s.letter;
    if (flat && s.moved) row[kColDescription] = "changée par la base aplanie";
    row[kColCount] = std::to_string(s.count);
    row[kColChordFactor] = Fixed(s.chordFactor, factorDecimals);
    row[kColLength] = Fixed(s.chordFactor * mm, lengthDecimals);
    row[kColCutLength] = cutMm[t] > 0 ? Fixed(cutMm[t], lengthDecimals) : "—";
    row[kColTotalLength] = Fixed(s.count * std::max(0.0, cutMm[t]) / 1000, 3);
    // A type whose struts all border a single face has no dihedral angle; its two cells stay empty
    // rather than show 0.
    if (s.hasDihedral) {
      row[kColDihedralMin] = Fixed(s.dihedralMin, 2);
      row[kColDihedralMax] = Fixed(s.dihedralMax, 2);
    }
    row[kColHubAngle] = Fixed(s.hubAngle, 2);
    if (cut) row[kColOnBase] = std::to_string(s.baseCount);
    struts.rows.push_back(row);
  }

  SheetSection hubs{"Moyeux", {kColType, kColValence, kColCount, kColHubAngle}, {}};
  if (cut) hubs.columns.push_back(kColOnBase);
  for (const HubType& h : table.hubs) {
    std::vector<std::string> row = Row(kHubs);
    row[kColType] = h.composition;
    row[kColValence] = std::to_string(h.valence);
    row[kColCount] = std::to_string(h.count);
    // One angle per strut type met at the hub, not per strut, as in "A 15.86 ; B 18.00".
    for (int t : h.strutTypes) {
      if (!row[kColHubAngle].empty()) row[kColHubAngle] += " ; ";
      row[kColHubAngle] += table.struts[std::size_t(t)].letter + " " + Fixed(table.struts[std::size_t(t)].hubAngle, 2);
    }
    if (cut) row[kColOnBase] = std::to_string(h.baseCount);
    hubs.rows.push_back(row);
  }

  SheetSection panels{request.dual ? "Faces" : "Panneaux", {kColType, kColMirror, kColSides, kColCount, kColEdges, kColArea, kColAngles}, {}};
  if (request.dual) panels.columns.push_back(kColOutOfPlane);
  for (const PanelType& p : table.panels) {
    std::vector<std::string> row = Row(request.dual ? kDualFaces : kPanels);
    row[kColType] = p.letters;
    // A negative index means that no other panel type is this one's mirror image, and the cell
    // stays empty.
    if (p.mirror >= 0) row[kColMirror] = table.panels[std::size_t(p.mirror)].letters;
    row[kColSides] = std::to_string(p.sides);
    row[kColCount] = std::to_string(p.count);
    std::vector<std::string> edges, angles;
    // These are full chord lengths, not cut lengths, printed with the decimals of the strut table
    // so that an edge can be matched to its strut by its text.
    for (int t : p.strutTypes) edges.push_back(Fixed(table.struts[std::size_t(t)].chordFactor * mm, lengthDecimals));
    for (double angle : p.angles) angles.push_back(Fixed(angle, 2));
    row[kColEdges] = Joined(edges, " ; ");
    row[kColArea] = Fixed(p.area * m2, 4);
    row[kColAngles] = Joined(angles, " ; ");
    if (request.dual) row[kColOutOfPlane] = Fixed(p.outOfPlane * mm, 1);
    panels.rows.push_back(row);
  }

  if (plan) {
    const CuttingPlan cuts = PlanCuts(cutMm, counts, builder.stockMm);
    const std::string bars = "barres de " + Short(builder.stockMm) + " mm";
    // One type longer than the bar cancels the whole plan: the remark names it, and the sheet ends
    // with its four usual sections.
    if (cuts.tooLong >= 0) {
      say("remarque", "l'entretoise " + table.struts[std::size_t(cuts.tooLong)].letter + " (" +
                          Fixed(cutMm[std::size_t(cuts.tooLong)], 1) + " mm) est plus longue qu'une des " + bars +
                          " : pas de plan de coupe", "");
    } else {
      say(bars.c_str(), "", std::to_string(cuts.barCount));
      say("chute totale (m)", Fixed(cuts.wasteMm / 1000, 3), "");
      // Waste as a share of all the stock used: 3000 mm lost from 10 bars of 6000 mm is 5.0 %.
      say("chute (%)", Fixed(100 * cuts.wasteMm / (cuts.barCount * builder.stockMm), 1), "");
      SheetSection planned{"Plan de coupe", {kColType, kColCount, kColWaste}, {}};
      for (const StockPattern& pattern : cuts.patterns) {
        std::vector<std::string> row = Row(kPlan);
        std::vector<std::string> pieces;
        for (std::size_t t = 0; t < pattern.pieces.size(); ++t)
          if (pattern.pieces[t] > 0) pieces.push_back(std::to_string(pattern.pieces[t]) + " × " + table.struts[t].letter);
        // Types a bar doesn't contain are skipped, so a pattern reads like "3 × A + 2 × B".
        row[kColType] = Joined(pieces, " + ");
        row[kColCount] = std::to_string(pattern.bars);
        row[kColWaste] = Fixed(pattern.wasteMm, 1);
        planned.rows.push_back(row);
      }
      sheet.sections = {dome, struts, hubs, panels, planned};
      return sheet;
    }
  }
  sheet.sections = {dome, struts, hubs, panels};
  return sheet;
}

// Writes the sections as one table. Each section's own column list is ignored and the full row is
// written, so that the lines have as many fields as the header.
std::string SheetCsv(const ConstructionSheet& sheet, CsvStyle style) {
  const bool french = style == CsvStyle::French;
  const char separator = french ? ';' : ',';
  // Takes its text by value because the French style edits it: "12.5" becomes "12,5". A point
  // without a digit on both sides is left as it is.
  auto field = [&](std::string text) {
    // A decimal point between two digits becomes a comma for a French spreadsheet.
    if (french)
      for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '.' && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
            std::isdigit(static_cast<unsigned char>(text[i + 1])))
          text[i] = ',';
    // Quotes are needed when the text holds the separator in use, a quote or a line break. The " ;
    // " inside lists of angles or edges thus brings quotes in the French style but not in the
    // plain one.
    if (text.find_first_of(std::string(1, separator) + "\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  };
  auto line = [&](const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i) out += separator;
      out += field(cells[i]);
    }
    return out + "\r\n";
  };
  // The byte-order mark lets a spreadsheet recognise UTF-8; without it the accented headings could
  // come out garbled.
  std::string csv = french ? "\xEF\xBB\xBF" : "";
  csv += line(SheetHeadings());
  for (const SheetSection& section : sheet.sections)
    for (const std::vector<std::string>& row : section.rows) csv += line(row);
  return csv;
}

// Works from the finished text, recognising sections by their titles and dome rows by their type
// cell. A title or label changed in SheetOfBuilderDome must be changed here too, or its parts
// silently drop out of the list.
SheetSection PartsList(const ConstructionSheet& sheet) {
  SheetSection parts{"Liste des pièces", {kColType, kColDescription, kColCount}, {}};
  auto part = [&](const std::string& what, const std::string& size, const std::string& count) {
    std::vector<std::string> row = Row("pièces");
    row[kColType] = what;
    row[kColDescription] = size;
    row[kColCount] = count;
    parts.rows.push_back(row);
  };
  for (const SheetSection& section : sheet.sections) {
    for (const std::vector<std::string>& r : section.rows) {
      if (section.title == "Entretoises") {
        part("entretoise " + r[kColType], "coupée à " + r[kColCutLength] + " mm (corde " + r[kColLength] + " mm)", r[kColCount]);
      } else if (section.title == "Moyeux") {
        part("moyeu " + r[kColType], r[kColValence] + " branches", r[kColCount]);
      } else if (section.title == "Panneaux" || section.title == "Faces") {
        std::string size = "arêtes " + r[kColEdges] + " mm";
        if (!r[kColMirror].empty()) size += ", image miroir de " + r[kColMirror];
        part((section.title == "Faces" ? "face " : "panneau ") + r[kColType], size, r[kColCount]);
      } else if (section.title == "Dôme") {
        // From "un sous chaque moyeu de la couronne, 500.0 mm" this keeps "500.0 mm".
        if (r[kColType] == "montants du muret") part("montant du muret", r[kColDescription].substr(r[kColDescription].rfind(", ") + 2), r[kColCount]);
        // From "12.345, en haut et en bas" this keeps "12.345". The search for the comma starts at
        // the decimal point, and the count of 2 stands for the top and bottom plates.
        if (r[kColType] == "lisses du muret (m)") part("lisses du muret", r[kColDescription].substr(0, r[kColDescription].find(',' , r[kColDescription].find('.'))) + " m en tout", "2");
        // The prefix is 10 characters long, so "barres de 6000 mm" leaves "6000 mm". The test for
        // position 0 accepts labels that begin with it.
        if (r[kColType].rfind("barres de ", 0) == 0) part("barre de stock", r[kColType].substr(10), r[kColCount]);
      }
    }
  }
  return parts;
}
