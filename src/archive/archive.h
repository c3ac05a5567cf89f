// The telemetry archive as the commands and the window use it: open one (refusing what is not ours),
// keep a batch of beacons (store.Keep, one transaction), list passes, read a pass or any time range as
// records, and trend one channel in buckets. Times are UTC seconds; ranges are [from, to).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_store.h"
#include "decode/telemetry_record.h"

namespace vorsta {

struct ArchiveOpenResult {
  std::unique_ptr<ArchiveStore> store;
  std::string error;                          // names the location; empty when store is set
  OpenRefusal refusal = OpenRefusal::kOther;  // when store is null
  bool created = false;                       // the archive was made by this open (kCreate only)
};

// An archive file's path, or a PostgreSQL connection string (postgresql://user@host/db,
// postgres://..., service=NAME or other libpq keywords; see pg_store.h).
ArchiveOpenResult OpenArchive(const std::string& location, const ArchiveOpenOptions& options = {});

// A location as the user types it on a command line, read by one rule: a postgresql:// or postgres://
// URI or libpq keywords name a server; a bare name (letters, digits, '_' and '-' only) names a service
// of the user's or the system's service file, as the window's server field reads it ("vorsta" is
// "service=vorsta"), unless a file of that name exists; anything else (a name holding a '/' or a '.')
// is an archive file.
std::string TypedArchiveLocation(const std::string& typed);

// "./vorsta, a new SQLite archive" or "service=vorsta, a new archive on the server": what a command
// says once when it made the archive.
std::string NewArchiveText(const std::string& location);

// $XDG_DATA_HOME/vorsta/archive.sqlite, else $HOME/.local/share/vorsta/archive.sqlite (either given
// empty or null counts as unset); relative to the current folder when neither is set.
std::string DefaultArchiveLocation(const char* xdg_data_home, const char* home);
std::string DefaultArchiveLocation();
// The spool of beacons waiting for the archive (see archive_spool.h): the folder spool beside the
// default archive, by the same rule.
std::string DefaultSpoolFolder(const char* xdg_data_home, const char* home);
std::string DefaultSpoolFolder();

struct PassesResult {
  bool ok = false;
  std::string error;
  std::vector<Pass> passes;
};

// Every pass with a beacon in the range, whole (a pass may begin before or end after it).
PassesResult ListPasses(ArchiveStore& store, const TimeRange& range);

// The record of a kept beacon: its channels, the satellite position of channels 114..116, and the time
// text "YYYY-MM-DD hh:nn:ss UTC" of its reception (empty when no source knew the reception time).
TelemetryRecord RecordOfBeacon(const ArchivedBeacon& beacon);

// The records of [range.from, range.to) in time order, any number, one at a time.
StoreStatus ForEachRecord(ArchiveStore& store, const TimeRange& range,
                          const std::function<bool(const ArchivedBeacon&, const TelemetryRecord&)>& record);

// The records of one pass, in time order.
StoreStatus LoadPass(ArchiveStore& store, const Pass& pass, std::vector<TelemetryRecord>& records);

inline constexpr int kMaxTrendBuckets = 1000000;

// One bucket of a trend: [from, to) and the channel's values in it. count 0: an empty bucket (no beacon,
// or only missing values), min, max and mean NaN.
struct TrendBucket {
  int64_t from = 0;
  int64_t to = 0;
  int64_t count = 0;
  double min = 0;
  double max = 0;
  double mean = 0;
  int64_t first = 0;  // the times of its earliest and latest value; those of an empty bucket are 0
  int64_t last = 0;
};

struct TrendResult {
  bool ok = false;
  std::string error;
  std::vector<TrendBucket> buckets;
};

// The range cut into `buckets` buckets of equal length (whole seconds; the first ones a second shorter
// when it does not divide), 1..kMaxTrendBuckets and no more than the range has seconds.
TrendResult Trend(ArchiveStore& store, int channel, const TimeRange& range, int buckets);

struct CopyResult {
  bool ok = false;
  std::string error;
  int64_t beacons = 0;  // beacons read from the source
  KeepSummary kept;     // beacons_known: beacons the target held already
};

// Keeps every beacon of `from`, with each of its receptions, in `to`, a batch a transaction: what `to`
// holds already gains nothing, so a copy run twice adds nothing, and one that stopped is completed by
// running it again.
CopyResult CopyArchive(ArchiveStore& from, ArchiveStore& to);

}  // namespace vorsta
