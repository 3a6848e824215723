// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry/dome_size.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One text as typed and what the parser must make of it; an empty value means the text has to be
// refused.
struct Reading {
  const char* text;
  std::optional<double> value;
};

TEST(DomeSize, RadiusInMetresWithAPointOrAComma) {
  const Reading cases[] = {
      {"1", 1.0},     {"1.5", 1.5},   {"1,5", 1.5},   {" 2,25 ", 2.25}, {"0.3", 0.3},  {",5", 0.5},
      {"12.", 12.0},  {"", {}},       {"   ", {}},    {"0", {}},        {"0,0", {}},   {"-1", {}},
      {"+1", {}},     {"1,5,2", {}},  {"1.5.", {}},   {"1e3", {}},      {"abc", {}},   {"1 5", {}},
      {",", {}},      {"2 m", {}},    {"inf", {}},    {"nan", {}},
      // From a millimetre to a thousand kilometres: beyond, the lengths in millimetres would
      // read 0.0 or overflow their field, and the points of a mesh file the float.
      {"0,001", 0.001}, {"0.000999", {}}, {"1000000", 1e6}, {"1000000.001", {}},
      {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000", {}},
  };
  // The guillemets in the trace make leading and trailing blanks visible when a case such as "
  // 2,25 " fails.
  for (const Reading& c : cases) {
    SCOPED_TRACE(std::string("«") + c.text + "»");
    const std::optional<double> got = ParseRadius(c.text);
    // This must stop the test, not just mark it failed: the comparison below reads both optionals,
    // and c.value is empty for a refused text.
    ASSERT_EQ(got.has_value(), c.value.has_value());
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.value);
    }
  }
}

TEST(DomeSize, CutAsAFractionOrADecimalOfTheHeight) {
  const Reading cases[] = {
      {"1/4", 0.25},  {"3/8", 0.375}, {"1/2", 0.5},   {"5/8", 0.625},  {"3/4", 0.75}, {" 2 / 3 ", 2.0 / 3},
      {"0,375", 0.375}, {"0.6", 0.6}, {"1", 1.0},     {"8/8", 1.0},    {"0", {}},     {"0/8", {}},
      {"9/8", {}},    {"1.01", {}},   {"3/0", {}},    {"/8", {}},      {"3/", {}},    {"-1/2", {}},
      {"1/2/3", {}},  {"", {}},       {"moitié", {}}, {"1/-2", {}},
  };
  for (const Reading& c : cases) {
    SCOPED_TRACE(std::string("«") + c.text + "»");
    const std::optional<double> got = ParseCutFraction(c.text);
    ASSERT_EQ(got.has_value(), c.value.has_value());
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.value);
    }
  }
}

}  // namespace
