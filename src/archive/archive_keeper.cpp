#include "archive/archive_keeper.h"

#include <filesystem>
#include <system_error>

namespace vorsta {

ArchiveKeeper::ArchiveKeeper(ArchiveStore& store, std::string station)
    : store_(store), sink_(std::move(station)) {}

BeaconSink::BeaconTap ArchiveKeeper::Tap() {
  return [this](const ReceivedFrame& frame, const TelemetryRecord& record) {
    if (Failed()) return;
    if (frame.kind == SourceKind::kKissTcp) {
      sink_.Collect(frame, record);
      return;
    }
    if (frame.source != last_source_) {
      last_source_ = std::string(frame.source);
      std::error_code ec;
      const std::filesystem::path absolute = std::filesystem::absolute(last_source_, ec).lexically_normal();
      last_absolute_ = ec ? last_source_ : absolute.string();
    }
    ReceivedFrame located = frame;
    located.source = last_absolute_;
    sink_.Collect(located, record);
  };
}

bool ArchiveKeeper::Keep() {
  if (Failed()) return false;
  if (sink_.Pending() == 0) return true;
  const KeepResult result = sink_.Flush(store_);
  if (!result.ok) {
    sink_.Discard();
    error_ = result.error.empty() ? store_.Location() + ": not written" : result.error;
    return false;
  }
  kept_.beacons_new += result.summary.beacons_new;
  kept_.beacons_known += result.summary.beacons_known;
  kept_.receptions_added += result.summary.receptions_added;
  return true;
}

std::string KeptText(const KeepSummary& kept) {
  return std::to_string(kept.beacons_new) + " new beacons kept, " + std::to_string(kept.beacons_known) +
         " already in the archive";
}

}  // namespace vorsta
