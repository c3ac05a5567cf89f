// How a text field of an info frame or a continuum file is read as a number: blanks, tabs and line
// feeds removed, then the longest leading decimal number (sign, digits, a full stop as decimal point
// whatever the locale, exponent); no such number gives 0.
#pragma once

#include <string_view>

namespace vorsta {

double NumberRule(std::string_view text);

}  // namespace vorsta
