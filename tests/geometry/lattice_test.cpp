// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "core/numbers.h"
#include "geometry/lattice.h"
#include "geometry/record_text.h"
#include "polyhedron_tables.h"

namespace {

using Texts = std::vector<std::string>;

// The boxes a and b as the Draw command reads them, then the lattice of what it keeps:
// the messages told and what each box shows after them.
struct Lattice {
  DomeState st;
  Texts messages;
  std::string shownA, shownB;
  // The neighbour steps are set once per state. Read can then be called again on the same object,
  // as the test of fresh tables does.
  Lattice(const std::string& a, const std::string& b) {
    SetNeighbourSteps(st);
    Read(a, b);
  }
  // Both boxes start out showing the typed text, and only a correction replaces it. That is why
  // "2.5" stays on show although the lattice is built with a = 2.
  void Read(const std::string& a, const std::string& b) {
    shownA = a;
    shownB = b;
    messages.clear();
    const LatticeReading reading = ReadLatticeParameters(a, b, st.MaxA);
    // Corrections are applied in the order given, so a later one for the same box wins. With 20
    // and 25, b is first brought down to 20, then 400 + 400 + 400 = 1200 passes the density limit
    // and the box ends at 0.
    for (const LatticeCorrection& c : reading.Corrections) {
      messages.push_back(c.Said.Text);
      (c.Box == LatticeBox::A ? shownA : shownB) = c.Shown;
    }
    // The numbers come from the reading, not from the text on show, and both must be in the state
    // before the lattice is built from it.
    st.LatticeA = reading.A;
    st.LatticeB = reading.B;
    BuildModelLattice(st);
  }
  Texts Points() const { return Texts(st.ModelPoints.begin(), st.ModelPoints.end()); }
  // The triangle table has six entries per point, and those left without a triangle are empty
  // strings. Its size therefore says nothing about how many triangles exist.
  int UsedTriangles() const {
    int used = 0;
    for (const std::string& t : st.LatticeTriangles) used += !t.empty();
    return used;
  }
  // The numbers of the triangle records at corners 1, 2 and 3, counted from 1; 0 means that the
  // corner has none.
  std::array<int, 3> Corners() const { return {st.CornerTriangles(1), st.CornerTriangles(2), st.CornerTriangles(3)}; }
};

// The two widths count differently. FormatRight includes a minus sign in its width, so -1 in 2
// gives two characters; FormatSigned puts the sign before the width, so 0 in 2 gives three.
TEST(LatticeNumbers, FormatRightAndFormatSigned) {
  EXPECT_EQ(FormatRight(3, 2), " 3");
  EXPECT_EQ(FormatRight(-1, 2), "-1");
  EXPECT_EQ(FormatRight(12, 2), "12");
  EXPECT_EQ(FormatRight(1092, 4), "1092");
  EXPECT_EQ(FormatRight(32760, 6), " 32760");
  EXPECT_EQ(FormatSigned(0, 2), "+ 0");
  EXPECT_EQ(FormatSigned(12, 2), "+12");
  EXPECT_EQ(FormatSigned(-3, 2), "- 3");
  EXPECT_EQ(FormatSigned(-12, 2), "-12");
  // The largest integer not above v + 0.5.
  EXPECT_EQ(FormatSigned(2.5, 2), "+ 3");
  // Halves go upwards here: -0.5 + 0.5 = 0, and -2.5 + 0.5 = -2. The boxes a and b instead take a
  // half to the even number, where 2.5 becomes 2.
  EXPECT_EQ(FormatSigned(-0.5, 2), "+ 0");
  EXPECT_EQ(FormatSigned(-0.6, 2), "- 1");
  EXPECT_EQ(FormatSigned(-2.5, 2), "- 2");
}

// A key is six characters for these coordinates: s with its sign in three, a semicolon, t in two.
// The records rely on that fixed length to be cut by position.
TEST(LatticeNumbers, PointKeys) {
  EXPECT_EQ(LatticeKey(0, 0), "+ 0; 0");
  EXPECT_EQ(LatticeKey(-1, 4), "- 1; 4");
  EXPECT_EQ(LatticeKey(1, -1), "+ 1;-1");
  EXPECT_EQ(LatticeKey(-34, 66), "-34;66");
  // The last key carries the class S2 after its coordinates, as the entries of the point table do;
  // parsing must stop at t and ignore the rest.
  for (const auto& [key, s, t] : std::vector<std::tuple<std::string, int, int>>{
           {"+ 0; 0", 0, 0}, {"- 1; 4", -1, 4}, {"+ 1;-1", 1, -1}, {"-34;66", -34, 66}, {"+33; 0S2", 33, 0}}) {
    // 99 is expected by none of the cases, so an output left unwritten would show.
    int ps = 99, pt = 99;
    EXPECT_TRUE(ParseLatticeKey(key, ps, pt)) << key;
    EXPECT_EQ(ps, s) << key;
    EXPECT_EQ(pt, t) << key;
  }
  int s = 0, t = 0;
  EXPECT_FALSE(ParseLatticeKey("+ 0, 0", s, t));
  EXPECT_FALSE(ParseLatticeKey("+ 0;", s, t));
}

// The state is filled by hand, so Density has to agree with a and b: 9 + 3 + 1 = 13. A corner has
// the whole density as its own weight and zero for the two others.
TEST(LatticeNumbers, BarycentricWeightsOfTheCorners) {
  DomeState st;
  st.LatticeA = 3;
  st.LatticeB = 1;
  st.Density = 13;
  // The corners as (s, t): the origin, (a, b) and (-b, a + b).
  const int corners[3][2] = {{0, 0}, {3, 1}, {-1, 4}};
  for (int c = 0; c < 3; ++c)
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(BarycentricCoordinate(st, corners[c][0], corners[c][1], k), c + 1 == k ? 13 : 0);
      EXPECT_EQ(BarycentricCoordinate(st, double(corners[c][0]), double(corners[c][1]), k), c + 1 == k ? 13.0 : 0.0);
    }
  // The range reaches well outside the triangle, where weights turn negative but still add up to
  // the density: (-5, -2) gives 36 - 22 - 1 = 13.
  for (int s = -5; s <= 5; ++s)
    for (int t = -2; t <= 6; ++t)
      EXPECT_EQ(BarycentricCoordinate(st, s, t, 1) + BarycentricCoordinate(st, s, t, 2) + BarycentricCoordinate(st, s, t, 3), 13);
  // (1, 2): u1 = 13 − 3 − 8, u2 = 4 + 2, u3 = 6 − 1.
  EXPECT_EQ(BarycentricCoordinate(st, 1, 2, 1), 2);
  EXPECT_EQ(BarycentricCoordinate(st, 1, 2, 2), 6);
  EXPECT_EQ(BarycentricCoordinate(st, 1, 2, 3), 5);
  EXPECT_DOUBLE_EQ(BarycentricCoordinate(st, 0.5, 0.25, 1), 13 - 1.5 - 1.0);
  EXPECT_DOUBLE_EQ(BarycentricCoordinate(st, 0.5, 0.25, 3), 0.75 - 0.5);
}

TEST(ModelLattice, OneByZeroHasOnlyTheCorners) {
  Lattice l("1", "0");
  EXPECT_TRUE(l.messages.empty());
  EXPECT_EQ(l.st.Density, 1);
  EXPECT_EQ(l.st.LatticeGcd, 1);
  EXPECT_EQ(l.st.ModelPointCount, 3);
  // The points run by s, then by t, each key followed by its class; S1, S2 and S3 are the three
  // corners.
  EXPECT_EQ(l.Points(), (Texts{"+ 0; 0S1", "+ 0; 1S3", "+ 1; 0S2"}));
  EXPECT_EQ(l.UsedTriangles(), 0);
  EXPECT_EQ(l.Corners(), (std::array<int, 3>{0, 0, 0}));
}

TEST(ModelLattice, OneByOne) {
  Lattice l("1", "1");
  EXPECT_EQ(l.st.Density, 3);
  EXPECT_EQ(l.st.ModelPointCount, 4);
  // The order follows the value of s, not the text of the keys: "- 1" comes first although '+'
  // sorts before '-' as a character.
  EXPECT_EQ(l.Points(), (Texts{"- 1; 2S3", "+ 0; 0S1", "+ 0; 1In", "+ 1; 1S2"}));
  ASSERT_EQ(l.st.LatticeTriangles.Size(), 24);
  // Each record starts with its centre point, followed by two neighbours next to each other. The
  // six around (0, 1) start at (0, 0), and the sixth closes the turn by ending there.
  EXPECT_EQ(l.st.LatticeTriangles(1), "+ 0; 1&+ 0; 0&+ 1; 0");
  EXPECT_EQ(l.st.LatticeTriangles(6), "+ 0; 1&- 1; 1&+ 0; 0");
  EXPECT_EQ(l.st.LatticeSegments(1), "+ 0; 1&+ 0; 0");
  EXPECT_EQ(l.UsedTriangles(), 6);
  // Entries 1, 3 and 5 are the triangles around the one inner point that touch the corners (0, 0),
  // (1, 1) and (-1, 2).
  EXPECT_EQ(l.Corners(), (std::array<int, 3>{1, 3, 5}));
}

TEST(ModelLattice, TwoByZero) {
  Lattice l("2", "0");
  EXPECT_EQ(l.st.Density, 4);
  EXPECT_EQ(l.st.LatticeGcd, 2);
  EXPECT_EQ(l.Points(), (Texts{"+ 0; 0S1", "+ 0; 1A3", "+ 0; 2S3", "+ 1; 0A1", "+ 1; 1A2", "+ 2; 0S2"}));
  EXPECT_EQ(l.UsedTriangles(), 18);
  // Corners get no triangles of their own, so the centres are (0, 1), (1, 0) and (1, 1). The
  // second centre takes entries 7 to 12.
  EXPECT_EQ(l.st.LatticeTriangles(7), "+ 1; 0&+ 1;-1&+ 2;-1");
  EXPECT_EQ(l.st.LatticeSegments(7), "+ 1; 0&+ 1;-1");
  EXPECT_EQ(l.Corners(), (std::array<int, 3>{1, 9, 17}));

  // Classes inside and beyond each edge, with the grid's negative indices: (t, s).
  const OffsetGrid<std::string>& pc = l.st.PointClass;
  // The grid takes t first and s second, the reverse of the keys. It reaches one step below zero
  // to hold the points beyond the edges.
  EXPECT_EQ(pc.Low1(), -1);
  EXPECT_EQ(pc.High1(), 2);
  EXPECT_EQ(pc.Low2(), -1);
  EXPECT_EQ(pc.High2(), 2);
  EXPECT_EQ(pc(0, 0), "S1");
  EXPECT_EQ(pc(1, 0), "A3");
  EXPECT_EQ(pc(0, 1), "A1");
  EXPECT_EQ(pc(1, 1), "A2");
  EXPECT_EQ(pc(-1, 1), "E1");  // (1, −1)
  EXPECT_EQ(pc(-1, 2), "E1");  // (2, −1)
  EXPECT_EQ(pc(1, 2), "E2");   // (2, 1)
  EXPECT_EQ(pc(2, 1), "E2");   // (1, 2)
  EXPECT_EQ(pc(1, -1), "E3");  // (−1, 1)
  EXPECT_EQ(pc(2, -1), "E3");  // (−1, 2)
  EXPECT_EQ(pc(-1, -1), "");   // beside the corner S1 only
  // Inside the grid's bounds, yet no triangle names this point, so its class stays empty.
  EXPECT_EQ(pc(-1, 0), "");
}

TEST(ModelLattice, ThreeByOne) {
  Lattice l("3", "1");
  EXPECT_EQ(l.st.Density, 13);
  EXPECT_EQ(l.st.LatticeGcd, 1);
  EXPECT_EQ(l.Points(), (Texts{"- 1; 4S3", "+ 0; 0S1", "+ 0; 1In", "+ 0; 2In", "+ 0; 3In", "+ 1; 1In", "+ 1; 2In",
                               "+ 2; 1In", "+ 3; 1S2"}));
  EXPECT_EQ(l.UsedTriangles(), 36);
  // Entry 33 is the third triangle around the sixth centre, (2, 1), and entry 17 the fifth around
  // the third centre, (0, 3); they hold the corners (3, 1) and (-1, 4).
  EXPECT_EQ(l.Corners(), (std::array<int, 3>{1, 33, 17}));
  EXPECT_EQ(l.st.LatticeTriangles(33), "+ 2; 1&+ 3; 1&+ 2; 2");
  EXPECT_EQ(l.st.LatticeTriangles(17), "+ 0; 3&- 1; 4&- 1; 3");
}

TEST(ModelLattice, ThirtyThreeByZeroIsTheLargest) {
  Lattice l("33", "0");
  EXPECT_TRUE(l.messages.empty());
  // (1089 + 3 · 33 + 2) / 2 = 595: with b = 0 the gcd is a itself, which puts the most points on
  // the sides.
  EXPECT_EQ(l.st.ModelPointCount, 595);
  EXPECT_EQ(l.st.LatticeTriangles.Size(), 6 * 595);
}

TEST(ModelLattice, EachDrawingStartsFromFreshTables) {
  Lattice l("3", "1");
  // The smaller lattice is read into the state that held the larger one, so records, corner
  // numbers or grid bounds left over from 3 and 1 would show below.
  l.Read("1", "0");
  EXPECT_EQ(l.st.ModelPoints.Size(), 3);
  EXPECT_EQ(l.st.LatticeTriangles.Size(), 18);
  EXPECT_EQ(l.UsedTriangles(), 0);
  EXPECT_EQ(l.Corners(), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(l.st.PointClass.High1(), 1);
}

// Every pair the checks accept: counts, corners, the parsed copy, and the classes of
// every point the records name.
TEST(ModelLattice, EveryAcceptedPair) {
  int pairs = 0;
  for (int a = 1; a <= 33; ++a)
    for (int b = 0; b <= a; ++b) {
      const int t = a * a + a * b + b * b;
      if (t > 1092) continue;
      ++pairs;
      SCOPED_TRACE("a = " + std::to_string(a) + ", b = " + std::to_string(b));
      Lattice l(std::to_string(a), std::to_string(b));
      const DomeState& st = l.st;
      ASSERT_TRUE(l.messages.empty());
      ASSERT_EQ(st.LatticeA, a);
      ASSERT_EQ(st.LatticeB, b);
      EXPECT_EQ(st.Density, t);
      const int g = std::gcd(a, b);
      EXPECT_EQ(st.LatticeGcd, g);
      // Pick's theorem: the area is t / 2 in unit cells and the sides carry 3g points, so the
      // triangle holds t/2 + 3g/2 + 1. For 3 and 1 that is (13 + 3 + 2) / 2 = 9.
      const int p = (t + 3 * g + 2) / 2;
      // The division above would silently drop a half if this sum could be odd.
      EXPECT_EQ((t + 3 * g + 2) % 2, 0);
      ASSERT_EQ(st.ModelPointCount, p);
      ASSERT_EQ(st.ModelPoints.Size(), p);
      ASSERT_EQ(st.LatticeTriangles.Size(), 6 * p);
      // The parsed copy is reached through this pointer, so the test must stop here if it is not
      // set.
      ASSERT_TRUE(st.Lattice);
      ASSERT_EQ(st.Lattice->Triangles.size(), 6u * p);
      ASSERT_EQ(st.Lattice->Points.size(), std::size_t(p));
      // Six triangles for each point but the three corners, hence 6p - 18. With the loop below,
      // this also proves that the used entries come first, without a gap.
      EXPECT_EQ(l.UsedTriangles(), 6 * p - 18);
      // Three keys of six characters and two '&' between them make 20.
      for (int j = 1; j <= 6 * p - 18; ++j) ASSERT_EQ(st.LatticeTriangles(j).size(), 20u) << j;
      if (a == 1 && b == 0)
        EXPECT_EQ(l.Corners(), (std::array<int, 3>{0, 0, 0}));
      else
        for (int k = 1; k <= 3; ++k) EXPECT_NE(st.CornerTriangles(k), 0) << "corner " << k;

      for (int j = 1; j <= 6 * p - 18; ++j) {
        const std::string& rec = st.LatticeTriangles(j);
        for (int q = 0; q < 3; ++q) {
          int s = 0, tt = 0;
          // Keys start at characters 0, 7 and 14. The records count from 1 and the parsed
          // triangles from 0, hence j - 1 below.
          ASSERT_TRUE(ParseLatticeKey(rec.substr(7 * q, 6), s, tt)) << rec;
          ASSERT_EQ(st.Lattice->Triangles[std::size_t(j - 1)].S[q], s) << "entry " << j;
          ASSERT_EQ(st.Lattice->Triangles[std::size_t(j - 1)].T[q], tt) << "entry " << j;
          // The bounds are asserted before the class is read, with t first as the grid wants it.
          ASSERT_TRUE(st.PointClass.Contains(tt, s)) << rec;
          ASSERT_FALSE(st.PointClass(tt, s).empty()) << rec;
        }
      }
    }
  // The total guards the loop itself: a wrong limit in the filter would skip pairs without failing
  // any check above.
  EXPECT_EQ(pairs, 357);
}

// One pair of typed texts with the messages in the order they are told, the text each box then
// shows, and the numbers the lattice is built with.
struct CheckCase {
  const char* name;
  std::string a, b;
  Texts messages;
  std::string shownA, shownB;
  int latticeA, latticeB;
  // A 10 000-digit case would otherwise print as its bytes.
  friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

const std::string kSorry = "\rDésolé !";
// Also the message for a = 0, since a starts at 1; b may be 0.
const std::string kNegA = "a ne peut pas être négatif !" + kSorry;
const std::string kBigA =
    "Pour éviter des temps de calcul excessifs, le paramètre a ne peut pas dépasser 33 !" + kSorry;
const std::string kNegB = "b ne peut pas être négatif !" + kSorry;
const std::string kBAboveA = "b ne peut pas dépasser a !" + kSorry;
const std::string kCapacity =
    "La capacité-mémoire du programme ne permet pas que la quantité a² + ab + b² dépasse 1092 !" + kSorry;
const std::string kANaN = "Le paramètre a doit être un nombre !" + kSorry;
const std::string kBNaN = "Le paramètre b doit être un nombre !" + kSorry;

// head followed by count copies of digit: ("-", 3, '9') → "-999".
std::string LongNumber(const char* head, std::size_t count, char digit) {
  std::string text(head);
  text.append(count, digit);
  return text;
}

class LatticeChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(LatticeChecks, MessagesAndCorrectedValues) {
  const CheckCase& c = GetParam();
  Lattice l(c.a, c.b);
  EXPECT_EQ(l.messages, c.messages);
  EXPECT_EQ(l.shownA, c.shownA);
  EXPECT_EQ(l.shownB, c.shownB);
  EXPECT_EQ(l.st.LatticeA, c.latticeA);
  EXPECT_EQ(l.st.LatticeB, c.latticeB);
  // The drawing goes on with the corrected values.
  EXPECT_EQ(l.st.Density, c.latticeA * c.latticeA + c.latticeA * c.latticeB + c.latticeB * c.latticeB);
  // The three corners are there in every lattice, and 1 by 0 has nothing else.
  EXPECT_GE(l.st.ModelPointCount, 3);
}

// The checks run on a, then on b against the corrected a, then on the density. With -4 and 2, a
// becomes 1, so b = 2 is now too large and becomes 1: two messages. 19 and 19 give 1083 and pass;
// 20 and 19 give 1141, and b falls to 0. Each case name becomes part of a test name, so it must be
// unique and hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, LatticeChecks,
    ::testing::Values(CheckCase{"ZeroA", "0", "0", {kNegA}, "1", "0", 1, 0},
                      CheckCase{"NegativeA", "-4", "2", {kNegA, kBAboveA}, "1", "1", 1, 1},
                      CheckCase{"A34", "34", "0", {kBigA}, "1", "0", 1, 0},
                      CheckCase{"BAboveA", "5", "9", {kBAboveA}, "5", "5", 5, 5},
                      CheckCase{"BAboveAThenCapacity", "20", "25", {kBAboveA, kCapacity}, "20", "0", 20, 0},
                      CheckCase{"Capacity", "20", "19", {kCapacity}, "20", "0", 20, 0},
                      CheckCase{"JustBelowCapacity", "19", "19", {}, "19", "19", 19, 19},
                      CheckCase{"NegativeB", "3", "-1", {kNegB}, "3", "0", 3, 0},
                      CheckCase{"HalvesToEven", "2.5", "0,5", {}, "2.5", "0,5", 2, 0},
                      CheckCase{"RoundedUp", "3.5", "1.5", {}, "3.5", "1.5", 4, 2},
                      CheckCase{"ANotANumber", "abc", "1", {kANaN}, "1", "1", 1, 1},
                      CheckCase{"BNotANumber", "3", "1a", {kBNaN}, "3", "0", 3, 0},
                      CheckCase{"BothEmpty", "", " ", {kANaN, kBNaN}, "1", "0", 1, 0},
                      CheckCase{"HugeA", "40000", "1", {kBigA}, "1", "1", 1, 1},
                      CheckCase{"HugeNegativeA", "-1e9", "0", {kNegA}, "1", "0", 1, 0},
                      CheckCase{"JustPast16Bits", "32767.5", "0", {kBigA}, "1", "0", 1, 0},
                      CheckCase{"HugeB", "5", "65538", {kBAboveA}, "5", "5", 5, 5},
                      CheckCase{"HugeNegativeB", "5", "-99999", {kNegB}, "5", "0", 5, 0},
                      // numbers past what a double holds are still numbers, out of range
                      CheckCase{"OverflowingExponent", "1e999", "0", {kBigA}, "1", "0", 1, 0},
                      CheckCase{"TenThousandDigitsA", LongNumber("", 10000, '7'), "0", {kBigA}, "1", "0", 1, 0},
                      CheckCase{"NegativeOverflowA", "-1e999", "0", {kNegA}, "1", "0", 1, 0},
                      CheckCase{"TenThousandDigitsNegativeA", LongNumber("-", 10000, '9'), "0", {kNegA}, "1", "0", 1, 0},
                      CheckCase{"HugeExponentWithFraction", " 0,5E+99999999999999999999 ", "0", {kBigA}, "1", "0", 1, 0},
                      CheckCase{"OverflowingB", "5", "1e999", {kBAboveA}, "5", "5", 5, 5},
                      CheckCase{"TenThousandDigitsB", "5", LongNumber("1", 9999, '0'), {kBAboveA}, "5", "5", 5, 5},
                      CheckCase{"NegativeOverflowB", "5", "-1e999", {kNegB}, "5", "0", 5, 0},
                      CheckCase{"TenThousandDigitsNegativeB", "5", LongNumber("-", 10000, '3'), {kNegB}, "5", "0", 5, 0},
                      // too small to hold: zero, which a refuses and b takes
                      CheckCase{"UnderflowingA", "1e-999", "0", {kNegA}, "1", "0", 1, 0},
                      CheckCase{"UnderflowingB", "4", "0.000001e-999", {}, "4", "0.000001e-999", 4, 0},
                      CheckCase{"OverflowWithTrailingText", "1e999x", "0", {kANaN}, "1", "0", 1, 0}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

}  // namespace
