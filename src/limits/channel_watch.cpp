/*
 * Steps the persistence watches of one limit set over each beacon, and turns a time-ordered stream
 * of one channel's values into alarm records, both through ChannelWatch::Push.
 */
#include "limits/channel_watch.h"

namespace vorsta {

// Only channels with at least one limit get a watch, kept in channel order.
SetWatch::SetWatch(const LimitSet& set) {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    if (const ChannelLimits* limits = set.Limits(channel))
      watched_.emplace_back(channel, ChannelWatch(limits));
  }
}

void SetWatch::Push(std::span<const double, kChannelCount> values,
                    std::span<LimitState, kChannelCount> states) {
  for (auto& [channel, watch] : watched_) {
    const auto at = static_cast<size_t>(channel);
    // Each watch writes only its own channel's entry of the beacon's states.
    states[at] = watch.Push(values[at]);
  }
}

void SetWatch::Reset() {
  for (auto& entry : watched_) entry.second.Reset();
}

void AppendStreamAlarms(ChannelWatch& watch, const ChannelLimits& limits, std::span<const TimedValue> values,
                        std::vector<StreamAlarm>& alarms) {
  for (const TimedValue& sample : values) {
    const LimitState state = watch.Push(sample.value);
    if (state != LimitState::kYellow && state != LimitState::kRed) continue;
    const std::optional<LimitKind> limit = CrossedLimit(limits, sample.value, state);
    // A yellow or red state with no crossed limit yields no alarm.
    if (!limit) continue;
    alarms.push_back({sample.time, sample.value, state, *limit, *limits.Limit(*limit)});
  }
}

}  // namespace vorsta
