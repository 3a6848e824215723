// SPDX-License-Identifier: GPL-3.0-or-later
// Fills by the edge of a face that a later fill covers exactly: the same pixel polygon met
// again from the neighbouring face. Only the same corners the same way round cover.

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "render/covered_fills.h"

namespace {

PendingFill Polygon(std::initializer_list<std::pair<int, int>> corners, bool nearEdge = true) {
  PendingFill fill;
  for (auto [x, y] : corners) fill.Corner[fill.Count++] = PixelPoint{x, y};
  fill.NearEdge = nearEdge;
  return fill;
}

TEST(CoveredFills, TheEarlierOfTwoEqualPolygonsIsCovered) {
  const PendingFill hexagon = Polygon({{0, 0}, {4, 0}, {6, 3}, {4, 6}, {0, 6}, {-2, 3}});
  const PendingFill turned = Polygon({{4, 6}, {0, 6}, {-2, 3}, {0, 0}, {4, 0}, {6, 3}});
  const PendingFill reversed = Polygon({{-2, 3}, {0, 6}, {4, 6}, {6, 3}, {4, 0}, {0, 0}});
  const PendingFill moved = Polygon({{1, 0}, {4, 0}, {6, 3}, {4, 6}, {0, 6}, {-2, 3}});
  // A hexagon with one pixel met twice: it is the same polygon only when turned so that
  // the whole round agrees, from either of the two.
  const PendingFill twice = Polygon({{0, 0}, {5, 0}, {0, 0}, {5, 5}, {9, 9}, {0, 9}});
  const PendingFill twiceTurned = Polygon({{0, 0}, {5, 5}, {9, 9}, {0, 9}, {0, 0}, {5, 0}});
  const PendingFill twiceOther = Polygon({{0, 0}, {5, 5}, {0, 0}, {5, 0}, {9, 9}, {0, 9}});
  const PendingFill triangle = Polygon({{0, 0}, {7, 1}, {3, 5}});
  const PendingFill triangleReordered = Polygon({{3, 5}, {7, 1}, {0, 0}});
  struct Case {
    const char* Name;
    PendingFill Earlier, Later;
    bool Covered;
  } cases[] = {
      {"the same corners", hexagon, hexagon, true},
      {"turned round", hexagon, turned, true},
      {"the other way round", hexagon, reversed, false},
      {"one corner moved", hexagon, moved, false},
      {"a pixel met twice, turned", twice, twiceTurned, true},
      {"a pixel met twice, another round", twice, twiceOther, false},
      {"a triangle in any order", triangle, triangleReordered, true},
      {"a triangle against a hexagon", triangle, hexagon, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<PendingFill> fills{c.Earlier, c.Later};
    MarkCoveredFills(fills);
    EXPECT_EQ(fills[0].Covered, c.Covered);
    EXPECT_FALSE(fills[1].Covered) << "the last fill is drawn over everything";
    if (c.Covered) {
      EXPECT_EQ(PolygonMix(c.Earlier), PolygonMix(c.Later));
    }
  }
}

// Away from an edge no face meets the polygon again: it is never compared. Held face by
// face, the faces count in drawing order.
TEST(CoveredFills, OnlyFillsNearAnEdgeAndInDrawingOrder) {
  const PendingFill a = Polygon({{0, 0}, {4, 0}, {2, 3}});
  std::vector<PendingFill> inside{Polygon({{0, 0}, {4, 0}, {2, 3}}, false), a};
  MarkCoveredFills(inside);
  EXPECT_FALSE(inside[0].Covered);

  std::vector<PendingFill> first{a, Polygon({{9, 9}, {12, 9}, {10, 12}})};
  std::vector<PendingFill> second{Polygon({{2, 3}, {0, 0}, {4, 0}})};
  MarkCoveredFills(std::vector<std::vector<PendingFill>*>{&first, &second});
  EXPECT_TRUE(first[0].Covered);
  EXPECT_FALSE(first[1].Covered);
  EXPECT_FALSE(second[0].Covered);
}

}  // namespace
