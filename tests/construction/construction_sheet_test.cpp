// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction/construction_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "construction/table_command.h"

namespace {

// A plain RFC 4180 reader: records end with CR LF, quoted fields may hold commas, CR LF
// and doubled quotes.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text, bool& wellFormed) {
  // Text is read one character at a time, with a single character of lookahead for doubled quotes
  // and CR LF. A fault only clears wellFormed and reading goes on, so callers must check the flag
  // before they trust the records.
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  wellFormed = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // The doubled quote has to be tried before the closing one: in "a""b" the second quote would
      // otherwise end the field early instead of giving a"b.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && field.empty()) {
      quoted = true;
    } else if (c == ',') {
      // A comma stores the field even when it is empty, so a,,b reads as three fields and the
      // columns stay aligned.
      record.push_back(field);
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      record.push_back(field);
      field.clear();
      records.push_back(record);
      record.clear();
      ++i;
    } else if (c == '\n' || c == '\r' || c == '"') {
      wellFormed = false;
    } else {
      field += c;
    }
  }
  // Each CR LF leaves both field and record empty, so anything left over here means a truncated
  // end. Empty text passes with no records, which is why the hemisphere test also asserts that
  // there are some.
  if (quoted || !field.empty() || !record.empty()) wellFormed = false;  // the last record ends with CR LF
  return records;
}

std::vector<std::vector<std::string>> RowsOf(const std::vector<std::vector<std::string>>& records, const std::string& table) {
  std::vector<std::vector<std::string>> rows;
  // r[0] always exists, since ReadCsv pushes a field before it stores a record. File order is
  // kept, and tests rely on it when they index rows by position.
  for (const auto& r : records)
    if (r[0] == table) rows.push_back(r);
  return rows;
}

int Column(const char* heading) {
  const std::vector<std::string>& h = SheetHeadings();
  for (std::size_t i = 0; i < h.size(); ++i)
    if (h[i] == heading) return int(i);
  // Index 0 is returned after the failure so that the caller's subscript stays in range; the test
  // still counts as failed.
  ADD_FAILURE() << heading;
  return 0;
}

TEST(ConstructionSheet, HemisphereOfTwoFrequencyAtTwoAndAHalfMetres) {
  DomeRequest request;
  // The fraction and its text are set together: the first gives the cut, and the text is what the
  // "coupe" row is expected to repeat.
  request.a = 2, request.radiusMetres = 2.5, request.cutFraction = 0.5, request.cutText = "1/2";
  bool wellFormed = false;
  const auto records = ReadCsv(SheetCsv(BuildConstructionSheet(request)), wellFormed);
  ASSERT_TRUE(wellFormed);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0], SheetHeadings());
  for (const auto& r : records) EXPECT_EQ(r.size(), SheetHeadings().size());

  const auto struts = RowsOf(records, "entretoises");
  // An ASSERT, because struts[1] below would be out of range with fewer rows.
  ASSERT_EQ(struts.size(), 2u);
  // 0.54653 × 2500 mm and 0.61803 × 2500 mm.
  EXPECT_EQ(struts[0][std::size_t(Column("type"))], "A");
  EXPECT_EQ(struts[0][std::size_t(Column("facteur de corde"))], "0.54653");
  EXPECT_EQ(struts[0][std::size_t(Column("longueur (mm)"))], "1366.3");
  EXPECT_EQ(struts[0][std::size_t(Column("nombre"))], "30");
  EXPECT_EQ(struts[1][std::size_t(Column("longueur (mm)"))], "1545.1");
  // With the 30 of type A this makes 65 struts, which agrees with the 26 hubs and 40 panels
  // checked below: 26 - 65 + 40 = 1, Euler's count for an open cap.
  EXPECT_EQ(struts[1][std::size_t(Column("nombre"))], "35");
  EXPECT_EQ(struts[1][std::size_t(Column("sur la couronne de base"))], "10");
  // asin(0.54653 / 2) and asin(0.61803 / 2).
  EXPECT_EQ(struts[0][std::size_t(Column("angle au moyeu (°)"))], "15.86");
  EXPECT_EQ(struts[1][std::size_t(Column("angle au moyeu (°)"))], "18.00");

  const auto hubs = RowsOf(records, "moyeux");
  int hubCount = 0;
  // The hubs are spread over one row per type, so the total is the sum of their counts.
  for (const auto& h : hubs) hubCount += std::stoi(h[std::size_t(Column("nombre"))]);
  EXPECT_EQ(hubCount, 26);
  const auto panels = RowsOf(records, "panneaux");
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[0][std::size_t(Column("type"))], "A A B");
  // The largest angle faces the longer side B, the two equal ones face the A sides, and the three
  // add up to 180.00.
  EXPECT_EQ(panels[0][std::size_t(Column("angles (°)"))], "55.57 ; 55.57 ; 68.86");

  // The dome's own rows: names, the whole sphere's counts, the cut and the base ring.
  const auto dome = RowsOf(records, "dôme");
  auto said = [&](const std::string& what, const char* column) {
    for (const auto& r : dome)
      if (r[std::size_t(Column("type"))] == what) return r[std::size_t(Column(column))];
    // A missing row yields "?", which matches no expected value. The explicit std::string keeps
    // both returns of the lambda the same type.
    return std::string("?");
  };
  EXPECT_EQ(said("classe", "description"), "I");
  EXPECT_EQ(said("fréquence", "description"), "2V");
  // The sphere's counts ignore the cut: 20 × 4 faces, 30 × 4 edges and 10 × 4 + 2 vertices, while
  // "panneaux" below counts only the 40 that are kept.
  EXPECT_EQ(said("faces F de la sphère", "nombre"), "80");
  EXPECT_EQ(said("arêtes E de la sphère", "nombre"), "120");
  EXPECT_EQ(said("sommets V de la sphère", "nombre"), "42");
  EXPECT_EQ(said("panneaux", "nombre"), "40");
  EXPECT_EQ(said("moyeux de la couronne de base", "nombre"), "10");
  EXPECT_EQ(said("coupe", "description"), "1/2 de la hauteur");
  EXPECT_EQ(said("hauteur (mm)", "description"), "2500.0");
  EXPECT_EQ(said("diamètre de la base (mm)", "description"), "5000.0");
}

// A radius typed with eighty zeros is a radius: the sheet writes every digit of it and of
// the icosahedron's edge, 1.0514622 times the radius, instead of cutting them short.
TEST(ConstructionSheet, ARadiusOfAnyLengthIsWrittenWhole) {
  DomeRequest request;
  request.radiusMetres = 1e80;
  bool wellFormed = false;
  const auto records = ReadCsv(SheetCsv(BuildConstructionSheet(request)), wellFormed);
  ASSERT_TRUE(wellFormed);
  std::string radius;
  for (const auto& r : RowsOf(records, "dôme"))
    if (r[std::size_t(Column("type"))] == "rayon (m)") radius = r[std::size_t(Column("description"))];
  // A 1 and eighty zeros make 81 characters, with no exponent or decimal part. The value is
  // compared as a number on the next line because a double cannot hold 1e80 exactly.
  EXPECT_EQ(radius.size(), 81u) << radius;
  EXPECT_DOUBLE_EQ(std::strtod(radius.c_str(), nullptr), 1e80);
  const auto struts = RowsOf(records, "entretoises");
  ASSERT_EQ(struts.size(), 1u);
  const std::string length = struts[0][std::size_t(Column("longueur (mm)"))];
  // The length is in millimetres, so 1e80 m becomes 1e83 mm and the division leaves the edge for a
  // radius of 1.
  EXPECT_NEAR(std::strtod(length.c_str(), nullptr) / 1e83, 1.0514622, 1e-6) << length;
}

TEST(ConstructionSheet, EveryWindowTableShowsColumnsOfTheFile) {
  for (bool dual : {false, true}) {
    DomeRequest request;
    request.facesPerVertex = 4, request.a = 3, request.b = 1, request.dual = dual, request.cutFraction = 0.625;
    const ConstructionSheet sheet = BuildConstructionSheet(request);
    // Must stop the test on failure, since sections[3] is read below.
    ASSERT_EQ(sheet.sections.size(), 4u);
    for (const SheetSection& section : sheet.sections) {
      EXPECT_FALSE(section.rows.empty()) << section.title;
      for (int c : section.columns) EXPECT_TRUE(c >= 0 && c < kColumnCount) << section.title;
      // What the window leaves out is empty in the file too.
      for (const auto& row : section.rows)
        for (int c = 1; c < kColumnCount; ++c)
          if (std::find(section.columns.begin(), section.columns.end(), c) == section.columns.end()) {
            // The loop starts at 1 because column 0 of the file carries the table's name, which is
            // not among the window's columns.
            EXPECT_EQ(row[std::size_t(c)], "") << section.title << " column " << SheetHeadings()[std::size_t(c)];
          }
    }
    EXPECT_EQ(sheet.sections[3].title, dual ? "Faces" : "Panneaux");
  }
}

TEST(ConstructionSheet, ThePointStaysUnderALocaleWithADecimalComma) {
  const char* locales[] = {"fr_FR.UTF-8", "fr_FR.utf8", "de_DE.UTF-8", "C.UTF-8"};
  // Copied into a string because a later setlocale call may overwrite the buffer it returns.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  bool commaLocale = false;
  for (const char* name : locales)
    if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
      commaLocale = true;
      break;
    }
  DomeRequest request;
  request.a = 2;
  const std::string csv = SheetCsv(BuildConstructionSheet(request));
  // Restored before the expectations, so that the changed locale does not leak into other tests
  // whatever their outcome.
  std::setlocale(LC_NUMERIC, before.c_str());
  // At 1 m the strut is 0.54653 × 1000 = 546.5 mm. The surrounding commas pin whole cells, so
  // 0,54653 would not match.
  EXPECT_NE(csv.find(",0.54653,546.5,"), std::string::npos) << csv;
  // Skipping comes last, so the text is checked even where no such locale is installed.
  if (!commaLocale) GTEST_SKIP() << "no locale with a decimal comma on this machine";
}

struct CommandCase {
  const char* name;
  std::vector<std::string> words;
  std::map<std::string, std::string> values;
  std::set<std::string> flags;
  const char* errorPart;  // "" when the command succeeds
};

// The tetrahedron's top faces have their centres a ninth of the radius above the middle,
// so a cut at 1/4 of the height keeps none of them: the table says so, with no height or
// base to show.
TEST(ConstructionSheet, ACutThatKeepsNoPanelSaysSo) {
  for (bool dual : {false, true}) {
    SCOPED_TRACE(dual ? "dual" : "normal");
    DomeRequest request;
    request.facesPerVertex = 3, request.a = 1, request.b = 0, request.dual = dual;
    // The cut is measured down from the top of a sphere two radii high: 0.25 puts it half a radius
    // above the middle, over the face centres at a ninth.
    request.cutFraction = dual ? 0.05 : 0.25;
    bool wellFormed = false;
    const auto records = ReadCsv(SheetCsv(BuildConstructionSheet(request)), wellFormed);
    ASSERT_TRUE(wellFormed);
    std::map<std::string, std::string> dome;
    // Description and count are joined so that one map serves rows that fill either column.
    for (const auto& r : RowsOf(records, "dôme")) dome[r[Column("type")]] = r[Column("description")] + r[Column("nombre")];
    EXPECT_EQ(dome["entretoises"], "0");
    EXPECT_EQ(dome["moyeux"], "0");
    EXPECT_EQ(dome["remarque"], "la coupe ne garde aucune face du dôme : choisissez une fraction plus grande");
    // count() is used because operator[] would insert the missing key.
    EXPECT_EQ(dome.count("hauteur (mm)"), 0u);
    EXPECT_EQ(dome.count("diamètre de la base (mm)"), 0u);
    EXPECT_EQ(RowsOf(records, "entretoises").size() + RowsOf(records, "moyeux").size(), 0u);
  }
}

TEST(TableCommand, BadArgumentsGetOneFrenchLineAndStatusTwo) {
  // The density a² + ab + b² is 1089 for 33,0, which is accepted, and 1141 for 20,19, which is
  // refused with 1092 in the message.
  const CommandCase cases[] = {
      {"good", {"5", "3", "0"}, {{"radius", "1,5"}, {"cut", "5/8"}}, {"dual"}, ""},
      {"whole sphere", {"3", "1", "0"}, {}, {}, ""},
      {"largest", {"5", "33", "0"}, {}, {}, ""},
      {"two words", {"5", "3"}, {}, {}, "trois nombres"},
      {"four words", {"5", "3", "0", "1"}, {}, {}, "trois nombres"},
      {"not a number", {"5", "trois", "0"}, {}, {}, "trois nombres"},
      {"decimal", {"5", "2.5", "0"}, {}, {}, "trois nombres"},
      {"N", {"6", "3", "0"}, {}, {}, "N doit valoir 3, 4 ou 5"},
      {"a zero", {"5", "0", "0"}, {}, {}, "a doit être"},
      {"a too big", {"5", "34", "0"}, {}, {}, "a doit être"},
      {"b above a", {"5", "3", "4"}, {}, {}, "b doit être"},
      {"b negative", {"5", "3", "-1"}, {}, {}, "b doit être"},
      {"too dense", {"5", "20", "19"}, {}, {}, "1092"},
      {"radius", {"5", "3", "0"}, {{"radius", "-2"}}, {}, "rayon incorrect « -2 »"},
      {"radius text", {"5", "3", "0"}, {{"radius", "deux"}}, {}, "rayon incorrect"},
      {"radius too large", {"5", "3", "0"}, {{"radius", "2000000"}}, {}, "« 2000000 » : un nombre de mètres de 0,001 à 1 000 000"},
      {"cut", {"5", "3", "0"}, {{"cut", "9/8"}}, {}, "coupe incorrecte « 9/8 »"},
      {"cut zero", {"5", "3", "0"}, {{"cut", "0"}}, {}, "coupe incorrecte"},
      {"foreign option", {"5", "3", "0"}, {}, {"binary"}, "« --binary » ne s'emploie pas avec --table"},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    CommandArgs args;
    args.command = "table";
    args.words = c.words;
    args.values = c.values;
    args.flags = c.flags;
    std::ostringstream out, err;
    const int status = RunTableCommand(args, out, err);
    if (*c.errorPart == 0) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(err.str(), "");
      // rfind with position 0 can match only at the start, which makes it a prefix test.
      EXPECT_EQ(out.str().rfind("tableau,type,", 0), 0u);
    } else {
      EXPECT_EQ(status, 2);
      EXPECT_EQ(out.str(), "");
      const std::string e = err.str();
      EXPECT_EQ(e.rfind("Orbelo : ", 0), 0u) << e;
      EXPECT_NE(e.find(c.errorPart), std::string::npos) << e;
      // The first newline must also be the last character. An empty message would satisfy this
      // too, as npos equals 0 - 1, but the prefix check above fails on it.
      EXPECT_EQ(e.find('\n'), e.size() - 1) << "one line";
    }
  }
}

}  // namespace
