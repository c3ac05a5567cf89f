/*
 * Checks FormatGeneralNumber: at most 15 significant digits, exponent form with a sign and two
 * digits for very large or small values, the given decimal mark, and empty text for NaN.
 */
#include "ingest/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace vorsta {
namespace {

TEST(NumberText, AtMost15SignificantDigits) {
  struct Case {
    double value;
    const char* text;
  };
  // 0.1234 * 100 is not exactly 12.34 in binary, but rounding to 15 digits gives "12.34". Negative
  // zero prints as "0".
  const Case cases[] = {{50, "50"},          {0.1234 * 100, "12.34"},
                        {-45.5, "-45.5"},    {1.0 / 3, "0.333333333333333"},
                        {-80.25, "-80.25"},  {1e20, "1E+20"},
                        {1.5e-7, "1.5E-07"}, {0, "0"},
                        {-0.0, "0"},         {123456789012345678.0, "1.23456789012346E+17"}};
  for (const Case& c : cases) EXPECT_EQ(FormatGeneralNumber(c.value, '.'), c.text) << c.value;
  EXPECT_EQ(FormatGeneralNumber(-80.25, ','), "-80,25");
}

TEST(NumberText, MissingValueIsEmpty) {
  EXPECT_EQ(FormatGeneralNumber(std::numeric_limits<double>::quiet_NaN(), '.'), "");
}

}  // namespace
}  // namespace vorsta
