/*
 * Tests the value formatters behind the window and the exports. FormatTwoDecimals and FormatWhole
 * format numbers, DateText formats satellite-clock seconds, and ChannelValueText picks one of
 * these by channel. ValueTextStyle carries the decimal separator and a DateFormatter pointer that
 * can replace the built-in date layout.
 */
#include "export/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorsta {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ValueText, TwoDecimalsRoundsHalfAwayFromZeroOnTheExactBinaryValue) {
  struct Case {
    double value;
    const char* text;
  };
  // Rounding works on the double actually stored. So 2.675, 1.005 and 0.995 sit just below the
  // half and round down, while 0.125 and 0.375 are exact halves and round away from zero. A
  // negative value that rounds to zero keeps its sign, as -0.002 gives -0.00, but -0.0 gives 0.00.
  const Case cases[] = {
      {1234.5, "1234.50"},
      {0, "0.00"},
      {-0.0, "0.00"},
      {2.675, "2.67"},  // 2.67499999...
      {0.125, "0.13"},
      {-0.125, "-0.13"},
      {0.375, "0.38"},
      {1.005, "1.00"},  // 1.00499999...
      {-0.002, "-0.00"},
      {-3, "-3.00"},
      {0.994, "0.99"},
      {0.995, "0.99"},  // 0.99499999...
      {0.996, "1.00"},
      {1e15, "1000000000000000.00"},
      {-62.52100840336134, "-62.52"},
      {154.06768862209174, "154.07"},
      {2.5e-9, "0.00"},
      {12345678.875, "12345678.88"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTwoDecimals(c.value, '.'), c.text) << c.value;
  EXPECT_EQ(FormatTwoDecimals(1234.5, ','), "1234,50");
  // Beyond the exact hundredths: the full digits, the separator asked for, and infinities by name.
  EXPECT_EQ(FormatTwoDecimals(-12345678901234.57, ','), "-12345678901234,57");
  EXPECT_EQ(FormatTwoDecimals(1e22, ','), "10000000000000000000000,00");
  // The largest double has 309 integer digits, followed by the separator and two decimals.
  EXPECT_EQ(FormatTwoDecimals(std::numeric_limits<double>::max(), '.').size(), 309u + 3u);
  EXPECT_EQ(FormatTwoDecimals(-std::numeric_limits<double>::infinity(), ','), "-inf");
  // NaN is a missing value and gives an empty text.
  EXPECT_EQ(FormatTwoDecimals(kNaN, '.'), "");
}

TEST(ValueText, WholeRoundsHalfToEvenOverTheFull64BitRange) {
  struct Case {
    double value;
    const char* text;
  };
  // A double cannot hold 9007199254740993, so the literal becomes 9007199254740992. 1e19 lies
  // above the signed 64-bit range yet is still written in full.
  const Case cases[] = {{2.5, "2"},
                        {3.5, "4"},
                        {-2.5, "-2"},
                        {-0.4, "0"},
                        {0.5, "0"},
                        {1.5, "2"},
                        {4294967295, "4294967295"},
                        {-2147483649.0, "-2147483649"},
                        {9007199254740993.0, "9007199254740992"},
                        {1e19, "10000000000000000000"}};
  for (const Case& c : cases) EXPECT_EQ(FormatWhole(c.value), c.text) << c.value;
  // NaN gives an empty text here too.
  EXPECT_EQ(FormatWhole(kNaN), "");
}

TEST(ValueText, DatesOfTheSatelliteClock) {
  const ValueTextStyle style;
  EXPECT_EQ(DateText(1424870710, style), "2015-02-25 13:25:10");
  EXPECT_EQ(DateText(0, style), "1970-01-01");  // midnight: no time part
  EXPECT_EQ(DateText(-1, style), "1969-12-31 23:59:59");
  // 2000 is a leap year, so its leap day has a date.
  EXPECT_EQ(DateText(951782400, style), "2000-02-29");
  EXPECT_EQ(DateText(253402300799.0, style), "9999-12-31 23:59:59");
  // One second past the end of year 9999 has no date and gives an empty text.
  EXPECT_EQ(DateText(253402300800.0, style), "");
  EXPECT_EQ(DateText(kNaN, style), "");
}

TEST(ValueText, ChannelTextsFollowTheDisplayClass) {
  ValueTextStyle style;
  // Channel 0 shows the whole seconds, then the date after " sec  -> ".
  EXPECT_EQ(ChannelValueText(0, 1424870710, style), "1424870710 sec  -> 2015-02-25 13:25:10");
  EXPECT_EQ(ChannelValueText(0, 0, style), "0 sec  -> 1970-01-01");
  // 1e300 seconds has no date, so the text ends after the arrow. Its whole part is 301 characters
  // long: a 1 followed by 300 zeros.
  EXPECT_EQ(ChannelValueText(0, 1e300, style),
            ChannelValueText(0, 1e300, style).substr(0, 301) + " sec  -> ");
  // Channels 1 and 114 are whole numbers that round half to even: 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(ChannelValueText(1, 2.5, style), "2");    // Whole
  EXPECT_EQ(ChannelValueText(114, 3.5, style), "4");  // Whole
  style.decimal_separator = ',';
  EXPECT_EQ(ChannelValueText(26, 1234.5, style), "1234,50");
  EXPECT_EQ(ChannelValueText(26, kNaN, style), "");
}

class FixedDate : public DateFormatter {
 public:
  // Writes day.month, which shows that this formatter was the one used.
  std::string Format(const CivilTime& t) const override {
    return std::to_string(t.day) + "." + std::to_string(t.month);
  }
};

TEST(ValueText, TheWindowCanPassItsOwnDateFormatter) {
  const FixedDate formatter;
  ValueTextStyle style;
  // The style holds only a pointer, so the formatter must outlive every call made with this style.
  style.date_formatter = &formatter;
  EXPECT_EQ(DateText(1424870710, style), "25.2");
}

}  // namespace
}  // namespace vorsta
