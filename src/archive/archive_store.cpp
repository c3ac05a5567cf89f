#include "archive/archive_store.h"

#include <cmath>

namespace vorsta {

namespace {

// The satellite clock counts unsigned 32-bit seconds; anything else is not a clock reading.
constexpr double kLastClockSecond = 4294967295.0;

}  // namespace

PeriodBeacon PlaceBeacon(const Reception& reception, const std::array<double, kChannelCount>& value) {
  if (reception.unix_time) return {0, *reception.unix_time, TimeSource::kReception};
  const double clock = value[0];
  if (std::isfinite(clock) && clock >= 0 && clock <= kLastClockSecond) {
    return {0, static_cast<int64_t>(std::floor(clock)), TimeSource::kSatelliteClock};
  }
  return {0, 0, TimeSource::kNone};
}

}  // namespace vorsta
