// A time-proportional chart axis: the UTC seconds of each record when every record carries its
// reception time, and ticks on round times (5 s, 10 s, 30 s, 1 min, 5 min ...) labelled hh:mm:ss or
// hh:mm, the date added to the first tick and to the first of each new day.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decode/record_store.h"

namespace vorsta {

// A line drawn across a reception gap longer than this would draw values that were never received.
inline constexpr double kLineBreakSeconds = 60;

// The reception time of each valid record, UTC seconds, in the records' order, which may go back in
// time (a KISS log and a server log of the same pass, opened together); none when a record has no time:
// the charts then count records.
std::optional<std::vector<double>> RecordTimes(const RecordStore& store);

// The smallest round step whose labels, label_pixels wide, keep apart on an axis of this many pixels
// showing this many seconds.
int64_t TimeTickStep(double seconds_in_view, double axis_pixels, double label_pixels);

struct TimeTick {
  double at = 0;  // UTC seconds
  std::string label;
};

// Ticks on the multiples of the step (of whole UTC days for a step of a day or more) in [from, to].
std::vector<TimeTick> TimeTicks(double from, double to, int64_t step);

}  // namespace vorsta
