#include <clocale>
#include <locale>
#include <string>

#include <gtest/gtest.h>

#include "output/scene_file.h"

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
