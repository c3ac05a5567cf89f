// The alarm states of every record and channel of a load against one limit set, computed as the
// records arrive (a live session adds a few at a time, a load all at once), with the alarm list and
// the violations per channel drawn from them. A plain value: a worker thread may compute it and hand
// it over.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "decode/record_store.h"
#include "limits/channel_limits.h"
#include "limits/channel_watch.h"

namespace vorsta {

// One record and channel in a yellow or red state.
struct Alarm {
  int record = 0;  // 1-based, as in the load
  int channel = 0;
  std::string time_text;  // the record's time text
  double value = 0;
  LimitState state = LimitState::kYellow;
  LimitKind limit = LimitKind::kRedLow;  // the limit crossed
  double limit_value = 0;
};

// How often one channel was out of limits in a load, and its worst value: the farthest beyond its
// limit among the records of the worst state (the first of them on a tie).
struct ChannelViolations {
  int channel = 0;
  int yellow_records = 0;
  int red_records = 0;
  Alarm worst;
};

// "no channel out of limits", "1 channel out of limits", "N channels out of limits": the status
// line after a load and the summary of vorsta-decode.
std::string ChannelsOutOfLimitsText(int channels);

class LoadLimitStates {
 public:
  // Without limits: every state is "no limit".
  LoadLimitStates() : LoadLimitStates(LimitSet{}) {}
  explicit LoadLimitStates(LimitSet set);

  const LimitSet& Set() const { return set_; }

  // A new load: no record any more.
  void Reset();
  // Computes the states of the records the store gained since the last call; a store that holds
  // fewer records than were computed is a new load and is computed from its first record.
  void Update(const RecordStore& records);

  int RecordCount() const { return record_count_; }
  // "no limit" for a record or channel outside the load.
  LimitState State(int record, int channel) const;
  // The 125 states of one record (all "no limit" outside the load).
  std::span<const LimitState, kChannelCount> RecordStates(int record) const;

  int YellowRecords(int channel) const;
  int RedRecords(int channel) const;
  // Channels in a yellow or red state in at least one record: "N channels out of limits".
  int ChannelsOutOfLimits() const;
  bool AnyRed() const;

  // The records from_record..RecordCount() in a yellow or red state, record by record, channels in
  // catalogue order. records must be the store the states were computed from.
  std::vector<Alarm> Alarms(const RecordStore& records, int from_record = 1) const;
  // One entry per channel out of limits, in catalogue order.
  std::vector<ChannelViolations> Violations(const RecordStore& records) const;

 private:
  Alarm AlarmAt(const RecordStore& records, int record, int channel) const;

  LimitSet set_;
  SetWatch watch_;
  std::vector<size_t> limited_channels_;
  std::vector<LimitState> states_;  // kChannelCount per record
  int record_count_ = 0;
  std::array<int, kChannelCount> yellow_records_{};
  std::array<int, kChannelCount> red_records_{};
};

}  // namespace vorsta
