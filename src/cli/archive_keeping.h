// vorsta-decode --archive: every beacon of a load or a live session kept in the telemetry archive as
// well, each log in one transaction, a live session every second; what was kept, and when keeping
// stopped and resumed, is told on stderr. Beacons that could not be kept wait and are tried again at
// the next keep; those still waiting when the run ends are named as not kept.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "archive/archive.h"
#include "archive/archive_keeper.h"

namespace vorsta {

// A live session waits this long for the archive at each keep, so that the beacons go on arriving;
// a load waits as long as another program holds the archive.
inline constexpr int kLiveArchiveWaitSeconds = 2;

class ArchiveKeeping {
 public:
  // location "" is the default archive; live: a live session (see kLiveArchiveWaitSeconds). A
  // location that cannot be opened is reported on err; then Open() is false and the rest does nothing.
  // stopped (may be empty): once true, a load waits no longer for another program writing to the
  // archive, and what it could not keep is named as not kept.
  ArchiveKeeping(const std::string& location, const std::string& station, std::ostream& err,
                 bool live = false, std::function<bool()> stopped = {});
  // Tries once more to keep what still waits, and names what could not be kept.
  ~ArchiveKeeping();
  ArchiveKeeping(const ArchiveKeeping&) = delete;
  ArchiveKeeping& operator=(const ArchiveKeeping&) = delete;

  bool Open() const { return keeper_ != nullptr; }
  // Collects every beacon a BeaconSink decodes (see ArchiveKeeper::Tap).
  BeaconSink::BeaconTap Tap() { return Open() ? keeper_->Tap() : BeaconSink::BeaconTap{}; }
  // Keeps what was collected (and what waited) in one transaction and tells how it went; false when
  // it failed.
  bool Keep(const std::string& what);
  // Keeps at most once a second: a live session. False while keeping has stopped.
  bool KeepEverySecond(const std::string& what);
  // Keeps what is left at the end of a session; false when beacons remain unkept (said on err).
  bool KeepTheRest(const std::string& what);

 private:
  std::unique_ptr<ArchiveStore> store_;
  std::unique_ptr<ArchiveKeeper> keeper_;
  std::ostream& err_;
  std::string last_what_;
  int64_t dropped_told_ = 0;
  bool rest_told_ = false;
  std::optional<std::chrono::steady_clock::time_point> last_keep_;
};

}  // namespace vorsta
