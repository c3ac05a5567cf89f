/*
 * Opens an archive as a PostgreSQL store when the location names a server and as a SQLite store
 * otherwise. It also turns locations typed on a command line into store locations and names the
 * default data folders. It reads a store back as passes, per-beacon records, bucketed trends of
 * one channel, or a full copy into another store. Every read goes through the ArchiveStore
 * interface: ListPasses trims the store's pass list using BeaconTimeFrom, and ForEachRecord turns
 * each ArchivedBeacon into a record with RecordOfBeacon. LoadPass and CopyArchive stream the
 * store's beacons, and Trend streams one channel's values.
 */
#include "archive/archive.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "archive/pg_location.h"
#include "archive/pg_store.h"
#include "archive/sqlite_store.h"
#include "ingest/civil_time.h"

namespace vorsta {

// Both store kinds fill the same result fields, moved over one by one. SQLite is the fallback for
// any location not recognised as PostgreSQL, including an empty one.
ArchiveOpenResult OpenArchive(const std::string& location, const ArchiveOpenOptions& options) {
  if (IsPostgresLocation(location)) {
    PostgresOpenResult opened = OpenPostgresArchive(location, options);
    return {std::move(opened.store), std::move(opened.error), opened.refusal, opened.created};
  }
  SqliteOpenResult opened = OpenSqliteArchive(location, options);
  return {std::move(opened.store), std::move(opened.error), opened.refusal, opened.created};
}

std::string TypedArchiveLocation(const std::string& typed) {
  // An empty text or a PostgreSQL location is returned unchanged.
  if (typed.empty() || IsPostgresLocation(typed)) return typed;
  // Only letters, digits, '_' and '-' make a bare name: "vorsta" is bare, while "data.sqlite" and
  // "a/b" are not.
  const bool bare = std::all_of(typed.begin(), typed.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
  std::error_code ec;
  // A leading '-' keeps the text as it is. exists() with an error_code returns false when it
  // cannot check, so a bare name whose check fails is also read as a service. For example,
  // "vorsta" with no such file becomes "service=vorsta".
  if (!bare || typed.front() == '-' || std::filesystem::exists(typed, ec)) return typed;
  return "service=" + typed;
}

std::string NewArchiveText(const std::string& location) {
  if (IsPostgresLocation(location)) return PostgresLocationText(location) + ", a new archive on the server";
  // A path not starting with '/' gets "./" in front unless it already starts with "./" or "../":
  // "vorsta" reads "./vorsta, a new SQLite archive", and "/tmp/a" stays as it is. An empty
  // location gets no prefix.
  const bool relative = !location.empty() && location.front() != '/';
  return (relative && location.rfind("./", 0) != 0 && location.rfind("../", 0) != 0 ? "./" : "") + location +
         ", a new SQLite archive";
}

namespace {

std::string DataFolder(const char* xdg_data_home, const char* home) {
  // A null pointer and an empty value both count as unset, so the order is XDG_DATA_HOME, then
  // HOME, then "./vorsta" in the current folder.
  const auto set = [](const char* value) { return value != nullptr && value[0] != '\0'; };
  if (set(xdg_data_home)) return std::string(xdg_data_home) + "/vorsta";
  if (set(home)) return std::string(home) + "/.local/share/vorsta";
  return "./vorsta";
}

}  // namespace

std::string DefaultArchiveLocation(const char* xdg_data_home, const char* home) {
  return DataFolder(xdg_data_home, home) + "/archive.sqlite";
}

std::string DefaultArchiveLocation() {
  // The overload without arguments reads both variables from the environment and applies the same
  // rule.
  return DefaultArchiveLocation(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string DefaultSpoolFolder(const char* xdg_data_home, const char* home) {
  return DataFolder(xdg_data_home, home) + "/spool";
}

std::string DefaultSpoolFolder() {
  return DefaultSpoolFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

PassesResult ListPasses(ArchiveStore& store, const TimeRange& range) {
  PassesResult result;
  const StoreStatus status = store.Passes(range, result.passes);
  if (!status.ok) {
    // On failure no partial pass list is returned, only the store's error.
    result.passes.clear();
    result.error = status.error;
    return result;
  }
  // A pass that reaches over an end of the range counts when one of its beacons lies inside: at most
  // the first and the last pass need a look at the beacons.
  std::vector<Pass>& passes = result.passes;
  // A pass wholly inside [from, to) counts at once. Otherwise the store gives the first beacon
  // time at or after max(start, from), and the pass counts when that time is before to and not
  // past the pass's end. With range [100, 200) and pass [50, 120], a beacon at 110 keeps the pass,
  // while one at 130 drops it.
  const auto inside = [&](const Pass& pass) {
    if (pass.start >= range.from && pass.end < range.to) return true;
    const auto first = store.BeaconTimeFrom(std::max(pass.start, range.from));
    return first && *first < range.to && *first <= pass.end;
  };
  if (!passes.empty() && !inside(passes.back())) passes.pop_back();
  if (!passes.empty() && !inside(passes.front())) passes.erase(passes.begin());
  result.ok = true;
  return result;
}

TelemetryRecord RecordOfBeacon(const ArchivedBeacon& beacon) {
  TelemetryRecord record;
  record.value = beacon.value;
  // unix_time and the time text are set only when the reception gave the time; other time sources
  // leave both at their defaults.
  if (beacon.time_source == TimeSource::kReception) record.time_text = UtcFrameTimeText(beacon.time);
  record.sat_az = beacon.value[kSatAzChannel];
  record.sat_el = beacon.value[kSatElChannel];
  record.sat_illum = beacon.value[kSatIllumChannel];
  if (beacon.time_source == TimeSource::kReception) record.unix_time = beacon.time;
  // The position's source comes from StoredPosition applied to the three satellite-position
  // channels.
  record.position_source = StoredPosition(record.sat_az, record.sat_el, record.sat_illum).source;
  return record;
}

StoreStatus ForEachRecord(ArchiveStore& store, const TimeRange& range,
                          const std::function<bool(const ArchivedBeacon&, const TelemetryRecord&)>& record) {
  // The callback's bool goes back to ForEachBeacon unchanged, together with a record built freshly
  // for each beacon.
  return store.ForEachBeacon(
      range, [&](const ArchivedBeacon& beacon) { return record(beacon, RecordOfBeacon(beacon)); });
}

StoreStatus LoadPass(ArchiveStore& store, const Pass& pass, std::vector<TelemetryRecord>& records) {
  records.clear();
  // pass.end is inclusive while ranges are half-open, so the read runs to end + 1. records is
  // cleared first, so after a failed read it holds only the records read before the failure.
  records.reserve(static_cast<size_t>(pass.beacons));
  return ForEachRecord(store, {pass.start, pass.end + 1},
                       [&](const ArchivedBeacon&, const TelemetryRecord& r) {
                         records.push_back(r);
                         return true;
                       });
}

TrendResult Trend(ArchiveStore& store, int channel, const TimeRange& range, int buckets) {
  TrendResult result;
  if (!IsChannel(channel)) {
    result.error = "no channel " + std::to_string(channel);
    return result;
  }
  const int64_t span = range.to - range.from;
  if (span <= 0) {
    result.error = "the trend's end must lie after its start";
    return result;
  }
  // Each bucket must be at least one second long. For a span of 10 s and 20 buckets, the error
  // reads "a trend of 10 s has 1 to 10 buckets".
  if (buckets < 1 || buckets > kMaxTrendBuckets || buckets > span) {
    result.error = "a trend of " + std::to_string(span) + " s has 1 to " +
                   std::to_string(std::min<int64_t>(span, kMaxTrendBuckets)) + " buckets";
    return result;
  }
  const auto n = static_cast<int64_t>(buckets);
  // Bucket i starts at from + floor(span * i / n): span < 2^39 (years 1..9999) times n < 2^20 fits.
  const auto bucket_start = [&](int64_t i) { return range.from + span * i / n; };
  std::vector<double> sums(static_cast<size_t>(buckets), 0.0);
  result.buckets.resize(static_cast<size_t>(buckets));
  // With from = 0, span = 10 and n = 3, the starts are 0, 3, 6 and 10, giving [0,3), [3,6) and
  // [6,10). min starts at +inf and max at -inf, so the first value replaces both.
  for (int64_t i = 0; i < n; ++i) {
    TrendBucket& bucket = result.buckets[static_cast<size_t>(i)];
    bucket.from = bucket_start(i);
    bucket.to = bucket_start(i + 1);
    bucket.min = std::numeric_limits<double>::infinity();
    bucket.max = -std::numeric_limits<double>::infinity();
  }
  const StoreStatus status = store.ForEachChannelValue(
      channel, range, [&](std::span<const int64_t> times, std::span<const double> values) {
        for (size_t k = 0; k < times.size(); ++k) {
          const double value = values[k];
          // Missing values are skipped, so count counts only present values and a bucket holding
          // only missing values stays empty.
          if (IsMissing(value)) continue;
          // The last bucket whose start is at or before the time.
          const auto i = static_cast<size_t>(((times[k] - range.from + 1) * n - 1) / span);
          TrendBucket& bucket = result.buckets[i];
          // first and last are found by comparison, so the values need not arrive in time order.
          if (bucket.count == 0 || times[k] < bucket.first) bucket.first = times[k];
          if (bucket.count == 0 || times[k] > bucket.last) bucket.last = times[k];
          ++bucket.count;
          sums[i] += value;
          if (value < bucket.min) bucket.min = value;
          if (value > bucket.max) bucket.max = value;
        }
      });
  if (!status.ok) {
    // A failed read returns no buckets at all, only the store's error.
    result.buckets.clear();
    result.error = status.error;
    return result;
  }
  for (size_t i = 0; i < result.buckets.size(); ++i) {
    TrendBucket& bucket = result.buckets[i];
    if (bucket.count == 0) {
      // An empty bucket gets NaN for min, max and mean, while its first and last stay 0.
      bucket.min = bucket.max = bucket.mean = std::numeric_limits<double>::quiet_NaN();
    } else {
      bucket.mean = sums[i] / static_cast<double>(bucket.count);
    }
  }
  result.ok = true;
  return result;
}

CopyResult CopyArchive(ArchiveStore& from, ArchiveStore& to) {
  CopyResult result;
  // Receptions of a few thousand beacons a transaction: a copy that stops keeps whole batches.
  constexpr size_t kBatch = 4096;
  std::vector<BeaconToKeep> batch;
  std::vector<Reception> receptions;
  std::vector<uint8_t> frame;
  std::string error;
  const auto flush = [&]() {
    const KeepResult kept = to.Keep(batch);
    batch.clear();
    if (!kept.ok) {
      error = kept.error;
      return false;
    }
    result.kept.beacons_new += kept.summary.beacons_new;
    result.kept.receptions_added += kept.summary.receptions_added;
    return true;
  };
  // Half the int64 limits on each side stands for all time, and to - from still fits in an int64.
  const StoreStatus status =
      from.ForEachBeacon({std::numeric_limits<int64_t>::min() / 2, std::numeric_limits<int64_t>::max() / 2},
                         [&](const ArchivedBeacon& beacon) {
                           // A beacon whose frame or receptions cannot be read stops the walk by
                           // returning false, and its error is kept.
                           StoreStatus read = from.Frame(beacon.id, frame);
                           if (read.ok) read = from.Receptions(beacon.id, receptions);
                           if (!read.ok) {
                             error = read.error;
                             return false;
                           }
                           ++result.beacons;
                           // One BeaconToKeep is made for each reception, each holding its own
                           // copy of the frame. A beacon without receptions adds nothing but is
                           // still counted in beacons.
                           for (const Reception& reception : receptions) {
                             BeaconToKeep& kept = batch.emplace_back();
                             kept.frame = frame;
                             kept.value = beacon.value;
                             kept.reception = reception;
                             // A beacon kept without time stays so.
                             kept.clock_trusted = beacon.time_source != TimeSource::kNone;
                           }
                           // All receptions of a beacon go in before the size check, so a batch
                           // can pass kBatch. A flush that fails returns false and ends the walk.
                           return batch.size() < kBatch || flush();
                         });
  // The last partial batch is kept only when nothing failed before it.
  if (status.ok && error.empty() && !batch.empty()) flush();
  // A failed walk's own error takes the place of any error set inside the callback.
  if (!status.ok) error = status.error;
  // Derived, not summed from Keep: 10 beacons read with 4 new gives 6 known.
  result.kept.beacons_known = static_cast<int>(result.beacons) - result.kept.beacons_new;
  result.error = error;
  result.ok = error.empty();
  return result;
}

}  // namespace vorsta
