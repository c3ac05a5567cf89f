// The records decoded since the last load: 1..RecordCount(), at most 10000. The store grows as
// records arrive, in blocks that never move, so a short load touches little memory and a long one
// copies nothing; a beacon beyond the capacity is dropped and counted, never written.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "decode/telemetry_record.h"

namespace vorsta {

class RecordStore {
 public:
  static constexpr int kCapacity = 10000;

  int RecordCount() const { return record_count_; }
  // Beacons that arrived while the store was full, since the last Reset().
  int64_t DroppedCount() const { return dropped_count_; }
  bool IsFull() const { return RecordCount() >= kCapacity; }

  // A new load: no record any more (the memory is kept for the next load).
  void Reset() {
    record_count_ = 0;
    dropped_count_ = 0;
  }

  // The next record, now counted as valid; nullptr (and one more dropped) when the store is full.
  // An empty record (no time, every value 0), valid as long as the store.
  TelemetryRecord* Append() {
    if (IsFull()) {
      ++dropped_count_;
      return nullptr;
    }
    const auto at = static_cast<size_t>(record_count_);
    if (at / kBlockSize == blocks_.size()) blocks_.push_back(std::make_unique<Block>());
    ++record_count_;
    // A slot of an earlier load starts empty, never with that load's values or time.
    TelemetryRecord& record = Slot(at);
    record = TelemetryRecord{};
    return &record;
  }

  // Record n, 1 <= n <= RecordCount(); any other n gives a record of missing values.
  const TelemetryRecord& Record(int n) const {
    return n >= 1 && n <= RecordCount() ? Slot(static_cast<size_t>(n - 1)) : kNoRecord;
  }

 private:
  static inline const TelemetryRecord kNoRecord = [] {
    TelemetryRecord record;
    record.value.fill(MissingValue());
    return record;
  }();

  static constexpr size_t kBlockSize = 256;
  using Block = std::array<TelemetryRecord, kBlockSize>;

  TelemetryRecord& Slot(size_t at) const { return (*blocks_[at / kBlockSize])[at % kBlockSize]; }

  // Blocks are kept across loads.
  std::vector<std::unique_ptr<Block>> blocks_;
  int record_count_ = 0;
  int64_t dropped_count_ = 0;
};

}  // namespace vorsta
