// The decimal separator of the command-line programs: the user's (LC_NUMERIC), read once by main() (the
// core takes it as a parameter and never reads the locale; the process locale is set back to "C"), or
// the one --decimal C gives.
#pragma once

#include <clocale>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace vorsta {

inline char LocaleDecimalSeparator() {
  char separator = '.';
  if (std::setlocale(LC_NUMERIC, "") != nullptr) {
    const char* point = std::localeconv()->decimal_point;
    // A separator of more than one byte (UTF-8 locales of some languages) cannot be written as one.
    if (point != nullptr && std::strlen(point) == 1) separator = point[0];
  }
  std::setlocale(LC_NUMERIC, "C");
  return separator;
}

// --decimal C: one character that cannot be mistaken for a digit, a sign, an exponent or the field
// separator of the files.
inline std::optional<char> ParseDecimalSeparator(std::string_view text) {
  if (text.size() != 1) return std::nullopt;
  const char c = text[0];
  const bool punctuation =
      (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
  if (!punctuation || c == ';' || c == '+' || c == '-') return std::nullopt;
  return c;
}

inline std::string DecimalSeparatorError(std::string_view text) {
  return "--decimal: '" + std::string(text) + "' is not one punctuation character other than ; + -";
}

}  // namespace vorsta
