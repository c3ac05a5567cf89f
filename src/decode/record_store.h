// The records decoded since the last load: 1..RecordCount(), at most 10000. The store grows as
// records arrive; a beacon beyond the capacity is dropped and counted, never written.
#pragma once

#include <cstdint>
#include <vector>

#include "decode/telemetry_record.h"

namespace vorsta {

class RecordStore {
 public:
  static constexpr int kCapacity = 10000;

  int RecordCount() const { return static_cast<int>(records_.size()); }
  // Beacons that arrived while the store was full, since the last Reset().
  int64_t DroppedCount() const { return dropped_count_; }
  bool IsFull() const { return RecordCount() >= kCapacity; }

  // A new load: no record any more (the memory is kept for the next load).
  void Reset() {
    records_.clear();
    dropped_count_ = 0;
  }

  // The next record, now counted as valid; nullptr (and one more dropped) when the store is full.
  // The pointer is valid until the next Append() or Reset().
  TelemetryRecord* Append() {
    if (IsFull()) {
      ++dropped_count_;
      return nullptr;
    }
    return &records_.emplace_back();
  }

  // Record n, 1 <= n <= RecordCount(); any other n gives a record of missing values.
  const TelemetryRecord& Record(int n) const {
    return n >= 1 && n <= RecordCount() ? records_[static_cast<size_t>(n - 1)] : kNoRecord;
  }

 private:
  static inline const TelemetryRecord kNoRecord = [] {
    TelemetryRecord record;
    record.value.fill(MissingValue());
    return record;
  }();

  std::vector<TelemetryRecord> records_;
  int64_t dropped_count_ = 0;
};

}  // namespace vorsta
