// The general text of a number, as the files of this program write it: at most 15 significant
// digits (C's %.15G), no grouping, the decimal separator a parameter, never the process locale.
#pragma once

#include <string>

namespace vorsta {

// NaN gives the empty text; negative zero gives "0".
std::string FormatGeneralNumber(double value, char decimal_separator);

}  // namespace vorsta
