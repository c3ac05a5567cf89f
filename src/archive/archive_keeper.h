// Keeps a load or a live session in the telemetry archive: every beacon decoded is collected with its
// reception; Keep() commits what was collected in one transaction (a log of a load once it has been read,
// its beacons written batch by batch as it is read; a live session every second and at its end, the log
// it records included, which nobody reads again). When the archive
// cannot be written (a lock held too long, a server gone), keeping stops but the session goes on: the beacons
// not yet kept wait in memory, up to kMaxWaitingBeacons (further ones are dropped and counted), and every
// Keep() tries again; keeping resumes when a transaction commits. Nothing is counted as kept before its
// commit. A plain object: a CLI loop or a worker thread calls it, one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "archive/archive_sink.h"
#include "archive/archive_store.h"
#include "decode/beacon_sink.h"

namespace vorsta {

// About a day of beacons received without a pause, some 30 MB: an outage of that length loses the
// beacons after it, not the memory of the machine.
inline constexpr size_t kMaxWaitingBeacons = 20000;

// What the last Keep() changed.
enum class KeepingChange {
  kNone,
  kStopped,  // this transaction failed: the beacons wait
  kResumed,  // keeping had stopped, and this transaction kept what waited
};

// What the keeper is fed with.
enum class KeptFrom {
  // Logs read to their end: a log's beacons stream into a transaction of their own, and a log whose
  // transaction failed is read again to keep it.
  kLoad,
  // A live session: every beacon waits in memory until a transaction has committed it, whether it came
  // from the TNC or from the log the session records.
  kSession,
};

class ArchiveKeeper {
 public:
  // The store must outlive the keeper; station "" when the station is not known.
  explicit ArchiveKeeper(ArchiveStore& store, std::string station = {},
                         size_t max_waiting = kMaxWaitingBeacons, KeptFrom from = KeptFrom::kLoad);
  ArchiveKeeper(const ArchiveKeeper&) = delete;
  ArchiveKeeper& operator=(const ArchiveKeeper&) = delete;

  // Collects every beacon a BeaconSink decodes, a log's path made absolute so that the same log read
  // from another folder is the same source.
  BeaconSink::BeaconTap Tap();
  // Commits what was collected; false when the transaction failed (the beacons then wait for the next
  // Keep(), and Error() says why). LastChange() tells whether keeping stopped or resumed.
  bool Keep();

  // Keeping has stopped: the last transaction failed and its beacons wait.
  bool Stopped() const { return !error_.empty(); }
  // The name the window knows Stopped() by.
  bool Failed() const { return Stopped(); }
  // Why the last transaction failed; empty while keeping goes well.
  const std::string& Error() const { return error_; }
  // The reason of the last failure, kept after keeping resumed.
  const std::string& LastError() const { return last_error_; }
  KeepingChange LastChange() const { return last_change_; }
  // Beacons collected and not yet kept, and beacons dropped because too many waited.
  size_t Waiting() const { return sink_.Pending(); }
  int64_t Dropped() const { return dropped_; }
  // Beacons of logs whose transaction failed: they do not wait, the log has to be read again.
  int64_t LogBeaconsNotKept() const { return log_beacons_not_kept_; }
  // What the transactions so far kept.
  const KeepSummary& Kept() const { return kept_; }

 private:
  void Collect(const ReceivedFrame& frame, const TelemetryRecord& record);
  // Commits the log's transaction; false when it failed.
  bool FinishFile();

  ArchiveStore& store_;
  ArchiveSink sink_;
  KeptFrom from_;
  std::unique_ptr<KeepTransaction> file_;  // the log being read, while its transaction is open
  int64_t file_beacons_ = 0;               // collected into file_
  int64_t log_beacons_not_kept_ = 0;
  size_t max_waiting_;
  std::string last_source_;
  std::string last_absolute_;
  KeepSummary kept_;
  int64_t dropped_ = 0;
  std::string error_;
  std::string last_error_;
  KeepingChange last_change_ = KeepingChange::kNone;
};

// The source a reception names: a log's path made absolute, so that the same log read from another
// folder is the same source; a TNC's host:port as it is.
std::string SourceAsKept(std::string_view source, SourceKind kind);

// "N new beacons kept, M already in the archive".
std::string KeptText(const KeepSummary& kept);

}  // namespace vorsta
