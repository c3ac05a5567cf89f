#include "export/value_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace vorsta {

namespace {

// Longest fixed text of a double with two decimals: 309 digits, sign, point and decimals.
constexpr size_t kFixedTextSize = 320;

std::string ToChars(double value, std::chars_format format, int precision) {
  char buffer[kFixedTextSize];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  return std::string(buffer, result.ptr);
}

// Below this magnitude every hundredth n and n + 0.5 is an exact double, so the rounding below is exact.
constexpr double kExactHundredthsLimit = 1e13;

// magnitude in hundredths as "units<separator>hh".
void AppendHundredths(std::string& out, uint64_t magnitude, char decimal_separator) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, magnitude / 100);
  out.append(digits, result.ptr);
  out.push_back(decimal_separator);
  AppendTwoDigits(out, static_cast<int>(magnitude % 100));
}

}  // namespace

std::string DateFormatter::Format(const CivilTime& t) const {
  std::string text = IsoDateTimeText(t);
  // The general date text leaves the time out at exactly midnight.
  if (t.hour == 0 && t.minute == 0 && t.second == 0) text.resize(10);
  return text;
}

void AppendTwoDecimals(std::string& out, double value, char decimal_separator) {
  if (std::isnan(value)) return;
  // A negative value keeps its sign even when it rounds to zero; negative zero shows as 0.00.
  if (value < 0) out.push_back('-');
  const double magnitude = std::fabs(value);
  if (magnitude < kExactHundredthsLimit) {
    // The nearest hundredth of the exact binary value, a tie away from zero: fma gives the sign of
    // magnitude * 100 - (n +- 0.5) exactly, as the product is not rounded before the subtraction.
    double n = std::floor(magnitude * 100 + 0.5);
    if (std::fma(magnitude, 100, -(n - 0.5)) < 0) n -= 1;
    if (std::fma(magnitude, 100, -(n + 0.5)) >= 0) n += 1;
    AppendHundredths(out, static_cast<uint64_t>(n), decimal_separator);
    return;
  }
  // Exact ties between two hundredths are multiples of 1/8 (x.125, x.375, ...): those are rounded
  // away from zero in integers; any other value has no tie, and to_chars rounds it exactly.
  const double eighths = magnitude * 8;
  if (magnitude < 4503599627370496.0 && std::floor(eighths) == eighths) {
    const auto thousandths = static_cast<uint64_t>(eighths) * 125;
    AppendHundredths(out, (thousandths + 5) / 10, decimal_separator);
    return;
  }
  // Up to 309 digits near the largest double: the separator goes in before one append of them all.
  char buffer[kFixedTextSize];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 2);
  std::replace(buffer, result.ptr, '.', decimal_separator);
  out.append(buffer, result.ptr);
}

std::string FormatTwoDecimals(double value, char decimal_separator) {
  std::string text;
  AppendTwoDecimals(text, value, decimal_separator);
  return text;
}

std::string FormatWhole(double value) {
  if (std::isnan(value)) return {};
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  double rounded = RoundHalfEven(value);
  if (rounded == 0) rounded = 0;
  return ToChars(rounded, std::chars_format::fixed, 0);
}

std::string DateText(double seconds, const ValueTextStyle& style) {
  const auto date = UnixTimeToDate(seconds);
  if (!date) return {};
  static const DateFormatter kDefaultFormatter;
  const DateFormatter& formatter =
      style.date_formatter != nullptr ? *style.date_formatter : kDefaultFormatter;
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
