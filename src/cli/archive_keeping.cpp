#include "cli/archive_keeping.h"

#include <filesystem>

namespace vorsta {

ArchiveKeeping::ArchiveKeeping(const std::string& location, std::string station, std::ostream& err)
    : sink_(std::move(station)), err_(err) {
  ArchiveOpenResult opened = OpenArchive(location.empty() ? DefaultArchiveLocation() : location);
  if (opened.store == nullptr) {
    err_ << "vorsta-decode: " << opened.error << "; no beacon is kept in the archive\n";
    return;
  }
  store_ = std::move(opened.store);
}

BeaconSink::BeaconTap ArchiveKeeping::Tap() {
  if (!Open()) return {};
  return [this](const ReceivedFrame& frame, const TelemetryRecord& record) {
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

bool ArchiveKeeping::Keep(const std::string& what) {
  if (!Open() || failed_) return false;
  last_keep_ = std::chrono::steady_clock::now();
  if (sink_.Pending() == 0) return true;
  const KeepResult kept = sink_.Flush(*store_);
  if (!kept.ok) {
    // Nothing more is kept this run: the archive stays as its last transaction left it.
    err_ << "vorsta-decode: " << what << ": not kept in the archive: " << kept.error << '\n';
    sink_.Discard();
    failed_ = true;
    return false;
  }
  err_ << what << ": " << kept.summary.beacons_new << " new beacons kept, " << kept.summary.beacons_known
       << " already in the archive\n";
  return true;
}

bool ArchiveKeeping::KeepEverySecond(const std::string& what) {
  const auto now = std::chrono::steady_clock::now();
  if (last_keep_ && now - *last_keep_ < std::chrono::seconds(1)) return !failed_;
  return Keep(what);
}

}  // namespace vorsta
