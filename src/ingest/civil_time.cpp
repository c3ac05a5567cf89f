#include "ingest/civil_time.h"

#include <cmath>

namespace vorsta {

namespace {

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Days since 1970-01-01 to a civil date (Howard Hinnant's days_from_civil inverse).
CivilTime CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = FloorDiv(days, 146097);
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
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
constexpr double kLastSecond = 253402300799.0;

void AppendTwoDigits(std::string& out, int value) {
  out.push_back(static_cast<char>('0' + value / 10 % 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

double RoundHalfEven(double value) {
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::optional<CivilTime> UnixTimeToDate(double seconds) {
  if (!std::isfinite(seconds)) return std::nullopt;
  const double whole = RoundHalfEven(seconds);
  if (whole < kFirstSecond || whole > kLastSecond) return std::nullopt;
  const auto total = static_cast<int64_t>(whole);
  const int64_t days = FloorDiv(total, 86400);
  const int64_t rest = total - days * 86400;
  CivilTime t = CivilFromDays(days);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::string IsoDateTimeText(const CivilTime& t) {
  std::string out;
  out.reserve(19);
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
