// The rows of the trend chart: a channel's buckets over the archive as points in UTC time, the mean
// as a line and the min/max envelope as a band, with a gap wherever no beacon was kept for longer
// than the pass gap.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vorsta {

// One bucket [from, to) of UTC seconds as the archive's trend gives it; count 0: no value in it.
struct TrendBucketValues {
  int64_t from = 0;
  int64_t to = 0;
  int64_t count = 0;
  double min = 0;
  double max = 0;
  double mean = 0;
  int64_t first = 0;  // the times of its earliest and latest value
  int64_t last = 0;
};

// Parallel columns, time ascending. A gap row has NaN values and the time midway through the gap.
struct TrendRows {
  std::vector<double> time;  // the bucket's middle, UTC seconds
  std::vector<double> mean;
  std::vector<double> min;
  std::vector<double> max;
  std::vector<int64_t> from;  // the bucket's range; from == to in a gap row
  std::vector<int64_t> to;
  std::vector<int64_t> count;
  std::vector<int64_t> first;  // the times of the bucket's earliest and latest value
  std::vector<int64_t> last;
  // A bucket holds more than one value: min and max differ from the mean somewhere.
  bool envelope = false;

  size_t Size() const { return time.size(); }
  bool IsGap(size_t row) const { return count[row] == 0; }
};

// A run of rows with values between two gaps (or the ends): what the line draws in one stroke. A run
// narrower than a pixel on screen draws nothing visible and needs a mark of its own.
struct TrendRun {
  size_t first = 0;
  size_t last = 0;  // inclusive
};
std::vector<TrendRun> TrendRuns(const TrendRows& rows);

// A point for every bucket with values; between two of them a gap row when the empty buckets between
// them span more than gap_seconds (the buckets are taken in time order as given).
TrendRows BuildTrendRows(std::span<const TrendBucketValues> buckets, int64_t gap_seconds);

// The row with values nearest to the time; none when there is no such row.
std::optional<size_t> NearestTrendRow(const TrendRows& rows, double time);

}  // namespace vorsta
