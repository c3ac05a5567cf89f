#include "archive/archive.h"

#include <cstdlib>
#include <limits>

#include "archive/sqlite_store.h"
#include "ingest/civil_time.h"

namespace vorsta {

ArchiveOpenResult OpenArchive(const std::string& location) {
  SqliteOpenResult opened = OpenSqliteArchive(location);
  return {std::move(opened.store), std::move(opened.error)};
}

std::string DefaultArchiveLocation(const char* xdg_data_home, const char* home) {
  const auto set = [](const char* value) { return value != nullptr && value[0] != '\0'; };
  std::string folder;
  if (set(xdg_data_home)) {
    folder = xdg_data_home;
  } else if (set(home)) {
    folder = std::string(home) + "/.local/share";
  } else {
    folder = ".";
  }
  return folder + "/vorsta/archive.sqlite";
}

std::string DefaultArchiveLocation() {
  return DefaultArchiveLocation(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

PassesResult ListPasses(ArchiveStore& store, const TimeRange& range) {
  PassesResult result;
  const auto first = range.to > range.from ? store.BeaconTimeFrom(range.from) : std::nullopt;
  if (!first || *first >= range.to) {
    result.ok = true;
    return result;
  }
  // The pass of the first beacon may have begun before the range.
  int64_t start = *first;
  while (const auto before = store.BeaconTimeBefore(start)) {
    if (start - *before > kPassGapSeconds) break;
    start = *before;
  }
  std::vector<Pass>& passes = result.passes;
  const StoreStatus status = store.ForEachBeaconTime(
      {start, std::numeric_limits<int64_t>::max()}, [&](std::span<const int64_t> times) {
        for (const int64_t time : times) {
          if (passes.empty() || time - passes.back().end > kPassGapSeconds) {
            // The last pass with a beacon in the range has ended.
            if (time >= range.to) return false;
            passes.push_back({time, time, 0, {}});
          }
          passes.back().end = time;
          ++passes.back().beacons;
        }
        return true;
      });
  if (!status.ok) {
    result.error = status.error;
    return result;
  }
  for (Pass& pass : passes) {
    const StoreStatus stations = store.Stations({pass.start, pass.end + 1}, pass.stations);
    if (!stations.ok) {
      result.error = stations.error;
      return result;
    }
  }
  result.ok = true;
  return result;
}

TelemetryRecord RecordOfBeacon(const ArchivedBeacon& beacon) {
  TelemetryRecord record;
  record.value = beacon.value;
  if (beacon.time_source == TimeSource::kReception) record.time_text = UtcFrameTimeText(beacon.time);
  record.sat_az = beacon.value[kSatAzChannel];
  record.sat_el = beacon.value[kSatElChannel];
  record.sat_illum = beacon.value[kSatIllumChannel];
  return record;
}

StoreStatus ForEachRecord(ArchiveStore& store, const TimeRange& range,
                          const std::function<bool(const ArchivedBeacon&, const TelemetryRecord&)>& record) {
  return store.ForEachBeacon(
      range, [&](const ArchivedBeacon& beacon) { return record(beacon, RecordOfBeacon(beacon)); });
}

StoreStatus LoadPass(ArchiveStore& store, const Pass& pass, std::vector<TelemetryRecord>& records) {
  records.clear();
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
          if (IsMissing(value)) continue;
          // The last bucket whose start is at or before the time.
          const auto i = static_cast<size_t>(((times[k] - range.from + 1) * n - 1) / span);
          TrendBucket& bucket = result.buckets[i];
          ++bucket.count;
          sums[i] += value;
          if (value < bucket.min) bucket.min = value;
          if (value > bucket.max) bucket.max = value;
        }
      });
  if (!status.ok) {
    result.buckets.clear();
    result.error = status.error;
    return result;
  }
  for (size_t i = 0; i < result.buckets.size(); ++i) {
    TrendBucket& bucket = result.buckets[i];
    if (bucket.count == 0) {
      bucket.min = bucket.max = bucket.mean = std::numeric_limits<double>::quiet_NaN();
    } else {
      bucket.mean = sums[i] / static_cast<double>(bucket.count);
    }
  }
  result.ok = true;
  return result;
}

}  // namespace vorsta
