#include "archive/archive_sink.h"

#include "decode/beacon_format.h"

namespace vorsta {

bool ArchiveSink::Takes(const ReceivedFrame& frame) const { return IsVorstaBeacon(frame); }

FrameVerdict ArchiveSink::OnFrame(const ReceivedFrame& frame) {
  if (!IsVorstaBeacon(frame)) return FrameVerdict::kNotBeacon;
  TelemetryRecord record;
  DecodeVorstaBeacon(frame, record);
  Collect(frame, record);
  return FrameVerdict::kKept;
}

void ArchiveSink::Collect(const ReceivedFrame& frame, const TelemetryRecord& record) {
  BeaconToKeep& beacon = pending_.emplace_back();
  beacon.frame.assign(frame.bytes.begin(), frame.bytes.end());
  beacon.value = record.value;
  beacon.reception = {frame.unix_time, station_, std::string(frame.source), frame.kind, frame.position};
}

KeepResult ArchiveSink::Flush(ArchiveStore& store) {
  KeepResult result = store.Keep(pending_);
  if (result.ok) pending_.clear();
  return result;
}

}  // namespace vorsta
