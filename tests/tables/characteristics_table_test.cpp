// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/dome_state.h"
#include "app/table_menu.h"
#include "support/fake_window.h"
#include "tables/tables.h"

namespace {

// Checks the table of face, edge and vertex counts that ShowCharacteristicsTable writes into a
// list of a fake window. The fixture gives each test its own state and window; the test calls the
// function and reads the rows back as text. Rows are compared verbatim, then cut into columns and
// recomputed, then checked for the order of equal densities. The last tests cover the controls
// around the list and the switch to and from the density list, which fills the same control.
const std::string kList = "lstDensité";

class CharacteristicsTableTest : public ::testing::Test {
 protected:
  DomeState st;
  FakeWindow win;
  const std::vector<std::string>& Rows() { return win.Lists[kList]; }
};

TEST_F(CharacteristicsTableTest, HeaderAndFirstAndLastGroupsVerbatim) {
  ShowCharacteristicsTable(st, win);
  const auto& rows = Rows();
  // Eight header rows and 357 groups of four: 8 + 357 · 4 = 1436. An ASSERT, since the fixed
  // indices below would run past a shorter list.
  ASSERT_EQ(rows.size(), 1436u);
  const std::vector<std::string> head = {
      " Nombres de Faces (F), d'Arêtes (A)",
      "         et de Sommets (S),",
      "     en fonction de N, a et b",
      "",
      " si dôme normal  :    F     A     S",
      " si dôme  dual   :    S     A     F",
      "N  a  b  Densité     F/S    A    S/F",
      "",
      "3  1  0     1         4     6     4",
      "4  1  0     1         8    12     6",
      "5  1  0     1        20    30    12",
      "",
  };
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(rows[i], head[i]) << "row " << i;
  // The group of (32, 2), T = 1092: 4T, 6T, 2T + 2 for the tetrahedron.
  EXPECT_EQ(rows[1432], "3 32  2  1092      4368  6552  2186");
  // 8T, 12T and 4T + 2 for the octahedron, so 8 · 1092 = 8736; the icosahedron's row below has
  // 20T, 30T and 10T + 2.
  EXPECT_EQ(rows[1433], "4 32  2  1092      8736 13104  4370");
  EXPECT_EQ(rows[1434], "5 32  2  1092     21840 32760 10922");
  EXPECT_EQ(rows[1435], "");
}

// Every data row: 35 characters, N = 3, 4, 5 in turn, F = F0·T, A = E0·T and
// S − A + F = 2 (Euler), in groups of three rows and an empty row.
TEST_F(CharacteristicsTableTest, EveryGroupCountsItsDomesRight) {
  // Faces and edges of the undivided solid, the case T = 1, which the counts of a larger T
  // multiply.
  struct Generator {
    int N, F0, E0;
  };
  const Generator generators[] = {{3, 4, 6}, {4, 8, 12}, {5, 20, 30}};
  ShowCharacteristicsTable(st, win);
  const auto& rows = Rows();
  ASSERT_EQ(rows.size(), 1436u);
  for (std::size_t group = 8; group < rows.size(); group += 4) {
    for (int k = 0; k < 3; ++k) {
      const std::string& row = rows[group + k];
      SCOPED_TRACE(row);
      // The columns are cut at fixed places, so the length must hold first: substr throws when it
      // starts past the end. stoi skips the blanks that pad a number on the left.
      ASSERT_EQ(row.size(), 35u);
      const int n = std::stoi(row.substr(0, 1));
      const int a = std::stoi(row.substr(1, 3));
      const int b = std::stoi(row.substr(4, 3));
      const int t = std::stoi(row.substr(9, 4));
      const int f = std::stoi(row.substr(17, 6));
      const int e = std::stoi(row.substr(23, 6));
      const int s = std::stoi(row.substr(29, 6));
      EXPECT_EQ(row.substr(7, 2), "  ");
      EXPECT_EQ(row.substr(13, 4), "    ");
      EXPECT_EQ(n, generators[k].N);
      EXPECT_EQ(t, a * a + a * b + b * b);
      EXPECT_EQ(f, generators[k].F0 * t);
      EXPECT_EQ(e, generators[k].E0 * t);
      EXPECT_EQ(s - e + f, 2);
    }
    EXPECT_EQ(rows[group + 3], "");
  }
}

TEST_F(CharacteristicsTableTest, EqualDensitiesInTheOrderOfTheDensityList) {
  ShowCharacteristicsTable(st, win);
  const auto& rows = Rows();
  const std::pair<std::string, std::string> cases[] = {
      {"5 11  1   133      2660  3990  1332", "5  9  4   133      2660  3990  1332"},
      {"5 11  2   147      2940  4410  1472", "5  7  7   147      2940  4410  1472"},
      {"5 13  0   169      3380  5070  1692", "5  8  7   169      3380  5070  1692"},
      {"5 13  3   217      4340  6510  2172", "5  9  8   217      4340  6510  2172"},
  };
  for (const auto& [first, second] : cases) {
    SCOPED_TRACE(first);
    auto i = std::find(rows.begin(), rows.end(), first);
    ASSERT_NE(i, rows.end());
    // Four rows on is the same solid in the next group, so the two pairs must stand in
    // neighbouring groups.
    EXPECT_EQ(*(i + 4), second);
  }
}

TEST_F(CharacteristicsTableTest, TakesThePlaceOfTheCanvasAndKeepsTheDome) {
  // Ticked beforehand, so that the check below sees the tick taken away and not merely absent.
  win.SetChecked("mnuDens", true);
  st.LatticeA = 3;
  st.LatticeB = 1;
  st.Density = 13;
  st.DomeShown = 1;
  ShowCharacteristicsTable(st, win);
  EXPECT_FALSE(win.Checked("mnuDens"));
  EXPECT_TRUE(win.Checked("mnuCaract"));
  // 4187.5 twips, to the nearest even twip.
  EXPECT_EQ(win.Bounds[kList], (std::vector<int>{2760, 80, 4188, 7968}));
  EXPECT_FALSE(win.Visible("pct1"));
  EXPECT_TRUE(win.Visible(kList));
  ASSERT_FALSE(win.Focus.empty());
  EXPECT_EQ(win.Focus.back(), "txta");
  EXPECT_EQ(st.LatticeA, 3);
  EXPECT_EQ(st.LatticeB, 1);
  EXPECT_EQ(st.Density, 13);
  EXPECT_EQ(st.DomeShown, 1);

  // A second click builds the table afresh.
  ShowCharacteristicsTable(st, win);
  // Rows added to the old ones would make 2872.
  EXPECT_EQ(Rows().size(), 1436u);
}

TEST_F(CharacteristicsTableTest, SwitchingTablesReplacesTheRows) {
  ShowDensityList(st, win);
  ShowCharacteristicsTable(st, win);
  EXPECT_EQ(Rows().size(), 1436u);
  ShowDensityList(st, win);
  EXPECT_EQ(Rows().size(), 364u);
  EXPECT_TRUE(win.Checked("mnuDens"));
  EXPECT_FALSE(win.Checked("mnuCaract"));
  EXPECT_EQ(win.Bounds[kList][2], 3165);
}

}  // namespace
