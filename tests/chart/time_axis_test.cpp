// The time axis of the history and group charts: the records' times only when all are known, round
// steps that keep labels apart, and ticks labelled with the date where a day begins.
#include "chart/time_axis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ingest/civil_time.h"

namespace vorsta {
namespace {

constexpr int64_t kMorning = 1424822400 + 13 * 3600;  // 2015-02-25 13:00:00 UTC

RecordStore StoreOf(const std::vector<std::string>& time_texts) {
  RecordStore store;
  for (const std::string& text : time_texts) {
    TelemetryRecord* record = store.Append();
    record->time_text = text;
    record->unix_time = ParseUtcDateTime(std::string_view(text).substr(0, 19));
  }
  return store;
}

// Times that go back (two logs of one pass, opened together) are times all the same.
TEST(TimeAxis, RecordTimesOnlyWhenEveryRecordHasOne) {
  const RecordStore timed = StoreOf({"2015-02-25 13:25:10 UTC", "2015-02-25 13:25:10 UTC",
                                     "2015-02-25 13:40:00 UTC", "2015-02-25 13:25:09 UTC"});
  const auto times = RecordTimes(timed);
  ASSERT_TRUE(times.has_value());
  EXPECT_EQ(*times, (std::vector<double>{1424870710, 1424870710, 1424871600, 1424870709}));
  EXPECT_FALSE(RecordTimes(StoreOf({"2015-02-25 13:25:10 UTC", ""})).has_value());
  EXPECT_FALSE(RecordTimes(StoreOf({})).has_value());
}

TEST(TimeAxis, StepsAreRoundAndKeepLabelsApart) {
  // Where the values come from: an axis of 1000 px and labels of 60 px need at least 72 px a step.
  struct Case {
    double seconds;
    int64_t step;
  };
  for (const Case c : {Case{60, 5}, Case{100, 10}, Case{900, 120}, Case{3600, 300}, Case{10000, 900},
                       Case{86400, 7200}, Case{400 * 86400.0, 30 * 86400}}) {
    EXPECT_EQ(TimeTickStep(c.seconds, 1000, 60), c.step) << c.seconds;
  }
}

TEST(TimeAxis, TicksOnMultiplesOfTheStepWithTheDateWhereADayBegins) {
  const std::vector<TimeTick> ticks = TimeTicks(kMorning - 1, kMorning + 31, 10);
  std::string labels;
  for (const TimeTick& tick : ticks) labels += tick.label + "|";
  EXPECT_EQ(labels, "13:00:00\n2015-02-25|13:00:10|13:00:20|13:00:30|");
  const std::vector<TimeTick> midnight =
      TimeTicks(kMorning + 11 * 3600 - 1, kMorning + 11 * 3600 + 3600, 1800);
  labels.clear();
  for (const TimeTick& tick : midnight) labels += tick.label + "|";
  EXPECT_EQ(labels, "00:00\n2015-02-26|00:30|01:00|");
  EXPECT_EQ(TimeTicks(kMorning, kMorning + 5 * 86400, 2 * 86400).front().label, "2015-02-26");
  EXPECT_TRUE(TimeTicks(10, 5, 1).empty());
}

}  // namespace
}  // namespace vorsta
