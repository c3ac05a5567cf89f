// The alarm list as a CSV file: its lines, and that it never replaces an input.
#include "limits/alarm_csv.h"

#include <gtest/gtest.h>

#include "limits/limits_file.h"
#include "support/temp_folder.h"

namespace vorsta {
namespace {

TEST(AlarmCsv, OneLinePerAlarmWithTheLimitCrossedAndTheNote) {
  // The note holds a semicolon and escaped quotes, both of which force CSV quoting.
  const LimitsRead read = ParseLimits(
      "sets:\n  nominal:\n    \"Battery Volt\": {red_low: 6.5, yellow_low: 7, note: \"battery; check "
      "\\\"mode\\\"\"}\n",
      "f.yaml");
  ASSERT_TRUE(read.limits) << read.error;
  RecordStore store;
  // Record 1 at 7.5 is within the limits, record 2 at 6.75 is below yellow_low 7, and record 3 at
  // 6.25 is below red_low 6.5.
  for (const double volts : {7.5, 6.75, 6.25}) {
    TelemetryRecord* record = store.Append();
    record->time_text = "2015-02-25 13:20:05 UTC";
    record->value[26] = volts;
  }
  LoadLimitStates states(read.limits->Active());
  states.Update(store);

  // Fields are separated by semicolons, so a comma decimal mark as in 6,75 stays unambiguous. The
  // nominal record 1 gives no line, and the note is quoted with its quotes doubled.
  EXPECT_EQ(
      BuildAlarmCsv(states.Alarms(store), states.Set(), ','),
      "UTC;record;channel;value;limit;limit value;state;note\r\n"
      "2015-02-25 13:20:05 UTC;2;Battery Volt;6,75;yellow_low;7;yellow;\"battery; check \"\"mode\"\"\"\r\n"
      "2015-02-25 13:20:05 UTC;3;Battery Volt;6,25;red_low;6,5;red;\"battery; check \"\"mode\"\"\"\r\n");

  TempFolder folder;
  const std::string log = folder.Write("pass.kss", "log bytes");
  // The target path is one of the inputs, so the write is refused and the log keeps its bytes; an
  // empty alarm list still writes the header.
  const WriteResult refused = WriteAlarmCsv(log, states.Alarms(store), states.Set(), '.', {log});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(ReadWholeFile(log), "log bytes");
  const WriteResult written = WriteAlarmCsv(folder.File("alarms.csv"), {}, states.Set(), '.', {log});
  EXPECT_TRUE(written.ok) << written.error;
  EXPECT_EQ(ReadWholeFile(folder.File("alarms.csv")),
            "UTC;record;channel;value;limit;limit value;state;note\r\n");
}

}  // namespace
}  // namespace vorsta
