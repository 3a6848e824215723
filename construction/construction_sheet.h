#pragma once
// The construction table as the builder reads it: a few tables of text at the chosen
// radius and cut, with one set of columns shared by the window and the CSV file.

#include <string>
#include <vector>

#include "geometry/dome_mesh.h"

struct DomeRequest {
  int facesPerVertex = 5, a = 1, b = 0;
  double radiusMetres = 1;
  double cutFraction = 1;  // 1: the whole sphere
  std::string cutText;     // the cut as the user wrote it ("5/8"); empty: the fraction itself
  bool dual = false;
};

// The columns of every table, in order. A table shows only some of them.
enum SheetColumn {
  kColTable, kColType, kColDescription, kColCount, kColValence, kColSides, kColChordFactor,
  kColLength, kColDihedralMin, kColDihedralMax, kColHubAngle, kColAngles, kColOnBase, kColumnCount
};
// The headings of the columns, as the window and the file show them.
const std::vector<std::string>& SheetHeadings();

struct SheetSection {
  std::string title;                          // as the window shows it: "Entretoises"
  std::vector<int> columns;                   // the SheetColumn values it shows, in order
  std::vector<std::vector<std::string>> rows;  // kColumnCount cells each, numbers with a point
};

struct ConstructionSheet {
  std::vector<SheetSection> sections;  // dome, struts, hubs, panels (or the dual's faces)
};

// The sheet of the dome (N, a, b) of the request; N, a and b accepted values, a radius
// above 0 and a cut in (0, 1].
ConstructionSheet BuildConstructionSheet(const DomeRequest& request);
// The same from a dome already built, whole or cut.
ConstructionSheet SheetOfMesh(const DomeRequest& request, const DomeMesh& piece);

// RFC 4180: a header row, then every row of every table, CR LF line ends, UTF-8.
std::string SheetCsv(const ConstructionSheet& sheet);
