// The archive as a frame sink: every VORSTA beacon handed to it is decoded and collected with its
// reception (time, satellite position, source, the station's name); Flush keeps what was collected in
// one transaction (an imported file, or a second of a live session).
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
  // Keeps the collected beacons and forgets them; on failure they stay collected for another try. A
  // beacon received without time is placed by its satellite clock only when TrustSatelliteClocks
  // trusts it among the collected beacons of its log.
  KeepResult Flush(ArchiveStore& store);
  void Discard() { pending_ = 0; }

 private:
  std::string station_;
  std::function<int64_t()> now_;
  TelemetryRecord record_;  // the beacon being decoded
  // The first pending_ entries are collected; the rest keep their buffers for the next beacons.
  std::vector<BeaconToKeep> beacons_;
  size_t pending_ = 0;
};

}  // namespace vorsta
