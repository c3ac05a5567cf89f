/*
 * Formats a double as %.15G would, through locale-free to_chars, then swaps in an upper-case
 * exponent letter and the caller's decimal separator.
 */
#include "ingest/number_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vorsta {

std::string FormatGeneralNumber(double value, char decimal_separator) {
  if (std::isnan(value)) return {};
  // Assigning plain 0 when the value equals zero turns -0.0 into +0.0, so to_chars prints no minus
  // sign.
  if (value == 0) value = 0;
  std::array<char, 64> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15);
  std::string text(buffer.data(), result.ptr);
  for (char& c : text) {
    if (c == 'e') c = 'E';
    if (c == '.') c = decimal_separator;
  }
  return text;
}

}  // namespace vorsta
