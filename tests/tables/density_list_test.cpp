// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/dome_state.h"
#include "app/table_menu.h"
#include "support/fake_window.h"
#include "tables/density_entry.h"
#include "tables/tables.h"

namespace {

// Checks the list of densities T = a² + ab + b² at two levels. The CollectDensities tests read the
// entries it leaves in the state: which pairs are there, in what order, and that the slots after
// them are blank. The DensityListTest fixture then has ShowDensityList fill a list of a fake
// window and compares the rows, the controls around them and the effect of a repeated call. In
// both, the values of the dome built last must come through unchanged.
const std::string kList = "lstDensité";

struct Pair {
  int A;
  int B;
};

// Index in TableEntries of the entry of (a, b), or 0.
int EntryIndex(const DomeState& st, int count, int a, int b) {
  // Entries count from 1, which leaves 0 free to mean that the pair was not found.
  for (int i = 1; i <= count; ++i) {
    auto e = ReadDensityEntry(st.TableEntries(i));
    if (e && e->A == a && e->B == b) return i;
  }
  return 0;
}

TEST(CollectDensities, EveryAcceptedPairOnceInAscendingDensity) {
  DomeState st;
  const int count = CollectDensities(st);
  ASSERT_EQ(count, 357);
  // Seven slots more than the 357 entries; the loop at the end of this test expects them empty.
  EXPECT_EQ(st.TableEntries.Size(), 364);
  EXPECT_EQ(st.TableEntries(1), "0001 = [1;0]");
  EXPECT_NE(EntryIndex(st, count, 3, 1), 0);
  EXPECT_NE(EntryIndex(st, count, 11, 2), 0);

  std::set<int> densities;
  std::set<std::pair<int, int>> pairs;
  int previous = 0;
  for (int i = 1; i <= count; ++i) {
    SCOPED_TRACE(st.TableEntries(i));
    auto e = ReadDensityEntry(st.TableEntries(i));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->T, e->A * e->A + e->A * e->B + e->B * e->B);
    EXPECT_GE(e->A, 1);
    // 33² = 1089 still fits under the limit of 1092, while 34² = 1156 does not, even with b = 0.
    EXPECT_LE(e->A, 33);
    EXPECT_GE(e->B, 0);
    // With b no larger than a, a pair and its mirror image, which have the same density, are not
    // both listed.
    EXPECT_LE(e->B, e->A);
    EXPECT_LE(e->T, 1092);
    // Not strictly greater: several pairs may share a density, hence 300 densities for 357 pairs.
    EXPECT_GE(e->T, previous);
    previous = e->T;
    densities.insert(e->T);
    pairs.insert({e->A, e->B});
  }
  EXPECT_EQ(densities.size(), 300u);
  // A set drops duplicates, so a size equal to the count proves that no pair comes twice.
  EXPECT_EQ(pairs.size(), 357u);
  for (int i = count + 1; i <= st.TableEntries.Size(); ++i) EXPECT_EQ(st.TableEntries(i), "");
}

TEST(CollectDensities, EqualDensitiesFollowTheTextOfA) {
  struct Case {
    int T;
    Pair First, Second;
  };
  // As text "11" sorts before "9", though the number is larger; so (11, 1) precedes (9, 4), both
  // of density 133.
  const Case cases[] = {{133, {11, 1}, {9, 4}}, {147, {11, 2}, {7, 7}}, {169, {13, 0}, {8, 7}}, {217, {13, 3}, {9, 8}}};
  DomeState st;
  const int count = CollectDensities(st);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.T);
    const int first = EntryIndex(st, count, c.First.A, c.First.B);
    ASSERT_NE(first, 0);
    EXPECT_EQ(EntryIndex(st, count, c.Second.A, c.Second.B), first + 1);
    // The density is padded to four digits; one zero is enough here because each T in the cases
    // has three.
    EXPECT_EQ(st.TableEntries(first), "0" + std::to_string(c.T) + " = [" + std::to_string(c.First.A) + ";" +
                                          std::to_string(c.First.B) + "]");
    // Only these two pairs give this density.
    EXPECT_NE(ReadDensityEntry(st.TableEntries(first - 1))->T, c.T);
    EXPECT_NE(ReadDensityEntry(st.TableEntries(first + 2))->T, c.T);
  }
}

TEST(CollectDensities, LeavesTheDomeBuiltLastAlone) {
  DomeState st;
  st.LatticeA = 3;
  st.LatticeB = 1;
  st.Density = 13;
  st.DomeShown = 1;
  // Slot 360 lies beyond the last entry, 357, so this text disappears only if the unused slots are
  // cleared too.
  st.TableEntries(360) = "left over";
  CollectDensities(st);
  EXPECT_EQ(st.LatticeA, 3);
  EXPECT_EQ(st.LatticeB, 1);
  EXPECT_EQ(st.Density, 13);
  EXPECT_EQ(st.DomeShown, 1);
  EXPECT_EQ(st.TableEntries(360), "");
}

class DensityListTest : public ::testing::Test {
 protected:
  DomeState st;
  FakeWindow win;
  const std::vector<std::string>& Rows() { return win.Lists[kList]; }
};

TEST_F(DensityListTest, HeaderAndFirstAndLastRowsVerbatim) {
  ShowDensityList(st, win);
  const auto& rows = Rows();
  // Seven header rows, then one row for each of the 357 pairs.
  ASSERT_EQ(rows.size(), 364u);
  const std::vector<std::string> head = {
      "    Liste des densités ",
      "       a² + ab + b²",
      "en fonction des paramètres",
      "       a    et   b",
      " ",
      "    [ a; b] => Densité",
      "    ˜˜˜˜˜˜˜˜˜˜˜˜˜˜˜˜˜˜",
      "    [ 1; 0] =>    1",
      "    [ 1; 1] =>    3",
      "    [ 2; 0] =>    4",
  };
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(rows[i], head[i]) << "row " << i;
  // Four blanks, then 18 small tildes (U+02DC, two bytes each in UTF-8).
  std::string tildes = "    ";
  for (int i = 0; i < 18; ++i) tildes += "\xCB\x9C";
  EXPECT_EQ(rows[6], tildes);
  // Both last rows have the limit itself as density: 484 + 352 + 256 = 1092 and 1024 + 64 + 4 =
  // 1092.
  EXPECT_EQ(rows[362], "    [22;16] => 1092");
  EXPECT_EQ(rows[363], "    [32; 2] => 1092");
}

TEST_F(DensityListTest, RowsOfTheWorkedExamples) {
  ShowDensityList(st, win);
  const auto& rows = Rows();
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "    [ 3; 1] =>   13"), 1);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "    [33; 0] => 1089"), 1);
  int with1089 = 0;
  for (std::size_t i = 7; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i]);
    // Fixed columns again: a at 5 and 6, the density in the four places from 15, padded with
    // blanks on the left.
    ASSERT_EQ(rows[i].size(), 19u);
    // The comparison counts as 1 or 0. Only (33, 0) gives 1089, so the total must be 1.
    with1089 += rows[i].substr(15) == "1089";
    EXPECT_LE(std::stoi(rows[i].substr(5, 2)), 33);
    EXPECT_LE(std::stoi(rows[i].substr(15)), 1092);
  }
  EXPECT_EQ(with1089, 1);
  // (11, 2) before (7, 7) for T = 147, as in the entries.
  auto first = std::find(rows.begin(), rows.end(), "    [11; 2] =>  147");
  ASSERT_NE(first, rows.end());
  EXPECT_EQ(*(first + 1), "    [ 7; 7] =>  147");
}

TEST_F(DensityListTest, TakesThePlaceOfTheCanvas) {
  win.SetChecked("mnuCaract", true);
  ShowDensityList(st, win);
  EXPECT_TRUE(win.Checked("mnuDens"));
  EXPECT_FALSE(win.Checked("mnuCaract"));
  EXPECT_EQ(win.Bounds[kList], (std::vector<int>{2760, 80, 3165, 7968}));
  EXPECT_FALSE(win.Visible("pct1"));
  EXPECT_TRUE(win.Visible(kList));
  // Stops the test here if no focus was set, since back() on an empty list is undefined.
  ASSERT_FALSE(win.Focus.empty());
  EXPECT_EQ(win.Focus.back(), "txta");
}

TEST_F(DensityListTest, EachClickRebuildsTheListAndKeepsTheDome) {
  st.LatticeA = 5;
  st.LatticeB = 2;
  st.Density = 39;
  // A row from before: if it or the first build survived, the count below would exceed 364.
  win.ListAdd(kList, "old row");
  ShowDensityList(st, win);
  ShowDensityList(st, win);
  EXPECT_EQ(Rows().size(), 364u);
  EXPECT_EQ(Rows()[0], "    Liste des densités ");
  EXPECT_EQ(st.LatticeA, 5);
  EXPECT_EQ(st.LatticeB, 2);
  EXPECT_EQ(st.Density, 39);
  // The boxes read 3 and 1 while the state still holds 5 and 2, so what they show is no measure of
  // the dome kept.
  EXPECT_EQ(win.Text("txta"), "3");
  EXPECT_EQ(win.Text("txtb"), "1");
}

}  // namespace
