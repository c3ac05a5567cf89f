/*
 * Checks NumberRule, which reads the longest leading decimal number and skips blanks anywhere in
 * it, and LeadingNumber, which gives no value where NumberRule gives 0. Values no double can hold
 * read as NaN, and values too tiny for a double read as 0.
 */
#include "ingest/number_rule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vorsta {
namespace {

TEST(NumberRule, LongestLeadingDecimalNumber) {
  struct Case {
    const char* text;
    double value;
  };
  // Blanks inside the number are dropped, so " 1 2 3" reads as 123. An exponent without digits is
  // ignored, as in "2e" giving 2. A comma is not a decimal mark, so "1,5" reads as 1. "0x10" stops
  // at the x after the 0.
  const Case cases[] = {
      {"123.5", 123.5}, {"-85.50", -85.5}, {"+7", 7},      {" 1 2 3", 123}, {"\t-4\n2", -42},
      {"12abc", 12},    {"abc", 0},        {"", 0},        {"-", 0},        {".5", 0.5},
      {"5.", 5},        {"1e3", 1000},     {"1E-2", 0.01}, {"2e", 2},       {"2e+", 2},
      {"3.25;9", 3.25}, {"1,5", 1},        {"--1", 0},     {"-.25", -0.25}, {"0x10", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(NumberRule(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberRule, NoNumberIsNoneForTheCallersThatSkipIt) {
  for (const char* text : {"", "abc", "-", ".", "e5", "F lev"}) {
    EXPECT_EQ(LeadingNumber(text), std::nullopt) << '"' << text << '"';
  }
  EXPECT_EQ(LeadingNumber("-85.5 dBm"), -85.5);
}

// A number beyond the largest double, and the words a program prints for infinity and NaN, are
// missing: infinity would be drawn and written as a level that was never received.
TEST(NumberRule, NumbersNoDoubleHoldsAreMissingAndTinyOnesZero) {
  // 309 nines exceed the largest double, while the 308 nines below round to 1e308.
  const std::string huge(309, '9');
  for (const std::string& text : {std::string("1e999"), std::string("-1e999"), huge, "-" + huge,
                                  std::string("0.5e309"), std::string("inf"), std::string("-Infinity"),
                                  std::string("nan"), std::string("1e99999999999999999999999")}) {
    EXPECT_TRUE(std::isnan(NumberRule(text))) << text;
  }
  const std::string tiny = "0." + std::string(400, '0') + "1";
  for (const std::string& text :
       {std::string("1e-999"), tiny, "-" + tiny, std::string("1e-99999999999999999999")}) {
    EXPECT_EQ(NumberRule(text), 0) << text;
  }
  EXPECT_DOUBLE_EQ(NumberRule("1.7976931348623157e308"), 1.7976931348623157e308);
  EXPECT_DOUBLE_EQ(NumberRule(std::string(308, '9')), 1e308);
}

}  // namespace
}  // namespace vorsta
