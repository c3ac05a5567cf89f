/*
 * Collects decoded VORSTA beacons into a reused buffer and keeps them in one of two ways. Flush
 * keeps the whole buffer through a store. Between BeginFile and EndFile, Collect hands every full
 * batch of kBatchBeacons to KeepBatch, which places satellite clocks with the clocks the file has
 * shown so far and adds the batch to the open transaction. After the first failed batch, later
 * batches are dropped, and EndFile reports that failure with an empty summary.
 */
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

void ArchiveSink::BeginFile(KeepTransaction& transaction) {
  // Resetting pending_ keeps beacons collected before the file out of its transaction.
  pending_ = 0;
  file_ = &transaction;
  file_result_ = {};
  file_result_.ok = true;
  file_clocks_ = {};
}

void ArchiveSink::KeepBatch() {
  const std::span<BeaconToKeep> batch(beacons_.data(), pending_);
  pending_ = 0;
  if (!file_result_.ok) return;
  // now_ is used when set, and the system clock otherwise.
  TrustSatelliteClocks(batch, now_ ? now_() : static_cast<int64_t>(std::time(nullptr)), file_clocks_);
  const KeepResult kept = file_->Add(batch);
  if (!kept.ok) {
    file_result_ = kept;
    return;
  }
  KeepSummary& summary = file_result_.summary;
  summary.beacons_new += kept.summary.beacons_new;
  summary.beacons_known += kept.summary.beacons_known;
  summary.receptions_added += kept.summary.receptions_added;
  summary.beacons_without_time += kept.summary.beacons_without_time;
}

KeepResult ArchiveSink::EndFile() {
  if (file_ != nullptr && pending_ > 0) KeepBatch();
  file_ = nullptr;
  if (!file_result_.ok) file_result_.summary = {};
  return file_result_;
}

void ArchiveSink::Collect(const ReceivedFrame& frame, const TelemetryRecord& record) {
  // The vector grows only when every slot is taken, and earlier slots reuse their buffers.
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
  if (file_ != nullptr && pending_ >= kBatchBeacons) KeepBatch();
}

KeepResult ArchiveSink::Flush(ArchiveStore& store) {
  const std::span<BeaconToKeep> collected(beacons_.data(), pending_);
  TrustSatelliteClocks(collected, now_ ? now_() : static_cast<int64_t>(std::time(nullptr)));
  KeepResult result = store.Keep(collected);
  // On failure pending_ stays, so the next Flush retries the same beacons.
  if (result.ok) pending_ = 0;
  return result;
}

}  // namespace vorsta
