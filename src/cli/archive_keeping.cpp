/*
 * Opens the telemetry archive, creating it if needed, and drives an ArchiveKeeper that collects
 * decoded beacons through Tap() and writes them in transactions. Each Keep reports on err what
 * that transaction added, drops and stops or resumes; it compares the keeper's counters before and
 * after the call. KeepEverySecond throttles Keep for live sessions, and KeepTheRest makes a final
 * attempt. The destructor calls KeepTheRest only if no earlier call did. When the archive cannot
 * be opened, keeper_ stays null and every method returns false.
 */
#include "cli/archive_keeping.h"

#include <utility>

namespace vorsta {

ArchiveKeeping::ArchiveKeeping(const std::string& location, const std::string& station, std::ostream& err,
                               bool live, std::function<bool()> stopped)
    : err_(err) {
  ArchiveOpenOptions options;
  options.access = ArchiveAccess::kCreate;
  // A live session bounds each wait so that decoding goes on. A load instead reports each wait on
  // err and gives up once the stopped callback returns true.
  if (live) {
    options.wait_seconds = kLiveArchiveWaitSeconds;
    options.connect_timeout_seconds = 5;
  } else {
    options.wait_seconds = -1;
    // The lambda captures this, so it writes to err_, which the initializer list has already
    // bound.
    options.waiting = [this](int64_t seconds) {
      err_ << "vorsta-decode: waiting for the archive, another program is writing to it (" << seconds
           << " s)\n";
    };
    options.stop_waiting = std::move(stopped);
  }
  // An empty location selects the default archive.
  const std::string store_location = location.empty() ? DefaultArchiveLocation() : location;
  ArchiveOpenResult opened = OpenArchive(store_location, options);
  if (opened.store == nullptr) {
    err_ << "vorsta-decode: " << opened.error << "; no beacon is kept in the archive\n";
    return;
  }
  if (opened.created) err_ << "vorsta-decode: into " << NewArchiveText(store_location) << '\n';
  store_ = std::move(opened.store);
  // The keeper holds a reference to *store_. keeper_ is declared after store_, so it is destroyed
  // first.
  keeper_ = std::make_unique<ArchiveKeeper>(*store_, station, kMaxWaitingBeacons,
                                            live ? KeptFrom::kSession : KeptFrom::kLoad);
}

ArchiveKeeping::~ArchiveKeeping() {
  // This is a last attempt for beacons still waiting. It is labelled with the label of the most
  // recent Keep.
  if (Open() && !rest_told_ && keeper_->Waiting() > 0) KeepTheRest(last_what_);
}

bool ArchiveKeeping::Keep(const std::string& what) {
  if (!Open()) return false;
  last_what_ = what;
  last_keep_ = std::chrono::steady_clock::now();
  // These counters are snapshots taken before the keep. Their differences afterwards give only
  // this call's effect. For example, beacons_new going from 10 to 13 reports 3 new beacons.
  const KeepSummary before = keeper_->Kept();
  const int64_t not_kept_before = keeper_->LogBeaconsNotKept();
  const bool kept = keeper_->Keep();
  const int64_t lost = keeper_->LogBeaconsNotKept() - not_kept_before;
  // Dropped() only grows, so the dropped count is reported only when it has risen since the last
  // report.
  if (keeper_->Dropped() > dropped_told_) {
    dropped_told_ = keeper_->Dropped();
    err_ << "vorsta-decode: " << what << ": " << dropped_told_
         << " beacons not kept in the archive: too many were waiting for it\n";
  }
  switch (keeper_->LastChange()) {
    case KeepingChange::kStopped:
      err_ << "vorsta-decode: " << what << ": keeping in the archive stopped: " << keeper_->Error();
      // A log's beacons went into its failed transaction; a live session's wait in memory.
      if (lost > 0) {
        err_ << "; " << lost << (lost == 1 ? " beacon" : " beacons")
             << " of this log not kept, read it again to keep them\n";
      } else {
        err_ << "; the beacons wait and are kept when it answers again\n";
      }
      break;
    case KeepingChange::kResumed:
      err_ << what << ": keeping in the archive resumed\n";
      break;
    case KeepingChange::kNone:
      break;
  }
  // The summary line is printed only when the keep succeeded and touched at least one beacon.
  if (!kept) return false;
  const KeepSummary& after = keeper_->Kept();
  const KeepSummary now{after.beacons_new - before.beacons_new, after.beacons_known - before.beacons_known,
                        after.receptions_added - before.receptions_added};
  if (now.beacons_new + now.beacons_known > 0) err_ << what << ": " << KeptText(now) << '\n';
  return true;
}

bool ArchiveKeeping::KeepEverySecond(const std::string& what) {
  const auto now = std::chrono::steady_clock::now();
  // Within a second of the last keep this only reports state. For example, a keep at 0.0 s and a
  // call at 0.4 s returns without keeping. The first call always keeps because last_keep_ is
  // empty.
  if (last_keep_ && now - *last_keep_ < std::chrono::seconds(1)) return Open() && !keeper_->Stopped();
  return Keep(what);
}

bool ArchiveKeeping::KeepTheRest(const std::string& what) {
  if (!Open()) return false;
  // This is set before keeping so that the destructor does not try again.
  rest_told_ = true;
  // Success also requires that no beacon was ever dropped during the run.
  if (Keep(what) && keeper_->Dropped() == 0) return true;
  const size_t waiting = keeper_->Waiting();
  if (waiting > 0) {
    err_ << "vorsta-decode: " << what << ": " << waiting << (waiting == 1 ? " beacon" : " beacons")
         << " not kept in the archive: " << keeper_->Error() << '\n';
  }
  return false;
}

}  // namespace vorsta
