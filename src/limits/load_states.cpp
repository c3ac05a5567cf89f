/*
 * Keeps the limit state of every channel of every record of a load, computed once as records
 * arrive, and answers queries from that table. Update feeds each new record through a SetWatch
 * into a flat table of kChannelCount states per record, and counts yellow and red records per
 * channel. A store with fewer records than already seen starts everything over through Reset.
 * State, RecordStates, Alarms and Violations read the table, and AlarmAt and Violations also take
 * the same RecordStore for values and times. Record numbers are 1-based throughout.
 */
#include "limits/load_states.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorsta {

namespace {

// Returned for a record outside the load; being a constant, it outlives every span made of it.
constexpr std::array<LimitState, kChannelCount> kNoLimitRow = [] {
  std::array<LimitState, kChannelCount> row{};
  row.fill(LimitState::kNoLimit);
  return row;
}();

bool IsAlarm(LimitState state) { return state == LimitState::kYellow || state == LimitState::kRed; }

}  // namespace

// 1 gives "1 channel out of limits" and 3 gives "3 channels out of limits"; zero or less gives the
// no-channel text.
std::string ChannelsOutOfLimitsText(int channels) {
  if (channels <= 0) return "no channel out of limits";
  return std::to_string(channels) + (channels == 1 ? " channel" : " channels") + " out of limits";
}

// SetWatch copies each channel's bounds and persistence, so it keeps no pointer into set_.
LoadLimitStates::LoadLimitStates(LimitSet set) : set_(std::move(set)), watch_(set_) {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    // Only these channels can turn yellow or red, so only they are counted per record.
    if (set_.Limits(channel) != nullptr) limited_channels_.push_back(static_cast<size_t>(channel));
  }
}

void LoadLimitStates::Reset() {
  watch_.Reset();
  states_.clear();
  record_count_ = 0;
  yellow_records_.fill(0);
  red_records_.fill(0);
}

void LoadLimitStates::Update(const RecordStore& records) {
  // Fewer records than already seen is taken as a new load, so every state, run and count starts
  // over.
  if (records.RecordCount() < record_count_) Reset();
  const int count = records.RecordCount();
  if (count == record_count_) return;
  // One allocation for a whole load: the store never holds more than its capacity.
  if (states_.capacity() == 0) states_.reserve(static_cast<size_t>(RecordStore::kCapacity) * kChannelCount);
  // New rows start as "no limit"; SetWatch overwrites only the limited channels, so the others
  // keep it.
  states_.resize(static_cast<size_t>(count) * kChannelCount, LimitState::kNoLimit);
  // Only the records added since the last call are pushed, in order, so each watch's runs continue
  // where they stopped.
  for (int n = record_count_ + 1; n <= count; ++n) {
    const std::span<LimitState, kChannelCount> row(
        states_.data() + static_cast<size_t>(n - 1) * kChannelCount, kChannelCount);
    watch_.Push(records.Record(n).value, row);
    for (const size_t channel : limited_channels_) {
      yellow_records_[channel] += row[channel] == LimitState::kYellow ? 1 : 0;
      red_records_[channel] += row[channel] == LimitState::kRed ? 1 : 0;
    }
  }
  record_count_ = count;
}

LimitState LoadLimitStates::State(int record, int channel) const {
  // An out-of-range record or channel reads as "no limit" instead of failing.
  if (record < 1 || record > record_count_ || !IsChannel(channel)) return LimitState::kNoLimit;
  return states_[static_cast<size_t>(record - 1) * kChannelCount + static_cast<size_t>(channel)];
}

std::span<const LimitState, kChannelCount> LoadLimitStates::RecordStates(int record) const {
  if (record < 1 || record > record_count_) return kNoLimitRow;
  return std::span<const LimitState, kChannelCount>(
      states_.data() + static_cast<size_t>(record - 1) * kChannelCount, kChannelCount);
}

int LoadLimitStates::YellowRecords(int channel) const {
  return IsChannel(channel) ? yellow_records_[static_cast<size_t>(channel)] : 0;
}

int LoadLimitStates::RedRecords(int channel) const {
  return IsChannel(channel) ? red_records_[static_cast<size_t>(channel)] : 0;
}

int LoadLimitStates::ChannelsOutOfLimits() const {
  int channels = 0;
  for (size_t channel = 0; channel < kChannelCount; ++channel) {
    // Counts the channels with at least one yellow or red record.
    if (yellow_records_[channel] + red_records_[channel] > 0) ++channels;
  }
  return channels;
}

bool LoadLimitStates::AnyRed() const {
  for (const int red : red_records_) {
    if (red > 0) return true;
  }
  return false;
}

Alarm LoadLimitStates::AlarmAt(const RecordStore& records, int record, int channel) const {
  // record must be a record of the store; the state comes from the table and the value from the
  // store.
  const TelemetryRecord& values = records.Record(record);
  Alarm alarm;
  alarm.record = record;
  alarm.channel = channel;
  alarm.time_text = values.time_text;
  alarm.value = values.value[static_cast<size_t>(channel)];
  alarm.state = State(record, channel);
  const ChannelLimits* limits = set_.Limits(channel);
  // A channel without limits keeps the alarm's default limit fields, and so does a value that
  // crosses no limit.
  if (limits == nullptr) return alarm;
  if (const std::optional<LimitKind> limit = CrossedLimit(*limits, alarm.value, alarm.state)) {
    alarm.limit = *limit;
    alarm.limit_value = *limits->Limit(*limit);
  }
  return alarm;
}

std::vector<Alarm> LoadLimitStates::Alarms(const RecordStore& records, int from_record) const {
  std::vector<Alarm> alarms;
  // From the first record the counts give the exact number of alarms, so the vector is sized once.
  if (from_record <= 1) {
    size_t total = 0;
    for (size_t channel = 0; channel < kChannelCount; ++channel) {
      total += static_cast<size_t>(yellow_records_[channel] + red_records_[channel]);
    }
    alarms.reserve(total);
  }
  // Alarms come record by record, with channels in order within each record.
  for (int n = std::max(from_record, 1); n <= record_count_; ++n) {
    const std::span<const LimitState, kChannelCount> row = RecordStates(n);
    for (int channel = 0; channel < kChannelCount; ++channel) {
      if (IsAlarm(row[static_cast<size_t>(channel)])) alarms.push_back(AlarmAt(records, n, channel));
    }
  }
  return alarms;
}

std::vector<ChannelViolations> LoadLimitStates::Violations(const RecordStore& records) const {
  std::vector<ChannelViolations> violations;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const auto at = static_cast<size_t>(channel);
    if (yellow_records_[at] + red_records_[at] == 0) continue;
    ChannelViolations entry;
    entry.channel = channel;
    entry.yellow_records = yellow_records_[at];
    entry.red_records = red_records_[at];
    // Only records in the channel's worst colour compete: red ones when there are any, else yellow
    // ones.
    const LimitState worst_state = entry.red_records > 0 ? LimitState::kRed : LimitState::kYellow;
    // Starts below any distance, so the first such record is always taken; a later one replaces it
    // only when strictly farther, so ties keep the earliest.
    double worst_distance = -1;
    for (int n = 1; n <= record_count_; ++n) {
      if (State(n, channel) != worst_state) continue;
      Alarm alarm = AlarmAt(records, n, channel);
      // For example, with red_low 6.4, red values 6.3 and 6.0 give distances 0.1 and 0.4, so the
      // record with 6.0 is kept.
      const double distance = std::fabs(alarm.value - alarm.limit_value);
      if (distance > worst_distance) {
        worst_distance = distance;
        entry.worst = std::move(alarm);
      }
    }
    violations.push_back(std::move(entry));
  }
  return violations;
}

}  // namespace vorsta
