// How a text field of an info frame or a continuum file is read as a number: blanks, tabs and line
// feeds removed, then the longest leading decimal number (sign, digits, a full stop as decimal point
// whatever the locale, exponent). No such number gives 0 (none from LeadingNumber); a number too large
// for a double, or the "inf" / "nan" a program prints for a broken value, is missing: NaN, never infinity.
#pragma once

#include <optional>
#include <string_view>

namespace vorsta {

std::optional<double> LeadingNumber(std::string_view text);

double NumberRule(std::string_view text);

}  // namespace vorsta
