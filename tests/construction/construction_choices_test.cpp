// SPDX-License-Identifier: GPL-3.0-or-later
// The choices of the construction window: the radius and the cut as typed, a refused
// entry keeping the previous value, and the tables following them.
#include "construction/construction_choices.h"

#include <gtest/gtest.h>

#include <string>

#include "construction/table_command.h"

namespace {

std::string Cell(const ConstructionSheet& sheet, const std::string& section, const std::string& type, int column) {
  for (const SheetSection& s : sheet.sections) {
    if (s.title != section) continue;
    for (const auto& row : s.rows)
      if (row[kColType] == type) return row[std::size_t(column)];
  }
  return "(none)";
}

TEST(ConstructionChoices, RadiusWithAPointOrACommaAndARefusalKeepsTheLastOne) {
  ConstructionChoices choices;
  EXPECT_EQ(choices.RadiusText(), "1");
  EXPECT_EQ(choices.Request().radiusMetres, 1);
  const struct {
    const char* typed;
    double metres;    // 0: refused
    const char* shown;
  } cases[] = {
      {"2,5", 2.5, "2,5"}, {" 1.25 ", 1.25, "1.25"}, {"abc", 0, "1.25"}, {"-3", 0, "1.25"}, {"0", 0, "1.25"},
      {"1,5,0", 0, "1.25"}, {"", 0, "1.25"}, {"1e3", 0, "1.25"}, {"12", 12, "12"},
      {"0,0009", 0, "12"}, {"0,001", 0.001, "0,001"}, {"1000000", 1e6, "1000000"}, {"1000000,5", 0, "1000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const double before = choices.Request().radiusMetres;
    const std::string shownBefore = choices.RadiusText();
    const std::optional<std::string> refused = choices.SetRadiusText(c.typed);
    EXPECT_EQ(choices.RadiusText(), c.shown);
    if (c.metres > 0) {
      EXPECT_FALSE(refused);
      EXPECT_EQ(choices.Request().radiusMetres, c.metres);
    } else {
      ASSERT_TRUE(refused);
      EXPECT_EQ(*refused, "Rayon incorrect « " + std::string(c.typed) +
                              " » : un nombre de mètres de 0,001 à 1 000 000, avec un point ou une virgule.\r"
                              "Le rayon reste " + shownBefore + " m.");
      EXPECT_EQ(choices.Request().radiusMetres, before);
    }
  }
}

TEST(ConstructionChoices, CutFromTheListOrTypedAndARefusalKeepsTheLastOne) {
  ConstructionChoices choices;
  EXPECT_EQ(choices.CutText(), "sphère entière");
  const struct {
    const char* typed;
    double fraction;  // 0: refused
    const char* shown;
    const char* kept;  // the message's last sentence when refused
  } cases[] = {
      {"9/8", 0, "sphère entière", "La sphère reste entière."},
      {"3/8", 0.375, "3/8", ""},
      {"0,625", 0.625, "0,625", ""},
      {"0", 0, "0,625", "La coupe reste 0,625."},
      {"huit", 0, "0,625", "La coupe reste 0,625."},
      {"1/0", 0, "0,625", "La coupe reste 0,625."},
      {"1", 1, "sphère entière", ""},  // a cut at the foot is the whole sphere
      {" 1/2", 0.5, "1/2", ""},
      {"sphère entière", 1, "sphère entière", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const double before = choices.Request().cutFraction;
    const std::optional<std::string> refused = choices.SetCutText(c.typed);
    EXPECT_EQ(choices.CutText(), c.shown);
    if (c.fraction > 0) {
      EXPECT_FALSE(refused);
      EXPECT_EQ(choices.Request().cutFraction, c.fraction);
    } else {
      ASSERT_TRUE(refused);
      EXPECT_EQ(*refused, "Coupe incorrecte « " + std::string(c.typed) +
                              " » : une fraction de la hauteur plus grande que 0 et au plus 1, comme 5/8 ou 0,625.\r" +
                              c.kept);
      EXPECT_EQ(choices.Request().cutFraction, before);
    }
  }
  // Every cut the list offers is taken as it reads.
  for (const std::string& offered : CutChoices()) EXPECT_FALSE(choices.SetCutText(offered)) << offered;
}

TEST(ConstructionChoices, TheTablesFollowTheDomeTheRadiusAndTheCut) {
  ConstructionChoices choices;
  choices.SetDome(5, 2, 0, false);
  ASSERT_FALSE(choices.SetRadiusText("2,5"));
  ASSERT_FALSE(choices.SetCutText("1/2"));
  const ConstructionSheet sheet = choices.Sheet();
  // 2V: A 0.54653, B 0.61803 of the builders' tables; at 2.5 m, 1366.3 and 1545.1 mm.
  EXPECT_EQ(Cell(sheet, "Entretoises", "A", kColChordFactor), "0.54653");
  EXPECT_EQ(Cell(sheet, "Entretoises", "A", kColLength), "1366.3");
  EXPECT_EQ(Cell(sheet, "Entretoises", "B", kColLength), "1545.1");
  // The hemisphere of 2V: 40 panels on 26 hubs.
  EXPECT_EQ(Cell(sheet, "Dôme", "panneaux", kColCount), "40");
  EXPECT_EQ(Cell(sheet, "Dôme", "moyeux", kColCount), "26");
  EXPECT_EQ(Cell(sheet, "Dôme", "coupe", kColDescription), "1/2 de la hauteur");
  EXPECT_EQ(Cell(sheet, "Dôme", "rayon (m)", kColDescription), "2.5");

  // The window's CSV file is what the command line prints for the same choices.
  CommandArgs args;
  args.command = "table";
  args.words = {"5", "2", "0"};
  args.values = {{"radius", "2,5"}, {"cut", "1/2"}};
  std::ostringstream out, err;
  ASSERT_EQ(RunTableCommand(args, out, err), 0);
  EXPECT_EQ(SheetCsv(sheet), out.str());

  // Another dome keeps the radius and the cut; the dual names its faces.
  choices.SetDome(5, 1, 0, true);
  const ConstructionSheet dual = choices.Sheet();
  EXPECT_EQ(Cell(dual, "Dôme", "rayon (m)", kColDescription), "2.5");
  EXPECT_EQ(dual.sections.back().title, "Faces");
}

TEST(ConstructionChoices, TheCsvFileIsNamedAfterTheDome) {
  ConstructionChoices choices;
  choices.SetDome(5, 3, 1, false);
  EXPECT_EQ(choices.CsvFileName(), "Dôme_5-3-1_construction.csv");
  choices.SetDual(true);
  EXPECT_EQ(choices.CsvFileName(), "Dôme_5-3-1_Dual_construction.csv");
}

}  // namespace
