#include "construction/construction_sheet.h"

#include <cmath>
#include <cstdio>

#include "construction/construction_table.h"
#include "construction/dome_naming.h"

namespace {

// A number with a fixed count of decimals and a point, whatever the locale.
std::string Fixed(double value, int decimals) {
  if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;  // no "-0.00"
  // A radius may be typed with any number of digits: the text takes the room it needs.
  std::string out(std::size_t(std::snprintf(nullptr, 0, "%.*f", decimals, value)), '\0');
  std::snprintf(out.data(), out.size() + 1, "%.*f", decimals, value);
  for (char& c : out)
    if (c == ',') c = '.';  // a locale with a decimal comma
  return out;
}

// The shortest decimal that gives the value back to 6 places: "1", "2.5", "0.375".
std::string Short(double value) {
  std::string out = Fixed(value, 6);
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

std::vector<std::string> Row(const char* table) {
  std::vector<std::string> row(kColumnCount);
  row[kColTable] = table;
  return row;
}

const char kDome[] = "dôme";
const char kStruts[] = "entretoises";
const char kHubs[] = "moyeux";
const char kPanels[] = "panneaux";
const char kDualFaces[] = "faces";
const char* const kNgons[] = {"triangles", "carrés", "pentagones"};
const char kNothingKept[] = "la coupe ne garde aucune face du dôme : choisissez une fraction plus grande";

}  // namespace

const std::vector<std::string>& SheetHeadings() {
  static const std::vector<std::string> headings = {
      "tableau", "type", "description", "nombre", "valence", "côtés", "facteur de corde", "longueur (mm)",
      "dièdre min (°)", "dièdre max (°)", "angle au moyeu (°)", "angles (°)", "sur la couronne de base"};
  return headings;
}

ConstructionSheet BuildConstructionSheet(const DomeRequest& request) {
  const DomeMesh whole = BuildDomeMesh(request.facesPerVertex, request.a, request.b,
                                       request.dual ? DomeShape::Dual : DomeShape::Normal);
  if (request.cutFraction < 1) return SheetOfMesh(request, CutDome(whole, request.cutFraction));
  return SheetOfMesh(request, whole);  // the whole sphere, not a copy of it
}

ConstructionSheet SheetOfMesh(const DomeRequest& request, const DomeMesh& piece) {
  const ConstructionTable table = BuildConstructionTable(piece);
  const double mm = request.radiusMetres * 1000;
  const bool cut = request.cutFraction < 1;
  const int n = request.facesPerVertex, a = request.a, b = request.b;
  const int density = a * a + a * b + b * b;
  const int f0 = 4 * n / (6 - n), e0 = 6 * n / (6 - n);
  ConstructionSheet sheet;

  // The dome: its names, the counts of the whole sphere, then those of the piece.
  SheetSection dome{"Dôme", {kColType, kColDescription, kColCount}, {}};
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
  say("sommets V de la sphère", "", std::to_string((e0 - f0) * density + 2));
  say("forme", request.dual ? std::string("duale (hexagones et ") + kNgons[n - 3] + ")" : "normale (triangles)", "");
  say("rayon (m)", Short(request.radiusMetres), "");
  say("coupe", cut ? (request.cutText.empty() ? Short(request.cutFraction) : request.cutText) + " de la hauteur" : "sphère entière", "");
  say(request.dual ? "faces" : "panneaux", "", std::to_string(table.faceCount));
  say("entretoises", "", std::to_string(table.edgeCount));
  say("moyeux", "", std::to_string(table.pointCount));
  if (cut && table.faceCount == 0) {
    say("remarque", kNothingKept, "");
  } else if (cut) {
    say("hauteur (mm)", Fixed((1 - table.lowestZ) * mm, 1), "");
    say("diamètre de la base (mm)", Fixed(2 * table.baseRadius * mm, 1), "");
    say("moyeux de la couronne de base", "", std::to_string(table.baseHubs));
    say("entretoises de la couronne de base", "", std::to_string(table.baseStruts));
  }
  sheet.sections.push_back(dome);

  SheetSection struts{"Entretoises",
                      {kColType, kColCount, kColChordFactor, kColLength, kColDihedralMin, kColDihedralMax, kColHubAngle},
                      {}};
  if (cut) struts.columns.push_back(kColOnBase);
  for (const StrutType& s : table.struts) {
    std::vector<std::string> row = Row(kStruts);
    row[kColType] = s.letter;
    row[kColCount] = std::to_string(s.count);
    row[kColChordFactor] = Fixed(s.chordFactor, 5);
    row[kColLength] = Fixed(s.chordFactor * mm, 1);
    if (s.hasDihedral) {
      row[kColDihedralMin] = Fixed(s.dihedralMin, 2);
      row[kColDihedralMax] = Fixed(s.dihedralMax, 2);
    }
    row[kColHubAngle] = Fixed(s.hubAngle, 2);
    if (cut) row[kColOnBase] = std::to_string(s.baseCount);
    struts.rows.push_back(row);
  }
  sheet.sections.push_back(struts);

  SheetSection hubs{"Moyeux", {kColType, kColValence, kColCount, kColHubAngle}, {}};
  if (cut) hubs.columns.push_back(kColOnBase);
  for (const HubType& h : table.hubs) {
    std::vector<std::string> row = Row(kHubs);
    row[kColType] = h.composition;
    row[kColValence] = std::to_string(h.valence);
    row[kColCount] = std::to_string(h.count);
    for (int t : h.strutTypes) {
      if (!row[kColHubAngle].empty()) row[kColHubAngle] += " ; ";
      row[kColHubAngle] += table.struts[std::size_t(t)].letter + " " + Fixed(table.struts[std::size_t(t)].hubAngle, 2);
    }
    if (cut) row[kColOnBase] = std::to_string(h.baseCount);
    hubs.rows.push_back(row);
  }
  sheet.sections.push_back(hubs);

  SheetSection panels{request.dual ? "Faces" : "Panneaux", {kColType, kColSides, kColCount}, {}};
  if (!request.dual) panels.columns.push_back(kColAngles);
  for (const PanelType& p : table.panels) {
    std::vector<std::string> row = Row(request.dual ? kDualFaces : kPanels);
    row[kColType] = p.letters;
    row[kColSides] = std::to_string(p.sides);
    row[kColCount] = std::to_string(p.count);
    for (double angle : p.angles) row[kColAngles] += (row[kColAngles].empty() ? "" : " ; ") + Fixed(angle, 2);
    panels.rows.push_back(row);
  }
  sheet.sections.push_back(panels);
  return sheet;
}

std::string SheetCsv(const ConstructionSheet& sheet) {
  auto field = [](const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  };
  auto line = [&](const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + field(cells[i]);
    return out + "\r\n";
  };
  std::string csv = line(SheetHeadings());
  for (const SheetSection& section : sheet.sections)
    for (const std::vector<std::string>& row : section.rows) csv += line(row);
  return csv;
}
