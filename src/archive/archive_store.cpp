#include "archive/archive_store.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

namespace vorsta {

namespace {

// The satellite clock counts unsigned 32-bit seconds; anything else is not a clock reading.
constexpr double kLastClockSecond = 4294967295.0;

std::optional<int64_t> ClockOf(const std::array<double, kChannelCount>& value) {
  const double clock = value[0];
  if (std::isfinite(clock) && clock >= 0 && clock <= kLastClockSecond)
    return static_cast<int64_t>(std::floor(clock));
  return std::nullopt;
}

}  // namespace

PeriodBeacon PlaceBeacon(const Reception& reception, const std::array<double, kChannelCount>& value,
                         bool clock_trusted) {
  if (reception.unix_time) return {0, *reception.unix_time, TimeSource::kReception};
  if (const auto clock = ClockOf(value); clock && clock_trusted)
    return {0, *clock, TimeSource::kSatelliteClock};
  return {0, 0, TimeSource::kNone};
}

void TrustSatelliteClocks(std::span<BeaconToKeep> beacons, int64_t now) {
  std::map<std::string_view, std::vector<int64_t>> clocks;  // by source
  for (const BeaconToKeep& beacon : beacons) {
    if (const auto clock = ClockOf(beacon.value)) clocks[beacon.reception.source].push_back(*clock);
  }
  std::map<std::string_view, int64_t> medians;
  for (auto& [source, of_source] : clocks) {
    const auto middle = of_source.begin() + static_cast<std::ptrdiff_t>(of_source.size() / 2);
    std::nth_element(of_source.begin(), middle, of_source.end());
    medians[source] = *middle;
  }
  for (BeaconToKeep& beacon : beacons) {
    if (beacon.reception.unix_time) continue;
    const auto clock = ClockOf(beacon.value);
    const auto median = medians.find(beacon.reception.source);
    beacon.clock_trusted = clock && median != medians.end() && *clock <= now &&
                           *clock >= median->second - kClockTrustSeconds &&
                           *clock <= median->second + kClockTrustSeconds;
  }
}

}  // namespace vorsta
