#include "export/value_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace vorsta {

namespace {

std::string ToChars(double value, std::chars_format format, int precision) {
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
  return std::string(buffer.data(), result.ptr);
}

void ReplacePoint(std::string& text, char decimal_separator) {
  for (char& c : text) {
    if (c == '.') c = decimal_separator;
  }
}

// Half to even, independent of the floating-point environment.
double RoundHalfEven(double value) {
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Days since 1970-01-01 to a civil date (Howard Hinnant's algorithm).
CivilTime CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = FloorDiv(days, 146097);
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  CivilTime t;
  t.year = static_cast<int>(y);
  t.month = static_cast<int>(m);
  t.day = static_cast<int>(d);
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

std::string DateFormatter::Format(const CivilTime& t) const {
  std::string out;
  out.reserve(19);
  AppendTwoDigits(out, t.year / 100);
  AppendTwoDigits(out, t.year % 100);
  out.push_back('-');
  AppendTwoDigits(out, t.month);
  out.push_back('-');
  AppendTwoDigits(out, t.day);
  if (t.hour == 0 && t.minute == 0 && t.second == 0) return out;
  out.push_back(' ');
  AppendTwoDigits(out, t.hour);
  out.push_back(':');
  AppendTwoDigits(out, t.minute);
  out.push_back(':');
  AppendTwoDigits(out, t.second);
  return out;
}

std::string FormatTwoDecimals(double value, char decimal_separator) {
  if (std::isnan(value)) return {};
  if (value == 0) value = 0;  // negative zero shows as 0.00
  std::string text;
  // Exact ties between two hundredths are multiples of 1/8 (x.125, x.375, ...): round those half
  // away from zero in integers; every other value has no tie, and to_chars rounds it exactly.
  const double eighths = value * 8;
  if (std::fabs(value) < 4503599627370496.0 && std::floor(eighths) == eighths) {
    const auto thousandths = static_cast<int64_t>(eighths) * 125;
    const int64_t hundredths = (thousandths + (thousandths < 0 ? -5 : 5)) / 10;
    const int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    if (value < 0) text.push_back('-');
    text += std::to_string(magnitude / 100);
    text.push_back(decimal_separator);
    AppendTwoDigits(text, static_cast<int>(magnitude % 100));
    return text;
  }
  text = ToChars(value, std::chars_format::fixed, 2);
  ReplacePoint(text, decimal_separator);
  return text;
}

std::string FormatWhole(double value) {
  if (std::isnan(value)) return {};
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  double rounded = RoundHalfEven(value);
  if (rounded == 0) rounded = 0;
  return ToChars(rounded, std::chars_format::fixed, 0);
}

std::string FormatGeneralNumber(double value, char decimal_separator) {
  if (std::isnan(value)) return {};
  if (value == 0) value = 0;
  std::string text = ToChars(value, std::chars_format::general, 15);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  ReplacePoint(text, decimal_separator);
  return text;
}

std::string DateText(double seconds, const ValueTextStyle& style) {
  const auto date = UnixTimeToDate(seconds);
  if (!date) return {};
  static const DateFormatter kDefaultFormatter;
  const DateFormatter& formatter = style.date_formatter != nullptr ? *style.date_formatter : kDefaultFormatter;
  return formatter.Format(*date);
}

std::string ChannelValueText(int channel, double value, const ValueTextStyle& style) {
  if (!IsChannel(channel) || std::isnan(value)) return {};
  switch (kChannelCatalogue[static_cast<size_t>(channel)].display) {
    case DisplayClass::kTime:
      return FormatWhole(value) + " sec  -> " + DateText(value, style);
    case DisplayClass::kWhole:
      return FormatWhole(value);
    case DisplayClass::kTwoDecimals:
      return FormatTwoDecimals(value, style.decimal_separator);
  }
  return {};
}

}  // namespace vorsta
