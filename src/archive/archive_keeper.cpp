#include "archive/archive_keeper.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace vorsta {

ArchiveKeeper::ArchiveKeeper(ArchiveStore& store, std::string station, size_t max_waiting, KeptFrom from)
    : store_(store), sink_(std::move(station)), from_(from), max_waiting_(max_waiting) {}

BeaconSink::BeaconTap ArchiveKeeper::Tap() {
  return [this](const ReceivedFrame& frame, const TelemetryRecord& record) { Collect(frame, record); };
}

void ArchiveKeeper::Collect(const ReceivedFrame& frame, const TelemetryRecord& record) {
  if (sink_.Pending() >= max_waiting_) {
    ++dropped_;
    return;
  }
  if (frame.kind == SourceKind::kKissTcp) {
    sink_.Collect(frame, record);
    return;
  }
  if (frame.source != last_source_) {
    if (file_ != nullptr) FinishFile();
    last_source_ = std::string(frame.source);
    last_absolute_ = SourceAsKept(last_source_, frame.kind);
  }
  // A log goes into a transaction of its own batch by batch as it is read, so that a log of any size
  // takes the memory of a batch; when the archive cannot begin one (or keeping has stopped), the
  // beacons wait in memory as a live session's do.
  if (from_ == KeptFrom::kLoad && file_ == nullptr && !Stopped() && sink_.Pending() == 0) {
    std::string ignored;
    file_ = store_.BeginKeep(ignored);
    if (file_ != nullptr) sink_.BeginFile(*file_);
  }
  ReceivedFrame located = frame;
  located.source = last_absolute_;
  if (file_ != nullptr) ++file_beacons_;
  sink_.Collect(located, record);
}

bool ArchiveKeeper::FinishFile() {
  const KeepResult kept = sink_.EndFile();
  const StoreStatus committed = kept.ok ? file_->Commit() : StoreStatus{false, kept.error};
  file_.reset();
  const int64_t beacons = std::exchange(file_beacons_, 0);
  if (!committed.ok) {
    // The log's beacons went into the failed transaction: it is read again to keep them.
    log_beacons_not_kept_ += beacons;
    if (!Stopped()) last_change_ = KeepingChange::kStopped;
    error_ = committed.error.empty() ? "'" + store_.Location() + "' was not written" : committed.error;
    last_error_ = error_;
    return false;
  }
  if (Stopped()) last_change_ = KeepingChange::kResumed;
  error_.clear();
  kept_.beacons_new += kept.summary.beacons_new;
  kept_.beacons_known += kept.summary.beacons_known;
  kept_.receptions_added += kept.summary.receptions_added;
  return true;
}

bool ArchiveKeeper::Keep() {
  last_change_ = KeepingChange::kNone;
  if (file_ != nullptr) return FinishFile();
  if (sink_.Pending() == 0 && !Stopped()) return true;
  // A transaction whose COMMIT reply was lost may have committed: trying its beacons again then adds
  // nothing and counts them as already in the archive, so a beacon is never kept twice.
  const KeepResult result = sink_.Flush(store_);
  if (!result.ok) {
    if (!Stopped()) last_change_ = KeepingChange::kStopped;
    error_ = result.error.empty() ? "'" + store_.Location() + "' was not written" : result.error;
    last_error_ = error_;
    return false;
  }
  if (Stopped()) last_change_ = KeepingChange::kResumed;
  error_.clear();
  kept_.beacons_new += result.summary.beacons_new;
  kept_.beacons_known += result.summary.beacons_known;
  kept_.receptions_added += result.summary.receptions_added;
  return true;
}

std::string SourceAsKept(std::string_view source, SourceKind kind) {
  if (kind == SourceKind::kKissTcp) return std::string(source);
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(source, ec).lexically_normal();
  return ec ? std::string(source) : absolute.string();
}

std::string KeptText(const KeepSummary& kept) {
  return std::to_string(kept.beacons_new) + " new beacons kept, " + std::to_string(kept.beacons_known) +
         " already in the archive";
}

}  // namespace vorsta
