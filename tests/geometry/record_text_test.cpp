// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-width texts of the record, written and read back, and damaged texts read as
// no value.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "geometry/record_text.h"

namespace {

TEST(RecordText, VertexNumbersAndFaceTextsAreWrittenOnTwoDigits) {
  EXPECT_EQ(VertexText(1), "01");
  EXPECT_EQ(VertexText(7), "07");
  EXPECT_EQ(VertexText(12), "12");
  EXPECT_EQ(FaceText({1, 7, 12}), "01-07-12");
  EXPECT_EQ(FaceText({12, 1, 7}), "12-01-07");
}

struct FaceTextCase {
  const char* Text;
  int VertexCount;
  std::array<int, 3> Want;  // vertex 1, 2, 3; 0 where none can be read
};

const FaceTextCase kFaceTexts[] = {
    {"01-07-12", 12, {1, 7, 12}},
    {"03-02-01", 4, {3, 2, 1}},
    {"01-07-12", 6, {1, 0, 0}},     // 7 and 12 lie outside a cube's vertices
    {"00-02-03", 12, {0, 2, 3}},    // no vertex 0
    {"1-7-12", 12, {0, 0, 0}},      // not on two digits: no place holds two digits
    {"01-07", 12, {1, 7, 0}},       // too short for the third
    {"0a-07-1", 12, {0, 7, 0}},
    {"", 12, {0, 0, 0}},
    {"01-07-12-05", 12, {1, 7, 12}},  // a fourth is never read
};

TEST(RecordText, FaceTextsGoodAndDamaged) {
  for (const FaceTextCase& c : kFaceTexts) {
    SCOPED_TRACE(std::string("\"") + c.Text + "\" of " + std::to_string(c.VertexCount) + " vertices");
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(FaceVertexNumber(c.Text, k, c.VertexCount), c.Want[k - 1]) << "k = " << k;
    if (c.VertexCount == 12) {
      EXPECT_EQ(FaceVertexNumbers(c.Text), c.Want);
    }
  }
  EXPECT_EQ(FaceVertexNumber("01-07-12", 0), 0);
  EXPECT_EQ(FaceVertexNumber("01-07-12", 4), 0);
}

struct KeyCase {
  const char* Text;
  bool Good;
  int S, T;
};

const KeyCase kKeys[] = {
    {"+ 0; 0", true, 0, 0},
    {"- 1; 4", true, -1, 4},
    {"+ 1;-1", true, 1, -1},
    {"-34;66", true, -34, 66},
    {"+12; 3S", true, 12, 3},     // the point record: key, then the class of the point
    {"+ 2; 0&+ 1; 1", true, 2, 0},  // the first key of a segment record
    {"+ 0, 0", false, 0, 0},
    {"+ 0;", false, 0, 0},
    {"", false, 0, 0},
    {"+ x; 0", false, 0, 0},
    {"+  ; 0", false, 0, 0},
    {"+ 1;--", false, 0, 0},
    {"+1 ; 1", false, 0, 0},  // the semicolon out of its place
    {"+ 1;1 ", false, 0, 0},  // a blank after the digits
};

TEST(RecordText, LatticeKeysGoodAndDamaged) {
  for (const KeyCase& c : kKeys) {
    SCOPED_TRACE(std::string("\"") + c.Text + "\"");
    int s = 99, t = 99;
    EXPECT_EQ(ParseLatticeKey(c.Text, s, t), c.Good);
    if (!c.Good) continue;
    EXPECT_EQ(s, c.S);
    EXPECT_EQ(t, c.T);
    EXPECT_EQ(LatticeKey(c.S, c.T), std::string(c.Text).substr(0, kLatticeKeyWidth));
  }
}

// Every point the lattices can hold (s −34..33, t −1..66) comes back from its key.
TEST(RecordText, EveryLatticeKeyReadsBackItsPoint) {
  for (int s = -34; s <= 33; ++s)
    for (int t = -1; t <= 66; ++t) {
      const std::string key = LatticeKey(s, t);
      ASSERT_EQ(key.size(), static_cast<std::size_t>(kLatticeKeyWidth)) << key;
      char written[kLatticeKeyWidth];
      ASSERT_TRUE(WriteLatticeKey(written, s, t));
      EXPECT_EQ(std::string(written, kLatticeKeyWidth), key);
      int ps = 0, pt = 0;
      ASSERT_TRUE(ParseLatticeKey(key, ps, pt)) << key;
      EXPECT_EQ(ps, s);
      EXPECT_EQ(pt, t);
    }
}

}  // namespace
