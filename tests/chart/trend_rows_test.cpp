// The trend chart's rows: a point per bucket with values, gaps only where no value was kept for longer
// than the pass gap, the envelope flag, and the nearest row a tooltip names.
#include "chart/trend_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vorsta {
namespace {

constexpr int64_t kGap = 1200;

TrendBucketValues Bucket(int64_t from, int64_t to, int64_t count, double mean = 1) {
  return {from, to, count, mean - 1, mean + 1, mean};
}

// The rows as text: a time per value row, "gap" per gap row.
std::string Shape(const TrendRows& rows) {
  std::string shape;
  for (size_t i = 0; i < rows.Size(); ++i) {
    if (!shape.empty()) shape += ' ';
    shape += rows.IsGap(i) ? std::string("gap") : std::to_string(static_cast<int64_t>(rows.time[i]));
  }
  return shape;
}

TEST(TrendRows, GapsOnlyWhereNothingWasKeptForLongerThanThePassGap) {
  struct Case {
    const char* what;
    std::vector<TrendBucketValues> buckets;
    std::string shape;
  };
  const std::vector<Case> cases = {
      {"no bucket", {}, ""},
      {"only empty buckets", {Bucket(0, 100, 0), Bucket(100, 200, 0)}, ""},
      {"adjacent buckets", {Bucket(0, 100, 3), Bucket(100, 200, 2)}, "50 150"},
      {"an empty stretch within a pass",
       {Bucket(0, 100, 3), Bucket(100, 1300, 0), Bucket(1300, 1400, 1)},
       "50 1350"},
      {"an empty stretch longer than the gap",
       {Bucket(0, 100, 3), Bucket(100, 700, 0), Bucket(700, 1301, 0), Bucket(1301, 1401, 1)},
       "50 gap 1351"},
      {"empty buckets at the ends",
       {Bucket(0, 5000, 0), Bucket(5000, 5100, 1), Bucket(5100, 9000, 0)},
       "5050"},
      {"two passes a day apart",
       {Bucket(0, 60, 2), Bucket(60, 86400, 0), Bucket(86400, 86460, 2), Bucket(86460, 86520, 1)},
       "30 gap 86430 86490"},
  };
  for (const Case& c : cases) {
    const TrendRows rows = BuildTrendRows(c.buckets, kGap);
    EXPECT_EQ(Shape(rows), c.shape) << c.what;
    for (size_t i = 0; i < rows.Size(); ++i) {
      EXPECT_EQ(std::isnan(rows.mean[i]), rows.IsGap(i)) << c.what;
      EXPECT_EQ(std::isnan(rows.min[i]), rows.IsGap(i)) << c.what;
      EXPECT_EQ(std::isnan(rows.max[i]), rows.IsGap(i)) << c.what;
      if (i > 0) {
        EXPECT_LT(rows.time[i - 1], rows.time[i]) << c.what;
      }
    }
  }
}

TEST(TrendRows, KeepsEachBucketsValuesAndRange) {
  const std::vector<TrendBucketValues> buckets = {{10, 20, 4, -2.5, 7, 1.25}};
  const TrendRows rows = BuildTrendRows(buckets, kGap);
  ASSERT_EQ(rows.Size(), 1u);
  EXPECT_EQ(rows.min[0], -2.5);
  EXPECT_EQ(rows.max[0], 7);
  EXPECT_EQ(rows.mean[0], 1.25);
  EXPECT_EQ(rows.from[0], 10);
  EXPECT_EQ(rows.to[0], 20);
  EXPECT_EQ(rows.count[0], 4);
}

TEST(TrendRows, EnvelopeOnlyWhenABucketHoldsSeveralValues) {
  const std::vector<TrendBucketValues> single = {Bucket(0, 10, 1), Bucket(10, 20, 0), Bucket(20, 30, 1)};
  EXPECT_FALSE(BuildTrendRows(single, kGap).envelope);
  const std::vector<TrendBucketValues> several = {Bucket(0, 10, 1), Bucket(10, 20, 2)};
  EXPECT_TRUE(BuildTrendRows(several, kGap).envelope);
}

TEST(TrendRows, RunsAreTheRowsBetweenGaps) {
  const std::vector<TrendBucketValues> buckets = {
      Bucket(0, 60, 2),       Bucket(60, 5000, 0),     Bucket(5000, 5100, 1),    Bucket(5100, 5200, 3),
      Bucket(5200, 90000, 0), Bucket(90000, 90100, 1), Bucket(90100, 200000, 0), Bucket(200000, 200100, 5)};
  const TrendRows rows = BuildTrendRows(buckets, kGap);
  ASSERT_EQ(Shape(rows), "30 gap 5050 5150 gap 90050 gap 200050");
  std::string runs;
  for (const TrendRun& run : TrendRuns(rows))
    runs += std::to_string(run.first) + "-" + std::to_string(run.last) + " ";
  EXPECT_EQ(runs, "0-0 2-3 5-5 7-7 ");
  EXPECT_TRUE(TrendRuns(BuildTrendRows({}, kGap)).empty());
}

TEST(TrendRows, NearestRowPassesOverGaps) {
  const std::vector<TrendBucketValues> buckets = {Bucket(0, 100, 1), Bucket(100, 5000, 0),
                                                  Bucket(5000, 5100, 1), Bucket(5100, 5200, 1)};
  const TrendRows rows = BuildTrendRows(buckets, kGap);
  ASSERT_EQ(Shape(rows), "50 gap 5050 5150");
  struct Case {
    double time;
    size_t row;
  };
  for (const Case c : {Case{-100, 0}, Case{50, 0}, Case{2000, 0}, Case{2600, 2}, Case{5090, 2}, Case{5110, 3},
                       Case{1e9, 3}}) {
    const auto nearest = NearestTrendRow(rows, c.time);
    ASSERT_TRUE(nearest.has_value()) << c.time;
    EXPECT_EQ(*nearest, c.row) << c.time;
  }
  EXPECT_FALSE(NearestTrendRow(BuildTrendRows({}, kGap), 0).has_value());
}

}  // namespace
}  // namespace vorsta
