// The alarm state of a channel beacon after beacon, with persistence: the state turns yellow only
// after `persistence` values in a row beyond a yellow or red limit, red only after as many beyond a
// red limit, and falls back as soon as the values do. A missing value has the state "missing value"
// and neither breaks nor extends a row: a short frame says nothing about the battery. Both a load
// of records and the archive's streams of (time, value) per channel run this one rule.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "limits/channel_limits.h"

namespace vorsta {

class ChannelWatch {
 public:
  // limits nullptr: the channel has no limit, every state is "no limit", even of a missing value.
  explicit ChannelWatch(const ChannelLimits* limits)
      : bounds_(limits != nullptr ? BoundsOf(*limits) : LimitBounds{}),
        persistence_(limits != nullptr && limits->persistence > 1 ? limits->persistence : 1),
        limited_(limits != nullptr && limits->HasAnyLimit()) {}

  // The state of the next value of the channel.
  LimitState Push(double value) {
    if (!limited_) return LimitState::kNoLimit;
    const LimitState level = ValueLevel(bounds_, value);
    if (level == LimitState::kMissing) return level;
    // Counts stop at the persistence, so a channel out of limits for ever never overflows.
    yellow_run_ =
        level >= LimitState::kYellow ? (yellow_run_ < persistence_ ? yellow_run_ + 1 : yellow_run_) : 0;
    red_run_ = level == LimitState::kRed ? (red_run_ < persistence_ ? red_run_ + 1 : red_run_) : 0;
    if (red_run_ >= persistence_) return LimitState::kRed;
    if (yellow_run_ >= persistence_) return LimitState::kYellow;
    return LimitState::kNominal;
  }

  // As before the first value (a new load or stream).
  void Reset() {
    yellow_run_ = 0;
    red_run_ = 0;
  }

 private:
  LimitBounds bounds_;
  int persistence_;
  bool limited_;
  int yellow_run_ = 0;
  int red_run_ = 0;
};

// The states of all channels of one beacon after another, for the channels a set limits; every
// other channel is "no limit".
class SetWatch {
 public:
  explicit SetWatch(const LimitSet& set);

  // The states of one beacon's values (channel 0..124) into states; the entries of channels without
  // limits are left as they are (the caller fills them with "no limit" once).
  void Push(std::span<const double, kChannelCount> values, std::span<LimitState, kChannelCount> states);
  void Reset();

 private:
  std::vector<std::pair<int, ChannelWatch>> watched_;
};

// One value of a channel of the archive: its time (seconds since 1970, UTC) and value.
struct TimedValue {
  int64_t time = 0;
  double value = 0;
};

// A value of a stream in a yellow or red state.
struct StreamAlarm {
  int64_t time = 0;
  double value = 0;
  LimitState state = LimitState::kYellow;
  LimitKind limit = LimitKind::kRedLow;
  double limit_value = 0;
};

// Pushes the values, in time order, through the watch and appends one alarm for each value in a
// yellow or red state. Call it again with the next values of the same channel: the watch carries a
// row of violations across the calls.
void AppendStreamAlarms(ChannelWatch& watch, const ChannelLimits& limits, std::span<const TimedValue> values,
                        std::vector<StreamAlarm>& alarms);

}  // namespace vorsta
