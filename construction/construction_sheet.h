// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The construction table as the builder reads it: a few tables of text at the chosen
// radius and cut, with one set of columns shared by the window and the CSV file.

#include <string>
#include <vector>

#include "geometry/dome_mesh.h"

// The builder's values: what each hub takes of a strut at either end, the bars the struts
// are cut from (0: no cutting plan), the base flattened onto the cut plane, a riser wall
// under the base ring (0: none). Lengths in millimetres.
struct BuilderValues {
  double allowanceMm = 0;
  double stockMm = 0;
  bool flatBase = false;
  double riserMm = 0;
};

struct DomeRequest {
  int facesPerVertex = 5, a = 1, b = 0;
  double radiusMetres = 1;
  double cutFraction = 1;  // 1: the whole sphere
  std::string cutText;     // the cut as the user wrote it ("5/8"); empty: the fraction itself
  bool dual = false;
  BuilderValues builder;
};

// The columns of every table, in order. A table shows only some of them.
enum SheetColumn {
  kColTable, kColType, kColDescription, kColCount, kColValence, kColSides, kColChordFactor,
  kColLength, kColDihedralMin, kColDihedralMax, kColHubAngle, kColAngles, kColOnBase,
  kColCutLength, kColTotalLength, kColEdges, kColArea, kColOutOfPlane, kColMirror, kColWaste, kColumnCount
};
// The headings of the columns, as the window and the file show them.
const std::vector<std::string>& SheetHeadings();

struct SheetSection {
  std::string title;                          // as the window shows it: "Entretoises"
  std::vector<int> columns;                   // the SheetColumn values it shows, in order
  std::vector<std::vector<std::string>> rows;  // kColumnCount cells each, numbers with a point
};

struct ConstructionSheet {
  // dome, struts, hubs, panels (or the dual's faces), and the cutting plan when a bar
  // length is given
  std::vector<SheetSection> sections;
};

struct BuilderDome;

// The sheet of the dome (N, a, b) of the request; N, a and b accepted values, a radius
// above 0 and a cut in (0, 1].
ConstructionSheet BuildConstructionSheet(const DomeRequest& request);
// The same from a dome already built, whole or cut.
ConstructionSheet SheetOfMesh(const DomeRequest& request, const DomeMesh& piece);

// The same from the builder's dome already built.
ConstructionSheet SheetOfBuilderDome(const DomeRequest& request, const BuilderDome& dome);

// Plain: RFC 4180, commas and decimal points. French: what a spreadsheet set to French
// reads, semicolons between the fields, decimal commas, and a byte-order mark first.
enum class CsvStyle { Plain, French };
// A header row, then every row of every table, CR LF line ends, UTF-8; fields quoted as
// RFC 4180 quotes them.
std::string SheetCsv(const ConstructionSheet& sheet, CsvStyle style = CsvStyle::Plain);

// What to buy and make, from a sheet: each strut type with its count and cut length, the
// hubs, the panels with their edges, the riser's studs and plates, the stock bars. Rows
// of the table "pièces": a part in the type column, its size in the description.
SheetSection PartsList(const ConstructionSheet& sheet);
