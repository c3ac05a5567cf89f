// The archive as a frame sink: every VORSTA beacon handed to it is decoded and collected with its
// reception (time, satellite position, source, the station's name); Flush keeps what was collected in
// one transaction (a second of a live session). A file of any size is kept in one transaction batch
// by batch: BeginFile, the file's frames, EndFile, then the transaction's Commit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive_store.h"
#include "decode/telemetry_record.h"
#include "ingest/received_frame.h"

namespace vorsta {

class ArchiveSink : public FrameSink {
 public:
  // now: the moment of import, in UTC seconds (the system's clock unless a test sets one).
  explicit ArchiveSink(std::string station, std::function<int64_t()> now = {})
      : station_(std::move(station)), now_(std::move(now)) {}

  FrameVerdict OnFrame(const ReceivedFrame& frame) override;
  bool Takes(const ReceivedFrame& frame) const override;
  // A beacon another sink has decoded already (a load that keeps it in the archive too).
  void Collect(const ReceivedFrame& frame, const TelemetryRecord& record);

  size_t Pending() const { return pending_; }

  // The beacons of a file go into the transaction kBatchBeacons at a time as they are collected.
  static constexpr size_t kBatchBeacons = 4096;
  void BeginFile(KeepTransaction& transaction);
  // Keeps what is still collected of the file; the file's summary, or the first batch's failure.
  KeepResult EndFile();
  // Keeps the collected beacons and forgets them; on failure they stay collected for another try. A
  // beacon received without time is placed by its satellite clock only when TrustSatelliteClocks
  // trusts it among the collected beacons of its log.
  KeepResult Flush(ArchiveStore& store);
  void Discard() {
    pending_ = 0;
    file_ = nullptr;
  }

 private:
  void KeepBatch();

  std::string station_;
  std::function<int64_t()> now_;
  TelemetryRecord record_;  // the beacon being decoded
  // The first pending_ entries are collected; the rest keep their buffers for the next beacons.
  std::vector<BeaconToKeep> beacons_;
  size_t pending_ = 0;
  // The file being kept batch by batch, what its batches kept, and the clocks it showed so far.
  KeepTransaction* file_ = nullptr;
  KeepResult file_result_;
  ClockSample file_clocks_;
};

}  // namespace vorsta
