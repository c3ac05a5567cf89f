// The records decoded since the last load: slots 1..10000, allocated once, RecordCount() of them
// valid. A beacon beyond the capacity is dropped and counted, never written.
#pragma once

#include <vector>

#include "decode/telemetry_record.h"

namespace vorsta {

class RecordStore {
 public:
  static constexpr int kCapacity = 10000;

  RecordStore() : slots_(kCapacity) {}

  int RecordCount() const { return record_count_; }
  // Beacons that arrived while the store was full, since the last Reset().
  int DroppedCount() const { return dropped_count_; }
  bool IsFull() const { return record_count_ >= kCapacity; }

  // A new load: no record is valid any more (the slots keep their bytes until overwritten).
  void Reset() {
    record_count_ = 0;
    dropped_count_ = 0;
  }

  // The next slot, now counted as valid; nullptr (and one more dropped) when the store is full.
  TelemetryRecord* Append() {
    if (IsFull()) {
      ++dropped_count_;
      return nullptr;
    }
    ++record_count_;
    return &slots_[static_cast<size_t>(record_count_ - 1)];
  }

  // Record n, 1 <= n <= kCapacity (callers keep n within 1..RecordCount()).
  const TelemetryRecord& Record(int n) const { return slots_[static_cast<size_t>(Clamp(n) - 1)]; }

 private:
  static int Clamp(int n) { return n < 1 ? 1 : (n > kCapacity ? kCapacity : n); }

  std::vector<TelemetryRecord> slots_;
  int record_count_ = 0;
  int dropped_count_ = 0;
};

}  // namespace vorsta
