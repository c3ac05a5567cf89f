/*
 * Checks BuildRfChartData, which turns a ContinuumStore of key;value rows filled by
 * MergeContinuumText, plus a RecordStore of beacons, into chart values, labels, times and a label
 * spacing. In complete-pass mode every store row gives one value raised by the offset; it is
 * placed at its time only when every key reads as a time. In beacon-times mode each record looks
 * up the first store row of its second, giving NaN when none matches.
 */
#include "chart/rf_chart_data.h"
#include "ingest/civil_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vorsta {
namespace {

// unix_time is read from the first 19 characters, so a trailing " UTC" is dropped. An empty text
// is passed on empty.
void AddRecords(RecordStore& records, const std::vector<std::string>& time_texts) {
  for (const std::string& time_text : time_texts) {
    TelemetryRecord* record = records.Append();
    record->time_text = time_text;
    record->unix_time = ParseUtcDateTime(std::string_view(time_text).substr(0, 19));
  }
}

// Row i has minute 10 + i / 60 and second 10 + i % 60 / 2, so two rows share each second. The
// suffix ".i" keeps every key distinct, which is why the store holds exactly rows rows. Values
// cycle from -80 to -89.
std::string PassText(int rows) {
  std::string text;
  for (int i = 0; i < rows; ++i) {
    text += "2015-02-25 13:" + std::to_string(10 + i / 60) + ":" + std::to_string(10 + i % 60 / 2) + "." +
            std::to_string(i) + ";-" + std::to_string(80 + i % 10) + "\r\n";
  }
  return text;
}

TEST(RfChartCompletePass, OneRowPerStoreRowLiftedByTheOffset) {
  ContinuumStore store;
  // "short" is no time. With offset 30 the values become -85.5 + 30 = -55.5 and -70 + 30 = -40.
  MergeContinuumText("2015-02-25 13:25:10;-85.5\r\nshort;-70\r\n", store);
  const RfChartData data = BuildRfChartData(store, RecordStore{}, RfChartMode::kCompletePass, 30);
  EXPECT_EQ(data.values, (std::vector<double>{-55.5, -40}));
  EXPECT_EQ(data.labels, (std::vector<std::string>{"1", "2"}));  // a key that is no time: rows counted
  EXPECT_EQ(data.label_spacing, 1);
}

// Rows keyed by times stand at their times, in any order, labelled by them; a row of another key leaves
// the rows counted and labelled by their numbers.
TEST(RfChartCompletePass, TimesOnlyWhenEveryKeyIsATime) {
  const struct {
    const char* text;
    std::vector<double> times;
    std::vector<std::string> labels;
  } cases[] = {
      {"2015-02-25 23:59:59;-85\r\n2015-02-26 00:00:01;-84\r\n",
       {1424908799, 1424908801},
       {"23:59", "00:00"}},
      {"2015-02-25 13:25:10;-85.5\r\n2015-02-25 13:25:09;-70\r\n",
       {1424870710, 1424870709},
       {"13:25", "13:25"}},
      {"2015-02-25 13:25:10;-85.5\r\nshort;-70\r\n", {}, {"1", "2"}},
  };
  // The first case crosses midnight and its times still rise. The second keeps store order rather
  // than sorting (…710 before …709).
  for (const auto& c : cases) {
    ContinuumStore store;
    MergeContinuumText(c.text, store);
    const RfChartData data = BuildRfChartData(store, RecordStore{}, RfChartMode::kCompletePass, 0);
    EXPECT_EQ(data.times, c.times) << c.text;
    EXPECT_EQ(data.labels, c.labels) << c.text;
  }
}

// Spacing: rows / 50 rounded half to even, at least 1 (120 -> 2.4 -> 2, 125 -> 2.5 -> 2, 175 -> 3.5 -> 4).
TEST(RfChartCompletePass, LabelSpacingFollowsTheRowCount) {
  const std::vector<std::pair<int, int>> cases = {{0, 1}, {25, 1}, {120, 2}, {125, 2}, {175, 4}};
  for (const auto& [rows, spacing] : cases) {
    ContinuumStore store;
    // 0 rows still gives spacing 1.
    MergeContinuumText(PassText(rows), store);
    ASSERT_EQ(store.RowCount(), static_cast<size_t>(rows));
    const RfChartData data = BuildRfChartData(store, RecordStore{}, RfChartMode::kCompletePass, 0);
    EXPECT_EQ(data.values.size(), static_cast<size_t>(rows));
    EXPECT_EQ(data.label_spacing, spacing) << rows << " rows";
  }
}

TEST(RfChartCompletePass, OffsetStaysWithin0To100) {
  ContinuumStore store;
  MergeContinuumText("t;-85.5", store);
  // The offset is clamped: -20 acts as 0, and 250 acts as 100, giving -85.5 + 100 = 14.5.
  EXPECT_EQ(BuildRfChartData(store, RecordStore{}, RfChartMode::kCompletePass, -20).values[0], -85.5);
  EXPECT_EQ(BuildRfChartData(store, RecordStore{}, RfChartMode::kCompletePass, 250).values[0], 14.5);
}

TEST(RfChartBeaconTimes, EachBeaconTakesTheFirstRowOfItsSecond) {
  ContinuumStore store;
  // Two keys share their first 19 characters: the earlier row in the store decides.
  MergeContinuumText(
      "2015-02-25 13:25:10.0;-85.5\r\n2015-02-25 13:25:10.5;-70\r\n2015-02-25 13:25:20;-90\r\n", store);
  RecordStore records;
  AddRecords(records, {"2015-02-25 13:25:20 UTC", "2015-02-25 13:25:10 UTC", "2015-02-25 13:25:15 UTC",
                       "2015-02-25 13:25:20 UTC"});
  // With offset 10, the record at :20 gives -90 + 10 = -80. The one at :10 takes the .0 row first,
  // -85.5 + 10 = -75.5. No row matches :15, so it gets NaN, and the repeated :20 gets -80 again.
  const RfChartData data = BuildRfChartData(store, records, RfChartMode::kBeaconTimes, 10);
  ASSERT_EQ(data.values.size(), 4u);
  EXPECT_EQ(data.values[0], -80);
  EXPECT_EQ(data.values[1], -75.5);
  EXPECT_TRUE(std::isnan(data.values[2]));
  EXPECT_EQ(data.values[3], -80);
  EXPECT_EQ(data.labels, (std::vector<std::string>{"13:25:20", "13:25:10", "13:25:15", "13:25:20"}));
  EXPECT_EQ(data.times, (std::vector<double>{1424870720, 1424870710, 1424870715, 1424870720}));
  // Beacon-times mode sets no spacing; labels carry the full time of each record.
  EXPECT_EQ(data.label_spacing, std::nullopt);
}

// Beacons from a KISS log read before any server log have an empty time text.
TEST(RfChartBeaconTimes, EmptyTimeTextsMatchNothing) {
  ContinuumStore store;
  MergeContinuumText(";-85\r\n2015-02-25 13:25:10;-85.5\r\n", store);
  RecordStore records;
  AddRecords(records, {"", ""});
  // The row keyed by an empty text matches no empty time text either. With no record time, times
  // stay empty and labels fall back to counts.
  const RfChartData data = BuildRfChartData(store, records, RfChartMode::kBeaconTimes, 0);
  ASSERT_EQ(data.values.size(), 2u);
  EXPECT_TRUE(std::isnan(data.values[0]));
  EXPECT_TRUE(std::isnan(data.values[1]));
  EXPECT_TRUE(data.times.empty());
  EXPECT_EQ(data.labels, (std::vector<std::string>{"1", "2"}));
}

TEST(RfChartBeaconTimes, OnlyValidRecordsGiveRows) {
  ContinuumStore store;
  MergeContinuumText("2015-02-25 13:25:10;-85.5\r\n", store);
  RecordStore records;
  AddRecords(records, {"2015-02-25 13:25:10 UTC", "2015-02-25 13:25:10 UTC"});
  records.Reset();
  AddRecords(records, {"2015-02-25 13:25:11 UTC"});
  // After Reset only the record added later gives a row, and no store row matches 13:25:11.
  const RfChartData data = BuildRfChartData(store, records, RfChartMode::kBeaconTimes, 0);
  ASSERT_EQ(data.values.size(), 1u);
  EXPECT_TRUE(std::isnan(data.values[0]));
}

TEST(RfChart, EmptyStoreGivesNoRowsInCompletePass) {
  RecordStore records;
  AddRecords(records, {"2015-02-25 13:25:10 UTC"});
  // Complete-pass mode follows the store alone, while beacon-times mode still gives one NaN per
  // record.
  const RfChartData pass = BuildRfChartData(ContinuumStore{}, records, RfChartMode::kCompletePass, 0);
  EXPECT_TRUE(pass.values.empty());
  EXPECT_TRUE(pass.labels.empty());
  const RfChartData beacons = BuildRfChartData(ContinuumStore{}, records, RfChartMode::kBeaconTimes, 0);
  ASSERT_EQ(beacons.values.size(), 1u);
  EXPECT_TRUE(std::isnan(beacons.values[0]));
}

}  // namespace
}  // namespace vorsta
