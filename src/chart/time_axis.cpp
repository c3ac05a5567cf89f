/*
 * Builds a time-proportional axis. It gathers each record's reception seconds, picks the smallest
 * step from a fixed ascending ladder whose labels fit the axis, and places ticks on multiples of
 * that step. Each tick is labelled with its time of day, and the date is added whenever the day
 * changes.
 */
#include "chart/time_axis.h"

#include <array>
#include <cmath>
#include <string_view>

#include "ingest/civil_time.h"

namespace vorsta {

namespace {

constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;
// The steps must stay ascending: TimeTickStep returns the first one that fits.
constexpr std::array<int64_t, 22> kSteps = {
    1,        2,           5,           10,           15,           30,
    kMinute,  2 * kMinute, 5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute,
    kHour,    2 * kHour,   3 * kHour,   6 * kHour,    12 * kHour,   kDay,
    2 * kDay, 7 * kDay,    30 * kDay,   365 * kDay};
// Room between two labels, in pixels.
constexpr double kLabelGapPixels = 12;
constexpr size_t kDateLength = 10;         // "YYYY-MM-DD"
constexpr size_t kTimeOfDayStart = 11;     // "hh:nn:ss" after "YYYY-MM-DD "
constexpr size_t kHoursMinutesLength = 5;  // "hh:nn"
constexpr size_t kTimeOfDayLength = 8;

// Rounds toward negative infinity; FloorDiv(-7, 2) is -3 - 1 = -4.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

std::optional<std::vector<double>> RecordTimes(const RecordStore& store) {
  std::vector<double> times;
  times.reserve(static_cast<size_t>(store.RecordCount()));
  for (int n = 1; n <= store.RecordCount(); ++n) {
    const std::optional<int64_t> seconds = store.Record(n).unix_time;
    // One record without a time drops every time, so the chart never mixes timed and counted rows.
    if (!seconds) return std::nullopt;
    times.push_back(static_cast<double>(*seconds));
  }
  // An empty store also gives none.
  if (times.empty()) return std::nullopt;
  return times;
}

int64_t TimeTickStep(double seconds_in_view, double axis_pixels, double label_pixels) {
  // The negated tests also catch NaN; any unusable span or width falls back to the largest step.
  if (!(seconds_in_view > 0) || !(axis_pixels > 0)) return kSteps.back();
  const double needed = label_pixels + kLabelGapPixels;
  for (const int64_t step : kSteps) {
    // 600 s on 600 px with 50 px labels needs 62 px: 60 s gives only 60 px, so 120 s is chosen.
    if (static_cast<double>(step) * axis_pixels / seconds_in_view >= needed) return step;
  }
  return kSteps.back();
}

std::vector<TimeTick> TimeTicks(double from, double to, int64_t step) {
  std::vector<TimeTick> ticks;
  // A NaN bound fails to >= from, so it yields no ticks.
  if (step <= 0 || !(to >= from) || !std::isfinite(from) || !std::isfinite(to)) return ticks;
  const auto first = static_cast<int64_t>(std::ceil(from));
  const auto last = static_cast<int64_t>(std::floor(to));
  // A view of more ticks than any axis has room for asks for nothing sensible.
  if ((last - first) / step > 10000) return ticks;
  std::string previous_date;
  // This is the first multiple of step at or after first: first 125, step 60 gives FloorDiv(184,
  // 60) = 3, so 180. Day multiples fall on UTC midnight.
  for (int64_t at = FloorDiv(first + step - 1, step) * step; at <= last; at += step) {
    const std::string text = UtcFrameTimeText(at);
    if (text.size() < kTimeOfDayStart + kTimeOfDayLength) continue;
    const std::string date = text.substr(0, kDateLength);
    TimeTick tick;
    tick.at = static_cast<double>(at);
    if (step >= kDay) {
      tick.label = date;
    } else {
      // Steps under a minute show seconds; longer steps show hh:nn.
      tick.label = text.substr(kTimeOfDayStart, step < kMinute ? kTimeOfDayLength : kHoursMinutesLength);
      // previous_date starts empty, so the first tick always carries its date.
      if (date != previous_date) tick.label += "\n" + date;
    }
    previous_date = date;
    ticks.push_back(std::move(tick));
  }
  return ticks;
}

}  // namespace vorsta
