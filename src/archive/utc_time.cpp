/*
 * Converts between the commands' ISO 8601 UTC text and seconds since 1970-01-01. Parsing checks
 * each character position and digit width, rejects impossible calendar dates, then adds a day
 * count to the time of day. Formatting goes through the civil-time helpers and turns their text
 * into the "T…Z" form.
 */
#include "archive/utc_time.h"

#include "ingest/civil_time.h"

namespace vorsta {

namespace {

// Days since 1970-01-01 of a civil date (Howard Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  // Moving January and February into the previous year makes the year start in March, so the leap
  // day comes last and the day-of-year formula needs no leap case; 2000-03-01 gives era 5, doe 0,
  // 730485 - 719468 = 11017 days.
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yoe = year - era * 400;
  // March maps to 0 and January to 306: (153 * 10 + 2) / 5 = 306.
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int64_t year, int64_t month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// A field of exactly `width` digits at text[pos].
bool Digits(std::string_view text, size_t pos, size_t width, int64_t& value) {
  if (pos + width > text.size()) return false;
  value = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::optional<int64_t> ParseUtcTime(std::string_view text) {
  // Dropping one trailing 'Z' first lets the length checks below treat both forms alike.
  if (text.ends_with('Z')) text.remove_suffix(1);
  int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Digits checks its own bounds, so text[4] is read only after the size of at least 10 is known.
  if (!Digits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, month) ||
      text[7] != '-' || !Digits(text, 8, 2, day)) {
    return std::nullopt;
  }
  if (text.size() > 10) {
    // Sixteen characters is "YYYY-MM-DDThh:mm" and nineteen adds ":ss"; any other longer length is
    // refused.
    const bool minutes_only = text.size() == 16;
    if ((text.size() != 16 && text.size() != 19) || (text[10] != 'T' && text[10] != ' ') ||
        !Digits(text, 11, 2, hour) || text[13] != ':' || !Digits(text, 14, 2, minute)) {
      return std::nullopt;
    }
    if (!minutes_only && (text[16] != ':' || !Digits(text, 17, 2, second))) return std::nullopt;
  }
  // Digits never yields a negative value, so only the upper bounds of the time fields need
  // checking.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59) {
    return std::nullopt;
  }
  // 1970-01-02T00:00:01 gives 1 * 86400 + 1 = 86401.
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

std::string IsoUtcText(int64_t unix_seconds) {
  const auto time = UnixTimeToDate(static_cast<double>(unix_seconds));
  if (!time) return {};
  std::string text = IsoDateTimeText(*time);
  // Position 10 separates date and time; it becomes 'T' and the 'Z' is appended.
  text[10] = 'T';
  text.push_back('Z');
  return text;
}

}  // namespace vorsta
