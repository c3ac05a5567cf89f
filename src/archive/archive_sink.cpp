#include "archive/archive_sink.h"

#include <ctime>

#include "decode/beacon_format.h"

namespace vorsta {

bool ArchiveSink::Takes(const ReceivedFrame& frame) const { return IsVorstaBeacon(frame); }

FrameVerdict ArchiveSink::OnFrame(const ReceivedFrame& frame) {
  if (!IsVorstaBeacon(frame)) return FrameVerdict::kNotBeacon;
  DecodeVorstaBeacon(frame, record_);
  Collect(frame, record_);
  return FrameVerdict::kKept;
}

void ArchiveSink::Collect(const ReceivedFrame& frame, const TelemetryRecord& record) {
  if (pending_ == beacons_.size()) beacons_.emplace_back();
  BeaconToKeep& beacon = beacons_[pending_++];
  beacon.frame.assign(frame.bytes.begin(), frame.bytes.end());
  beacon.value = record.value;
  Reception& reception = beacon.reception;
  reception.unix_time = frame.unix_time;
  reception.station.assign(station_);
  reception.source.assign(frame.source);
  reception.kind = frame.kind;
  reception.position = frame.position;
  beacon.clock_trusted = true;
}

KeepResult ArchiveSink::Flush(ArchiveStore& store) {
  const std::span<BeaconToKeep> collected(beacons_.data(), pending_);
  TrustSatelliteClocks(collected, now_ ? now_() : static_cast<int64_t>(std::time(nullptr)));
  KeepResult result = store.Keep(collected);
  if (result.ok) pending_ = 0;
  return result;
}

}  // namespace vorsta
