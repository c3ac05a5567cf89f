/*
 * Converts between Unix seconds and proleptic Gregorian dates through a count of days, using
 * integer arithmetic only. The conversion counts years from March, so the leap day is the last day
 * of its year. Rounds to whole seconds half to even, limits dates to the years 1..9999, and writes
 * or parses the fixed "YYYY-MM-DD hh:mm:ss" shape with two-digit pieces.
 */
#include "ingest/civil_time.h"

#include <cmath>

namespace vorsta {

namespace {

// Rounds toward minus infinity where C++ division truncates: FloorDiv(-1, 86400) is 0 - 1 = -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Days since 1970-01-01 to a civil date (Howard Hinnant's days_from_civil inverse).
CivilTime CivilFromDays(int64_t days) {
  // Counts days from 0000-03-01. Worked for days 0: 719468 gives era 4 and doe 135080, then yoe
  // 369, doy 306, mp 10, m 1, so 1970-01-01.
  days += 719468;
  const int64_t era = FloorDiv(days, 146097);
  const int64_t doe = days - era * 146097;
  // Removes the leap days within the 400-year era, so yoe is in 0..399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp counts months from March (0..11). January and February belong to the next civil year, hence
  // the +1 below.
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  CivilTime t;
  t.year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  t.month = static_cast<int>(m);
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  return t;
}

// 0001-01-01 00:00:00 and 9999-12-31 23:59:59 as seconds since 1970.
constexpr double kFirstSecond = -62135596800.0;
// Bounds for UnixTimeToDate, applied after rounding.
constexpr double kLastSecond = 253402300799.0;

// Days since 1970-01-01 of a civil date (Howard Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  // January and February count as the end of the year before, matching CivilFromDays.
  year -= month <= 2 ? 1 : 0;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yoe = year - era * 400;
  const int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int64_t year, int64_t month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month must be 1..12; ParseUtcDateTime checks that before calling.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The decimal number of text[first..first+count), or none when a character is no digit.
std::optional<int64_t> Digits(std::string_view text, size_t first, size_t count) {
  int64_t value = 0;
  // ParseUtcDateTime's length check keeps every index inside text.
  for (size_t i = first; i < first + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

void AppendTwoDigits(std::string& out, int value) {
  // Keeps only the last two digits, so a four-digit year takes two calls.
  out.push_back(static_cast<char>('0' + value / 10 % 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

CivilTime CivilTimeOfSeconds(int64_t seconds) {
  // Negative seconds go back a day: -1 gives day -1 and of_day 86399, so 1969-12-31 23:59:59.
  const int64_t days = FloorDiv(seconds, 86400);
  const int64_t of_day = seconds - days * 86400;
  CivilTime t = CivilFromDays(days);
  t.hour = static_cast<int>(of_day / 3600);
  t.minute = static_cast<int>(of_day / 60 % 60);
  t.second = static_cast<int>(of_day % 60);
  return t;
}

std::optional<int64_t> ParseUtcDateTime(std::string_view text) {
  static constexpr std::string_view kShape = "0000-00-00 00:00:00";
  if (text.size() != kShape.size()) return std::nullopt;
  for (size_t i = 0; i < kShape.size(); ++i) {
    // '0' places in the shape take any character, which Digits checks later; every other place
    // must match exactly.
    if (kShape[i] != '0' && text[i] != kShape[i]) return std::nullopt;
  }
  const auto year = Digits(text, 0, 4);
  const auto month = Digits(text, 5, 2);
  const auto day = Digits(text, 8, 2);
  const auto hour = Digits(text, 11, 2);
  const auto minute = Digits(text, 14, 2);
  const auto second = Digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month)) {
    return std::nullopt;
  }
  // A second of 60 passes, and the sum carries it into the next minute's first second.
  if (*hour > 23 || *minute > 59 || *second > 60) return std::nullopt;
  return DaysFromCivil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second;
}

double RoundHalfEven(double value) {
  const double floor = std::floor(value);
  // 2.5 gives 2; -2.5 has floor -3 and fmod -1, so it gives -2.
  const double diff = value - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::optional<CivilTime> UnixTimeToDate(double seconds) {
  if (!std::isfinite(seconds)) return std::nullopt;
  const double whole = RoundHalfEven(seconds);
  // The range is tested after rounding: 253402300799.4 is accepted, and .5 rounds to the even
  // 253402300800, which is refused.
  if (whole < kFirstSecond || whole > kLastSecond) return std::nullopt;
  return CivilTimeOfSeconds(static_cast<int64_t>(whole));
}

std::string IsoDateTimeText(const CivilTime& t) {
  std::string out;
  out.reserve(19);
  // Years are 1..9999 here, so the two halves always make four digits.
  AppendTwoDigits(out, t.year / 100);
  AppendTwoDigits(out, t.year % 100);
  out.push_back('-');
  AppendTwoDigits(out, t.month);
  out.push_back('-');
  AppendTwoDigits(out, t.day);
  out.push_back(' ');
  AppendTwoDigits(out, t.hour);
  out.push_back(':');
  AppendTwoDigits(out, t.minute);
  out.push_back(':');
  AppendTwoDigits(out, t.second);
  return out;
}

std::string UtcFrameTimeText(int64_t unix_seconds) {
  const auto time = UnixTimeToDate(static_cast<double>(unix_seconds));
  if (!time) return {};
  return IsoDateTimeText(*time) + " UTC";
}

}  // namespace vorsta
