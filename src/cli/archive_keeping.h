// vorsta-decode --archive: every beacon of a load or a live session kept in the telemetry archive as
// well, each log in one transaction, a live session every second; what was kept is told on stderr.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "archive/archive.h"
#include "archive/archive_keeper.h"

namespace vorsta {

class ArchiveKeeping {
 public:
  // location "" is the default archive. A location that cannot be opened is reported on err; then
  // Open() is false and the rest does nothing.
  ArchiveKeeping(const std::string& location, const std::string& station, std::ostream& err);

  bool Open() const { return keeper_ != nullptr; }
  // Collects every beacon a BeaconSink decodes (see ArchiveKeeper::Tap).
  BeaconSink::BeaconTap Tap() { return Open() ? keeper_->Tap() : BeaconSink::BeaconTap{}; }
  // Keeps what was collected in one transaction and tells how it went; false when it failed.
  bool Keep(const std::string& what);
  // Keeps at most once a second: a live session.
  bool KeepEverySecond(const std::string& what);

 private:
  std::unique_ptr<ArchiveStore> store_;
  std::unique_ptr<ArchiveKeeper> keeper_;
  std::ostream& err_;
  std::optional<std::chrono::steady_clock::time_point> last_keep_;
};

}  // namespace vorsta
