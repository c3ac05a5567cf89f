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

void AppendTwoDigits(std::string& out, int value) {
  out.push_back(static_cast<char>('0' + value / 10 % 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

std::string DateFormatter::Format(const CivilTime& t) const {
  std::string text = IsoDateTimeText(t);
  // The general date text leaves the time out at exactly midnight.
  if (t.hour == 0 && t.minute == 0 && t.second == 0) text.resize(10);
  return text;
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
