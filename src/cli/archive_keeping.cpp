#include "cli/archive_keeping.h"

namespace vorsta {

ArchiveKeeping::ArchiveKeeping(const std::string& location, const std::string& station, std::ostream& err)
    : err_(err) {
  ArchiveOpenResult opened = OpenArchive(location.empty() ? DefaultArchiveLocation() : location);
  if (opened.store == nullptr) {
    err_ << "vorsta-decode: " << opened.error << "; no beacon is kept in the archive\n";
    return;
  }
  store_ = std::move(opened.store);
  keeper_ = std::make_unique<ArchiveKeeper>(*store_, station);
}

bool ArchiveKeeping::Keep(const std::string& what) {
  if (!Open() || keeper_->Failed()) return false;
  last_keep_ = std::chrono::steady_clock::now();
  const KeepSummary before = keeper_->Kept();
  if (!keeper_->Keep()) {
    // Nothing more is kept this run: the archive stays as its last transaction left it.
    err_ << "vorsta-decode: " << what << ": not kept in the archive: " << keeper_->Error() << '\n';
    return false;
  }
  const KeepSummary& after = keeper_->Kept();
  const KeepSummary now{after.beacons_new - before.beacons_new, after.beacons_known - before.beacons_known,
                        after.receptions_added - before.receptions_added};
  if (now.beacons_new + now.beacons_known > 0) err_ << what << ": " << KeptText(now) << '\n';
  return true;
}

bool ArchiveKeeping::KeepEverySecond(const std::string& what) {
  const auto now = std::chrono::steady_clock::now();
  if (last_keep_ && now - *last_keep_ < std::chrono::seconds(1)) return Open() && !keeper_->Failed();
  return Keep(what);
}

}  // namespace vorsta
