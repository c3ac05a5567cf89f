/*
 * Tests the all-channels CSV. BuildAllChannelsCsv writes a header naming every catalogue channel,
 * then one CR LF line per record of the store's current load. Each line is the time text followed
 * by every channel's value with two decimals. Fields are separated by semicolons, with one more
 * semicolon after the last field. WriteExports writes the same text to the requested path when
 * all_channels_csv is set.
 */
#include "export/channel_csv.h"

#include <gtest/gtest.h>

#include <limits>

#include "export/exports.h"
#include "support/temp_folder.h"

namespace vorsta {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Record n holds n + c / 100 in channel c, with a few values of their own.
void FillStore(RecordStore& store, int count) {
  for (int n = 1; n <= count; ++n) {
    TelemetryRecord* record = store.Append();
    ASSERT_NE(record, nullptr);
    // Channel c of record n holds n + c / 100, so record 2 has 2.00 in channel 0 and 3.24 in
    // channel 124.
    for (int c = 0; c < kChannelCount; ++c) record->value[static_cast<size_t>(c)] = n + c / 100.0;
    // Seconds 11, 12 and 13 tie each line to its record; the leading blank must survive into the
    // output.
    record->time_text = " 2015-02-25 13:25:1" + std::to_string(n) + " UTC";
  }
}

TEST(AllChannelsCsv, HeaderNamesEveryChannelInOrder) {
  RecordStore store;
  const std::vector<std::string> lines = CrLfLines(BuildAllChannelsCsv(store, '.'));

  ASSERT_EQ(lines.size(), 1u) << "with no record only the header is written";
  const std::string& header = lines[0];
  EXPECT_EQ(header.rfind("UTC;RTC Unix Time;NumResets;avgNumActiveTasks1;", 0), 0u) << header;
  EXPECT_TRUE(header.ends_with(";Mag Fc Y-;Mag Fc Y+;")) << header;
  const std::vector<std::string> fields = SplitFields(header);
  // The 127 fields are the time, 125 channels, and the empty field after the trailing semicolon.
  ASSERT_EQ(fields.size(), 127u) << "126 fields and the trailing separator";
  for (int c = 0; c < kChannelCount; ++c) {
    EXPECT_EQ(fields[static_cast<size_t>(c) + 1], kChannelCatalogue[static_cast<size_t>(c)].name);
  }
  EXPECT_EQ(fields.back(), "");
}

TEST(AllChannelsCsv, OneLinePerValidRecordWithTwoDecimalValues) {
  RecordStore store;
  FillStore(store, 3);
  // Record numbers start at 1, so this is the second record. The const_cast lets the test change
  // values the store already holds.
  TelemetryRecord& second = const_cast<TelemetryRecord&>(store.Record(2));
  second.value[1] = 1234.5;
  second.value[2] = 0;
  second.value[3] = -0.125;
  second.value[4] = kNaN;

  const std::vector<std::string> lines = CrLfLines(BuildAllChannelsCsv(store, '.'));
  // The header plus three records.
  ASSERT_EQ(lines.size(), 4u);
  const std::vector<std::string> fields = SplitFields(lines[2]);
  ASSERT_EQ(fields.size(), 127u);
  EXPECT_EQ(fields[0], " 2015-02-25 13:25:12 UTC") << "time text as stored, not trimmed";
  EXPECT_EQ(fields[1], "2.00");
  EXPECT_EQ(fields[2], "1234.50");
  EXPECT_EQ(fields[3], "0.00");
  // -0.125 rounds away from zero to -0.13.
  EXPECT_EQ(fields[4], "-0.13");
  EXPECT_EQ(fields[5], "") << "a missing value is an empty field";
  // Field 125 is channel 124 of record 2: 2 + 124 / 100 = 3.24.
  EXPECT_EQ(fields[125], "3.24");
  EXPECT_EQ(fields[126], "");
  EXPECT_TRUE(lines[3].starts_with(" 2015-02-25 13:25:13 UTC;3.00;3.01;"));
}

TEST(AllChannelsCsv, OnlyRecordsOfTheCurrentLoadAreWritten) {
  RecordStore store;
  FillStore(store, 5);
  store.Reset();
  FillStore(store, 2);
  // Only the two records appended after Reset are written, plus the header: three lines.
  EXPECT_EQ(CrLfLines(BuildAllChannelsCsv(store, '.')).size(), 3u);
}

TEST(AllChannelsCsv, DecimalSeparatorIsTheCallers) {
  RecordStore store;
  FillStore(store, 1);
  const std::vector<std::string> lines = CrLfLines(BuildAllChannelsCsv(store, ','));
  // Only the decimal separator changes; fields are still separated by semicolons.
  EXPECT_TRUE(lines[1].starts_with(" 2015-02-25 13:25:11 UTC;1,00;1,01;1,02;")) << lines[1];
}

TEST(AllChannelsCsv, TheExportPathWritesTheFile) {
  TempFolder folder;
  RecordStore store;
  FillStore(store, 2);
  const std::string path = folder.File(kAllChannelsCsvName);
  ExportRequest request;
  request.all_channels_csv = true;
  request.all_channels_csv_path = path;
  const std::vector<WriteResult> results = WriteExports(store, request);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].ok) << results[0].error;
  // The export path writes with the full stop as decimal separator.
  EXPECT_EQ(ReadWholeFile(path), BuildAllChannelsCsv(store, '.'));
}

}  // namespace
}  // namespace vorsta
