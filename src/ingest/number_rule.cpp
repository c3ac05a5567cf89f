#include "ingest/number_rule.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vorsta {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double NumberRule(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
  }
  size_t pos = 0;
  bool negative = false;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    negative = s[pos] == '-';
    ++pos;
  }
  const size_t mantissa_start = pos;
  size_t digits = 0;
  while (pos < s.size() && IsDigit(s[pos])) ++pos, ++digits;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    while (pos < s.size() && IsDigit(s[pos])) ++pos, ++digits;
  }
  if (digits == 0) return 0;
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
    // from_chars leaves the value untouched on overflow; a huge exponent is infinity, a tiny one 0.
    const auto e = s.find_first_of("eE", mantissa_start);
    value = (e != std::string::npos && e < end && s[e + 1] == '-') ? 0.0 : HUGE_VAL;
  } else if (result.ec != std::errc()) {
    return 0;
  }
  return negative ? -value : value;
}

}  // namespace vorsta
