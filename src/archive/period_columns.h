// The beacons of one archive hour in time order (then by when they were first kept) and their 125
// channels column by column: the shape in which a back end keeps an hour and a trend reads one channel.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "archive/archive_store.h"

namespace vorsta {

// Beacons are kept in hour-long periods: a pass (ten minutes) lies in one or two of them.
inline constexpr int64_t kPeriodSeconds = 3600;

// The period of a time, rounding down for times before 1970 as well.
constexpr int64_t PeriodOf(int64_t time) {
  return time >= 0 ? time / kPeriodSeconds : -((-time - 1) / kPeriodSeconds) - 1;
}

struct PeriodColumns {
  std::vector<PeriodBeacon> beacons;
  std::array<std::vector<double>, kChannelCount> values;
  bool dirty = false;

  std::optional<size_t> Find(int64_t id) const;
  void Add(const PeriodBeacon& beacon, const std::array<double, kChannelCount>& value);
  // Takes the beacon out and gives its channels.
  std::array<double, kChannelCount> Remove(size_t index);
  // Restores time order after beacons were added out of order.
  void Sort();
  // Hands each beacon in the range to the callback, in order, filled into `beacon`; false when the
  // callback asked to stop.
  bool ForEachBeacon(const TimeRange& range, ArchivedBeacon& beacon,
                     const std::function<bool(const ArchivedBeacon&)>& callback) const;
};

// A further reception of a kept beacon: the first reception that knows the satellite position gives it
// to a beacon that had none (channels 114..116), and an earlier reception time moves the beacon, across
// periods if need be. period gives the columns of a period, nullptr when they cannot be read. The
// beacon as it is now, or nothing when its period's columns lack it or cannot be read.
std::optional<PeriodBeacon> ApplyReception(const PeriodBeacon& known, const Reception& reception,
                                           const std::function<PeriodColumns*(int64_t)>& period);

}  // namespace vorsta
