// Beacons on their way to the archive: owned copies handed from the thread that decodes them (a load,
// a live session) to the archive's thread, grouped in transactions (a log read to its end, a second of
// a live session). At most `capacity` beacons wait, those taken for a transaction not yet committed
// included. When it is full, a load waits for room (its transaction is then split, so that a log of any
// length is kept) and a live session, which must never wait, drops the beacon and counts it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "decode/telemetry_record.h"
#include "ingest/owned_frame.h"

namespace vorsta {

struct BeaconToArchive {
  OwnedFrame frame;
  TelemetryRecord record;
};

class KeepingQueue {
 public:
  enum class WhenFull { kWait, kDrop };

  // ready: called (from the producer's thread, no lock held) whenever a transaction can be taken.
  KeepingQueue(size_t capacity, WhenFull when_full, std::function<void()> ready);

  // ---- The producer's side ----
  // Copies the beacon; false when it was dropped (full) or the queue takes nothing any more.
  bool Push(const ReceivedFrame& frame, const TelemetryRecord& record);
  // The beacons pushed since the last end are one transaction.
  void EndTransaction();
  // No more beacons: what was pushed last is a transaction of its own.
  void Close();
  // The load was cancelled: a producer waiting for room returns at once and the transaction not yet
  // ended is dropped, so that only whole logs are kept; the ended ones still are.
  void Cancel();

  // ---- The archive's side ----
  // The next ended transaction, or the beacons waiting when the queue is full; empty when none is ready.
  std::vector<BeaconToArchive> TakeTransaction();
  // Taken beacons were committed, or given up: room for as many new ones.
  void Release(size_t count);
  // The archive cannot take beacons at all: what waits is dropped and nothing more is taken.
  void Fail();
  // Closed or failed, and nothing left to take.
  bool IsFinished() const;

  // Beacons pushed and not yet released; beacons dropped because the queue was full; beacons pushed.
  size_t Waiting() const;
  int64_t Dropped() const;
  int64_t Received() const;

 private:
  bool ReadyLocked() const;
  size_t OpenCountLocked() const;

  const size_t capacity_;
  const WhenFull when_full_;
  const std::function<void()> ready_;

  mutable std::mutex mutex_;
  std::condition_variable room_;
  std::deque<BeaconToArchive> beacons_;
  std::deque<size_t> ended_;  // sizes of the ended transactions at the front of beacons_
  size_t taken_ = 0;          // taken, not yet released
  int64_t dropped_ = 0;
  int64_t received_ = 0;
  bool closed_ = false;
  bool failed_ = false;
};

}  // namespace vorsta
