// The texts of channel values, shared by the window, the report and the CSV files, so that screen
// and files never disagree. Locale-free: the decimal separator is a parameter. A missing value
// (NaN) gives the empty text.
#pragma once

#include <string>

#include "decode/channel_catalogue.h"
#include "ingest/civil_time.h"
#include "ingest/number_text.h"

namespace vorsta {

// Turns a date into text. The default gives "YYYY-MM-DD hh:mm:ss", the time left out at exactly
// midnight; the window passes one that follows the user's regional settings.
class DateFormatter {
 public:
  virtual ~DateFormatter() = default;
  virtual std::string Format(const CivilTime& time) const;
};

struct ValueTextStyle {
  char decimal_separator = '.';
  const DateFormatter* date_formatter = nullptr;  // nullptr: the default formatter
};

// Pattern "0.00": rounded half away from zero on the exact binary value; a negative value keeps
// its sign even when it rounds to zero (-0.002 gives -0.00); negative zero gives 0.00.
std::string FormatTwoDecimals(double value, char decimal_separator);
// The same text appended to out, with no allocation of its own: the CSV files write millions.
void AppendTwoDecimals(std::string& out, double value, char decimal_separator);

// Nearest whole number, half to even, any magnitude ("2" for 2.5, "4" for 3.5).
std::string FormatWhole(double value);

// The date text of a satellite clock value; empty when no date can be formed.
std::string DateText(double seconds, const ValueTextStyle& style);

// The text of a channel value by its display class: what the window's value box shows.
std::string ChannelValueText(int channel, double value, const ValueTextStyle& style);

}  // namespace vorsta
