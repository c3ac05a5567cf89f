#include "ingest/number_rule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorsta {
namespace {

TEST(NumberRule, LongestLeadingDecimalNumber) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"123.5", 123.5}, {"-85.50", -85.5}, {"+7", 7},      {" 1 2 3", 123}, {"\t-4\n2", -42},
      {"12abc", 12},    {"abc", 0},        {"", 0},        {"-", 0},        {".5", 0.5},
      {"5.", 5},        {"1e3", 1000},     {"1E-2", 0.01}, {"2e", 2},       {"2e+", 2},
      {"3.25;9", 3.25}, {"1,5", 1},        {"--1", 0},     {"-.25", -0.25}, {"0x10", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(NumberRule(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberRule, ExtremeExponentsSaturate) {
  EXPECT_TRUE(std::isinf(NumberRule("1e999")));
  EXPECT_EQ(NumberRule("1e-999"), 0);
}

}  // namespace
}  // namespace vorsta
