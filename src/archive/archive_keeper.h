// Keeps a load or a live session in the telemetry archive: every beacon decoded is collected with its
// reception; Keep() commits what was collected in one transaction (a log once it has been read, a live
// session every second and at its end). After a failed transaction nothing more of the load is kept:
// the archive stays as its last transaction left it, and the load goes on.
#pragma once

#include <string>

#include "archive/archive_sink.h"
#include "archive/archive_store.h"
#include "decode/beacon_sink.h"

namespace vorsta {

class ArchiveKeeper {
 public:
  // The store must outlive the keeper; station "" when the station is not known.
  explicit ArchiveKeeper(ArchiveStore& store, std::string station = {});
  ArchiveKeeper(const ArchiveKeeper&) = delete;
  ArchiveKeeper& operator=(const ArchiveKeeper&) = delete;

  // Collects every beacon a BeaconSink decodes, a log's path made absolute so that the same log read
  // from another folder is the same source.
  BeaconSink::BeaconTap Tap();
  // Commits what was collected; false when this or an earlier transaction failed (Error() says why).
  bool Keep();

  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // What the transactions so far kept.
  const KeepSummary& Kept() const { return kept_; }

 private:
  ArchiveStore& store_;
  ArchiveSink sink_;
  std::string last_source_;
  std::string last_absolute_;
  KeepSummary kept_;
  std::string error_;
};

// "N new beacons kept, M already in the archive".
std::string KeptText(const KeepSummary& kept);

}  // namespace vorsta
