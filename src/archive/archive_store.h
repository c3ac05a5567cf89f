// The archive's back-end interface: what a store of beacons (SQLite on this machine, a server database
// for a network of stations) must do. The commands and the window use only this and archive.h.
// Every call is one transaction at most, and returns what went wrong as text; none throws.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/column_pack.h"
#include "decode/channel_catalogue.h"
#include "ingest/received_frame.h"
#include "share/share_queue.h"

namespace vorsta {

// One reception of a frame, as a source reported it.
struct Reception {
  std::optional<int64_t> unix_time;  // UTC seconds, when the source knew the time
  std::string station;               // empty when unknown
  std::string source;                // the file's path or "host:port" of the TNC
  SourceKind kind = SourceKind::kKissLog;
  SatellitePosition position;
};

// A decoded beacon to keep: the AX.25 frame exactly as received, its channels, and this reception.
struct BeaconToKeep {
  std::vector<uint8_t> frame;
  std::array<double, kChannelCount> value{};
  Reception reception;
  // Whether its satellite clock (channel 0) may place it when the reception has no time; a beacon
  // whose clock may not is kept "without time" (see TrustSatelliteClocks).
  bool clock_trusted = true;
};

struct KeepSummary {
  int beacons_new = 0;
  int beacons_known = 0;         // the frame's bytes were already in the archive
  int receptions_added = 0;      // receptions not kept before (a reception kept again is not counted)
  int beacons_without_time = 0;  // of the new beacons, those kept without time
};

struct KeepResult {
  bool ok = false;
  std::string error;  // nothing of the batch is kept when not ok
  KeepSummary summary;
};

// A kept beacon: its time, how that time is known, and its channels.
struct ArchivedBeacon {
  int64_t id = 0;
  int64_t time = 0;
  TimeSource time_source = TimeSource::kReception;
  std::array<double, kChannelCount> value{};
};

struct TimeRange {
  int64_t from = 0;  // UTC seconds, inclusive
  int64_t to = 0;    // exclusive
};

// A pass: beacons no more than kPassGapSeconds apart.
inline constexpr int64_t kPassGapSeconds = 20 * 60;

struct Pass {
  int64_t start = 0;  // the first and last beacon time, UTC seconds
  int64_t end = 0;
  int64_t beacons = 0;
  std::vector<std::string> stations;  // sorted; unknown stations left out
  int64_t sources = 0;                // the source files and TNC sessions that gave its beacons
};

struct StoreStatus {
  bool ok = true;
  std::string error;
  // A COMMIT whose reply never came (the server or the connection gone at that moment): the
  // transaction may or may not have committed. Keeping the same beacons again is safe either way.
  bool maybe_kept = false;
};

// One transaction that keeps beacons batch by batch, so that a file of any size is kept whole or not
// at all with the memory of one batch: what Add keeps is committed together by Commit, and nothing of
// it when the object ends without a Commit that succeeded.
class KeepTransaction {
 public:
  virtual ~KeepTransaction() = default;
  // Keeps a batch inside the transaction; its summary. After a failed Add, Commit fails too.
  virtual KeepResult Add(std::span<const BeaconToKeep> beacons) = 0;
  virtual StoreStatus Commit() = 0;
};

// What to forget: the receptions of one source file (by its path as kept), of one station, or of the
// beacons of the pass that begins at a time; every beacon left with no reception goes too.
struct ForgetWhat {
  enum class Kind { kSource, kStation, kPass };
  Kind kind = Kind::kSource;
  std::string name;        // the source's path or the station's name
  int64_t pass_start = 0;  // kPass: the pass's first beacon time, UTC seconds
};

struct ForgetResult {
  bool ok = false;
  std::string error;         // nothing is forgotten when not ok
  int64_t receptions = 0;    // receptions forgotten (or that would be, on a dry run)
  int64_t beacons = 0;       // beacons forgotten with their last reception
  int64_t beacons_kept = 0;  // beacons that lost receptions but keep others
};

// What the consistency check found; problems empty means the archive is sound.
struct CheckReport {
  bool ok = false;  // the check could run
  std::string error;
  int64_t beacons = 0;
  int64_t receptions = 0;
  int64_t beacons_without_time = 0;
  std::vector<std::string> problems;
};

// The version of the archive's storage shape, the same for every back end (archives of 1.5 were
// SQLite version 2 and PostgreSQL version 1, version 4 added the share queue; a program that writes
// upgrades them in place).
inline constexpr int kArchiveVersion = 4;
inline constexpr std::string_view kArchiveFormatName = "VORSTA telemetry archive";

// A station's or source's name as every back end keeps and shows it: valid UTF-8 as given, each byte
// that is not (a Latin-1 file name) as the four characters \xHH, so that a server database, which
// takes UTF-8 only, keeps it too and every archive names it alike.
std::string KeptName(std::string_view name);
// A reception's position as the archive keeps it, three numbers that are all 0 when none was received.
SatellitePosition StoredPosition(double az, double el, double illum);

// A station name must not hold a control character: a line break in it would forge rows in listings.
bool IsStationName(std::string_view name);

// What a command does with the archive it opens: only an importer or a keeper may create one.
enum class ArchiveAccess {
  kCreate,  // keeps beacons; creates the archive (and a file's folder) when there is none
  kWrite,   // changes an archive that must exist already
  kRead,    // only reads; a missing archive is an error, never created
};

// Why an archive did not open, where whoever chose the location may still go on with it.
enum class OpenRefusal {
  kOther,
  kNoArchiveYet,    // nothing there yet: the first keeping makes the archive
  kNeedsUpgrading,  // an archive of an earlier version: the first command that writes upgrades it
  // The server refuses for a reason that lasts until the user mends it (a wrong or missing password, no
  // such role, database or service, no permission to connect): trying again does not help.
  kLasting,
};

struct ArchiveOpenOptions {
  ArchiveAccess access = ArchiveAccess::kCreate;
  // A server location only: give up connecting after this many seconds (0: libpq's own rule), and
  // fail a statement that runs longer than this many milliseconds (0: no limit), so that a server
  // that does not answer is reported instead of waited for.
  int connect_timeout_seconds = 0;
  int statement_timeout_ms = 0;
  // How long a writer waits while another program holds the archive before it gives up (-1: as long
  // as the other holds it), and what it is told about every 10 s of waiting: the seconds waited.
  int wait_seconds = 30;
  std::function<void(int64_t)> waiting;
  // Asked while it waits so: true gives up the wait at once (the user stopped the program).
  std::function<bool()> stop_waiting;
};

// The archive time of a beacon first received at this reception: the reception time, else the
// satellite clock (channel 0, whole seconds) when it is trusted, else "without time" at 1970-01-01.
// A beacon without time belongs to no pass and no trend.
PeriodBeacon PlaceBeacon(const Reception& reception, const std::array<double, kChannelCount>& value,
                         bool clock_trusted = true);

// A satellite clock a corrupt beacon gives (channel 0 far off) must not stretch passes and trends over
// decades: the clock of a beacon received without time is trusted only when it is no later than `now`
// and lies within 30 days of the median clock of the beacons of the same log (the same source).
inline constexpr int64_t kClockTrustSeconds = 30 * 86400;
// The clocks of a log seen so far, a bounded sample per source, so that a log kept batch by batch is
// judged by the median of all of it rather than of each batch.
class ClockSample {
 public:
  void Add(std::string_view source, int64_t clock);
  // The median of the sample of the source, none when it has none.
  std::optional<int64_t> Median(std::string_view source) const;

 private:
  struct OfSource {
    std::vector<int64_t> clocks;
    uint64_t seen = 0;
    uint64_t stride = 1;  // every stride-th clock is taken; doubled when the sample is full
  };
  std::map<std::string, OfSource, std::less<>> sources_;
};
void TrustSatelliteClocks(std::span<BeaconToKeep> beacons, int64_t now, ClockSample& sample);
void TrustSatelliteClocks(std::span<BeaconToKeep> beacons, int64_t now);

class ArchiveStore {
 public:
  virtual ~ArchiveStore() = default;

  virtual const std::string& Location() const = 0;

  // The frames waiting for SiDS servers and what became of those sent, kept in the archive. Its calls
  // may come from any thread, but share the store's connection: a program that keeps beacons on
  // another thread meanwhile gives the sender a store of its own (the archive opened again).
  virtual ShareQueue& Shares() = 0;

  // Keeps the beacons and their receptions in one transaction: a frame whose bytes are already kept
  // gains the reception only. A beacon's time becomes its earliest reception time.
  virtual KeepResult Keep(std::span<const BeaconToKeep> beacons) = 0;
  // A transaction to keep beacons in batches (see KeepTransaction); null with error set when it
  // cannot begin.
  virtual std::unique_ptr<KeepTransaction> BeginKeep(std::string& error) = 0;

  // The times of the beacons in [range.from, range.to), ascending, in blocks; the callback returns
  // false to stop early.
  virtual StoreStatus ForEachBeaconTime(const TimeRange& range,
                                        const std::function<bool(std::span<const int64_t>)>& block) = 0;
  // The latest beacon time before t and the earliest at or after t, if any.
  virtual std::optional<int64_t> BeaconTimeBefore(int64_t t) = 0;
  virtual std::optional<int64_t> BeaconTimeFrom(int64_t t) = 0;
  // The stations (sorted, unknown ones left out) that received beacons of [range.from, range.to).
  virtual StoreStatus Stations(const TimeRange& range, std::vector<std::string>& stations) = 0;

  // The beacons of [range.from, range.to) ordered by time (then by when they were first kept); the
  // callback returns false to stop early.
  virtual StoreStatus ForEachBeacon(const TimeRange& range,
                                    const std::function<bool(const ArchivedBeacon&)>& beacon) = 0;
  // One channel of the beacons of [range.from, range.to), in blocks of times and values (NaN = missing).
  virtual StoreStatus ForEachChannelValue(
      int channel, const TimeRange& range,
      const std::function<void(std::span<const int64_t>, std::span<const double>)>& block) = 0;

  // The receptions of one beacon: timed ones first, earliest first.
  virtual StoreStatus Receptions(int64_t beacon_id, std::vector<Reception>& receptions) = 0;

  // The frame of a kept beacon, byte for byte: what another archive keys the beacon on.
  virtual StoreStatus Frame(int64_t beacon_id, std::vector<uint8_t>& frame) = 0;

  // The passes whose span meets [range.from, range.to), in time order, from the pass table.
  virtual StoreStatus Passes(const TimeRange& range, std::vector<Pass>& passes) = 0;
  // How many beacons are kept without time (in no pass).
  virtual StoreStatus BeaconsWithoutTime(int64_t& count) = 0;

  // Forgets in one transaction, the passes brought up to date; dry_run: only counts.
  virtual ForgetResult Forget(const ForgetWhat& what, bool dry_run) = 0;
  // The names of every source (kSource) or station (kStation) that has receptions, sorted: what a
  // forget that found nothing can offer instead.
  virtual StoreStatus Names(ForgetWhat::Kind kind, std::vector<std::string>& names) = 0;

  virtual CheckReport Check() = 0;
};

}  // namespace vorsta
