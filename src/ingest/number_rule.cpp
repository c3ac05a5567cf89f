#include "ingest/number_rule.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace vorsta {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithWord(std::string_view text, std::string_view lower_word) {
  if (text.size() < lower_word.size()) return false;
  for (size_t i = 0; i < lower_word.size(); ++i) {
    if (Lower(text[i]) != lower_word[i]) return false;
  }
  return true;
}

// from_chars leaves the value alone when it is out of range; whether it overflowed or underflowed is
// told by the decimal exponent of its first significant digit. The exponent is read with saturation,
// since its digits may be as many as the field holds.
bool Overflows(std::string_view mantissa, std::string_view exponent) {
  const size_t point = mantissa.find('.');
  const auto integer_digits = static_cast<int64_t>(point == std::string_view::npos ? mantissa.size() : point);
  int64_t digit_index = 0;
  int64_t first_digit_power = 0;
  bool significant_found = false;
  for (const char c : mantissa) {
    if (c == '.') continue;
    if (c != '0') {
      first_digit_power = integer_digits - 1 - digit_index;
      significant_found = true;
      break;
    }
    ++digit_index;
  }
  if (!significant_found) return false;

  constexpr int64_t kLimit = int64_t{1} << 40;
  int64_t power = 0;
  bool negative = false;
  size_t i = 0;
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    negative = exponent[0] == '-';
    ++i;
  }
  for (; i < exponent.size(); ++i) {
    if (power < kLimit) power = power * 10 + (exponent[i] - '0');
  }
  return first_digit_power + (negative ? -power : power) >= 0;
}

}  // namespace

std::optional<double> LeadingNumber(std::string_view text) {
  // Most fields hold no blank: those are read in place, without a copy per line.
  std::string stripped;
  std::string_view s = text;
  if (text.find_first_of(" \t\n") != std::string_view::npos) {
    stripped.reserve(text.size());
    for (const char c : text) {
      if (c != ' ' && c != '\t' && c != '\n') stripped.push_back(c);
    }
    s = stripped;
  }
  size_t pos = 0;
  bool negative = false;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    negative = s[pos] == '-';
    ++pos;
  }
  const std::string_view unsigned_text = s.substr(pos);
  if (StartsWithWord(unsigned_text, "inf") || StartsWithWord(unsigned_text, "nan")) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  const size_t mantissa_start = pos;
  size_t digits = 0;
  while (pos < s.size() && IsDigit(s[pos])) ++pos, ++digits;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    while (pos < s.size() && IsDigit(s[pos])) ++pos, ++digits;
  }
  if (digits == 0) return std::nullopt;
  const size_t mantissa_end = pos;
  size_t end = pos;
  // An exponent counts only when it has digits: "1e" and "1e+" are the number 1.
  if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
    size_t exp = pos + 1;
    if (exp < s.size() && (s[exp] == '+' || s[exp] == '-')) ++exp;
    if (exp < s.size() && IsDigit(s[exp])) {
      while (exp < s.size() && IsDigit(s[exp])) ++exp;
      end = exp;
    }
  }
  double value = 0;
  const auto result = std::from_chars(s.data() + mantissa_start, s.data() + end, value);
  if (result.ec == std::errc::result_out_of_range) {
    const std::string_view exponent =
        end > mantissa_end ? s.substr(mantissa_end + 1, end - mantissa_end - 1) : std::string_view();
    if (Overflows(s.substr(mantissa_start, mantissa_end - mantissa_start), exponent)) {
      return std::numeric_limits<double>::quiet_NaN();
    }
    value = 0;
  } else if (result.ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

double NumberRule(std::string_view text) { return LeadingNumber(text).value_or(0.0); }

}  // namespace vorsta
