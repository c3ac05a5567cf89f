/*
 * Turns archive trend buckets into parallel chart columns, putting a NaN gap row between filled
 * buckets that lie far apart. The rows are then split into runs between gaps. The row with values
 * nearest a time is found by binary search on the time column, which must ascend.
 */
#include "chart/trend_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorsta {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void AddRow(TrendRows& rows, double time, double mean, double min, double max, int64_t from, int64_t to,
            int64_t count, int64_t first, int64_t last) {
  rows.time.push_back(time);
  rows.mean.push_back(mean);
  rows.min.push_back(min);
  rows.max.push_back(max);
  rows.from.push_back(from);
  rows.to.push_back(to);
  rows.count.push_back(count);
  rows.first.push_back(first);
  rows.last.push_back(last);
}

}  // namespace

TrendRows BuildTrendRows(std::span<const TrendBucketValues> buckets, int64_t gap_seconds) {
  TrendRows rows;
  const TrendBucketValues* previous = nullptr;
  for (const TrendBucketValues& bucket : buckets) {
    // An empty bucket adds no row; it only widens the distance between filled buckets.
    if (bucket.count <= 0) continue;
    // Previous to 1000, next from 5000, gap 3600: 4000 > 3600, so a gap row goes at 1000 + 2000 =
    // 3000.
    if (previous != nullptr && bucket.from - previous->to > gap_seconds) {
      const int64_t gap_time = previous->to + (bucket.from - previous->to) / 2;
      AddRow(rows, static_cast<double>(gap_time), kNaN, kNaN, kNaN, gap_time, gap_time, 0, gap_time,
             gap_time);
    }
    // A bucket [0, 60) stands at 30.
    const double middle = static_cast<double>(bucket.from) + static_cast<double>(bucket.to - bucket.from) / 2;
    AddRow(rows, middle, bucket.mean, bucket.min, bucket.max, bucket.from, bucket.to, bucket.count,
           bucket.first, bucket.last);
    if (bucket.count > 1) rows.envelope = true;
    // previous points into the span, which outlives the loop.
    previous = &bucket;
  }
  return rows;
}

std::vector<TrendRun> TrendRuns(const TrendRows& rows) {
  std::vector<TrendRun> runs;
  for (size_t i = 0; i < rows.Size(); ++i) {
    if (rows.IsGap(i)) continue;
    // A row extends the last run only when the row before it is not a gap.
    if (i > 0 && !rows.IsGap(i - 1) && !runs.empty()) {
      runs.back().last = i;
    } else {
      runs.push_back({i, i});
    }
  }
  return runs;
}

std::optional<size_t> NearestTrendRow(const TrendRows& rows, double time) {
  std::optional<size_t> nearest;
  double best = std::numeric_limits<double>::infinity();
  // The first row at or after the time, and the rows with values on either side of it.
  const auto at = std::lower_bound(rows.time.begin(), rows.time.end(), time);
  const auto start = static_cast<size_t>(at - rows.time.begin());
  for (size_t i = start; i < rows.Size(); ++i) {
    if (rows.IsGap(i)) continue;
    best = rows.time[i] - time;
    nearest = i;
    break;
  }
  // i-- > 0 walks from start - 1 down to 0 without unsigned wraparound.
  for (size_t i = start; i-- > 0;) {
    if (rows.IsGap(i)) continue;
    // On a tie the earlier row wins: at time 50, rows at 40 and 60 are both 10 away, and 40 is
    // chosen.
    if (time - rows.time[i] <= best) nearest = i;
    break;
  }
  return nearest;
}

}  // namespace vorsta
