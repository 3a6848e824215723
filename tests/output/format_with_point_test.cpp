// SPDX-License-Identifier: GPL-3.0-or-later
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <locale>
#include <string>

#include <gtest/gtest.h>

#include "output/scene/scene_file.h"

namespace {
// A French-looking number punctuation for the C++ streams, installed even where no
// French locale is on the machine.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return ' '; }
  std::string do_grouping() const override { return "\3"; }
};

class FrenchLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = std::locale();
    savedC = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"fr_FR.UTF-8", "fr_FR.utf8", "fr_FR", "French_France.1252"}) {
      if (std::setlocale(LC_ALL, name)) break;
    }
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  }
  void TearDown() override {
    std::locale::global(saved);
    std::setlocale(LC_ALL, savedC.c_str());
  }
  std::locale saved;
  std::string savedC;
};
}  // namespace

TEST_F(FrenchLocale, NumbersAlwaysTakeAPointAndThreeDecimals) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0.000"},        {-0.57735, "-0.577"}, {0.5, "0.500"},        {-1.23456, "-1.235"},
      {2, "2.000"},        {0.57735, "0.577"},   {12.3456, "12.346"},   {1234.5, "1234.500"},
      {-2.0004, "-2.000"}, {0.0996, "0.100"},    {0.9999, "1.000"},     {-0.9996, "-1.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatWithPoint(c.value, "0.000"), c.text);
  }
}

TEST_F(FrenchLocale, NegativeValuesThatRoundToZeroHaveNoSign) {
  for (double v : {-0.0, -0.0004, -0.00049, -1e-12}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(FormatWithPoint(v, "0.000"), "0.000");
  }
  EXPECT_EQ(FormatWithPoint(-0.0005001, "0.000"), "-0.001");
}

TEST(FormatWithPoint, ThirtyTwoBitCoordinatesAsTheirWriterHoldsThem) {
  // A float coordinate is widened exactly before formatting: 0.57735f is 0.5773500204...
  EXPECT_EQ(FormatWithPoint(static_cast<double>(0.57735f), "0.000"), "0.577");
  EXPECT_EQ(FormatWithPoint(static_cast<double>(-1.2345f), "0.000"), "-1.235");  // -1.2345000505...
}

namespace {
// The C library's own rounding of the exact binary value to three decimals, with the
// sign of a value that rounds to zero dropped.
std::string LibraryThousandths(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%.3f", value);
  const std::string s = text;
  return s == "-0.000" ? "0.000" : s;
}

// What the scene writer puts for value: the quick path, or the general one where the
// quick path leaves it.
std::string Written(double value) {
  char room[kThousandthsRoom];
  char* end = PutThousandths(room, value);
  return end ? std::string(room, end) : FormatWithPoint(value, "0.000");
}
}  // namespace

TEST(PutThousandths, RoundsAsTheExactValueDoes) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      // Halves held exactly in binary go to the even neighbour.
      {0.0625, "0.062"}, {0.1875, "0.188"}, {-0.0625, "-0.062"}, {2.5005, "2.501"},
      // Decimal halves that binary holds a hair above or below.
      {0.0015, "0.002"}, {1.0005, "1.000"}, {-0.0015, "-0.002"}, {0.0005, "0.001"}, {-0.0005, "-0.001"},
      {0.57735, "0.577"}, {-0.57735, "-0.577"}, {0, "0.000"}, {-0.0, "0.000"}, {-0.0004999, "0.000"},
      {999999.9995, "1000000.000"}, {1e7, "10000000.000"}, {-123456.7894, "-123456.789"},
      {9.9995, "9.999"}, {10.9995, "10.999"}, {1.25e-300, "0.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Written(c.value), c.text);
    EXPECT_EQ(LibraryThousandths(c.value), c.text);
  }
  // Values without digits of their own take the general path.
  char room[kThousandthsRoom];
  for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
    EXPECT_EQ(PutThousandths(room, v), nullptr);
  }
}

TEST(PutThousandths, AgreesWithTheLibraryOverCoordinatesAndNearHalves) {
  std::mt19937_64 random(20261220);
  std::uniform_real_distribution<double> coordinate(-3, 3);
  for (int i = 0; i < 200000; ++i) {
    const double v = coordinate(random);
    ASSERT_EQ(Written(v), LibraryThousandths(v)) << v;
  }
  // Every half thousandth up to 3, and its neighbours one and two binary steps away.
  for (int k = -6000; k <= 6000; ++k) {
    const double half = (k + 0.5) / 1000;
    double v = half;
    for (int step = 0; step < 2; ++step) v = std::nextafter(v, 10.0);
    for (int step = 0; step < 5; ++step, v = std::nextafter(v, -10.0)) {
      ASSERT_EQ(Written(v), LibraryThousandths(v)) << v;
    }
    const float f = static_cast<float>(half);  // coordinates held as 32-bit floats
    ASSERT_EQ(Written(f), LibraryThousandths(f)) << f;
  }
}

// Values near a half thousandth, around whole numbers and far from zero, signs of zero:
// the scene writer puts what the C library writes for the exact binary value.
TEST(PutThousandths, TrickyValuesAsTheLibraryWritesThem) {
  for (double v : {0.9995, -0.9995, 1.9995, -1.9995, 0.0004999999, -0.0004, -0.0005, 0.0005, 0.0045, -0.0045,
                   123.4565, -2.0005, 999.9995, 1000.0005, 9999.9995, 12345.6785, 999999.9994, -999999.9996,
                   0.1 + 0.2, 1.0 / 3, -2.0 / 3, 5e-4 + 1e-12, -1e-9, 0.0, -0.0, 4.0005, 2.675, -2.675}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Written(v), LibraryThousandths(v));
  }
  EXPECT_EQ(Written(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(Written(-std::numeric_limits<double>::infinity()), "-Infinity");
}
