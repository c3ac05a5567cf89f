/*
 * Tests the TLM text report. TlmReportInputOf turns a record into the value texts and satellite
 * time the window shows. BuildTlmReport lays these out as 66 CR LF lines of fixed-width pieces,
 * each padded with PadRight. WriteExports writes the report of a chosen record beside the log,
 * with the extension tlm.
 */
#include "export/tlm_report.h"

#include <gtest/gtest.h>

#include <limits>

#include "export/exports.h"
#include "support/temp_folder.h"

namespace vorsta {
namespace {

TEST(TlmReport, PadRightAppendsBlanksAndNeverCuts) {
  struct Case {
    const char* text;
    int width;
    const char* padded;
  };
  // A text longer than the width, or a width of 0, comes back unchanged.
  const Case cases[] = {
      {"abc", 5, "abc  "}, {"abc", 3, "abc"}, {"abcdef", 3, "abcdef"}, {"", 2, "  "}, {"abc", 0, "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(PadRight(c.text, c.width), c.padded) << c.text << " " << c.width;
}

TelemetryRecord SampleRecord() {
  TelemetryRecord record;
  for (int c = 0; c < kChannelCount; ++c) record.value[static_cast<size_t>(c)] = c + 0.5;
  // Channel 0 holds a Unix time, shown as seconds and a date. Channel 123 is missing, which yields
  // an empty value field.
  record.value[0] = 1424870710;
  record.value[1] = 3;
  record.value[123] = std::numeric_limits<double>::quiet_NaN();
  return record;
}

TEST(TlmReport, InputIsWhatTheWindowShows) {
  const TlmReportInput input = TlmReportInputOf(SampleRecord(), ValueTextStyle{','});
  EXPECT_EQ(input.value_texts[0], "1424870710 sec  -> 2015-02-25 13:25:10");
  EXPECT_EQ(input.value_texts[1], "3");
  // Channel 2 is shown with two decimals and the style's comma. Channel 5 is shown as a whole
  // number, so 5.5 rounds to the even 6.
  EXPECT_EQ(input.value_texts[2], "2,50");
  EXPECT_EQ(input.value_texts[5], "6") << "Whole: 5.5 goes to the even neighbour";
  EXPECT_EQ(input.value_texts[123], "");
  EXPECT_EQ(input.satellite_time, "2015-02-25 13:25:10");
}

TEST(TlmReport, SixtySixLinesOfFixedPieces) {
  const std::string text = BuildTlmReport(TlmReportInputOf(SampleRecord(), ValueTextStyle{}));
  const std::vector<std::string> lines = CrLfLines(text);

  // The report has four heading lines, then channels 0 to 123 in pairs on 62 lines: 4 + 62 = 66.
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[0], std::string("VORSTA Telemetry Decoder   ") + kTlmCredit);
  EXPECT_EQ(lines[1], std::string(52, '='));
  EXPECT_EQ(lines[2], "Satellite Time: 2015-02-25 13:25:10");
  EXPECT_EQ(lines[3], "");
  // Channel 0's long value text pushes the rest of its line to the right.
  EXPECT_EQ(lines[4], PadRight("RTC Unix Time", 32) + "1424870710 sec  -> 2015-02-25 13:25:10" +
                          PadRight("sec", 10) + " |  " + PadRight("NumResets", 32) + PadRight("3", 10) +
                          std::string(8, ' '));
  // Each half is a name padded to 32, a value padded to 10 and a unit padded to 10. The halves are
  // joined by " |  ", and the right unit is padded to 8. Channels 2 and 3 have no unit, so only
  // blanks fill it. The default style gives 2.50 with a full stop.
  EXPECT_EQ(lines[5], PadRight("avgNumActiveTasks1", 32) + PadRight("2.50", 10) + std::string(10, ' ') +
                          " |  " + PadRight("avgNumActiveTasks5", 32) + PadRight("3.50", 10) +
                          std::string(8, ' '));
  // The last pair is 122 and 123 (channel 124 is not in the report); the last unit is padded to 8.
  EXPECT_EQ(lines[65], PadRight("Mag Fc X+", 32) + PadRight("122.50", 10) + PadRight("Gauss", 10) + " |  " +
                           PadRight("Mag Fc Y-", 32) + std::string(10, ' ') + "Gauss   ");
  EXPECT_EQ(text.find("Mag Fc Y+"), std::string::npos);
}

TEST(TlmReport, ASatelliteTimeThatCannotBeFormedLeavesTheLabelAlone) {
  TlmReportInput input;
  const std::vector<std::string> lines = CrLfLines(BuildTlmReport(input));
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[2], "Satellite Time: ");
}

// Through the export path: the report of the record asked for, beside the log, named after it.
TEST(TlmReport, TheExportPathWritesTheReportOfTheRecord) {
  TempFolder folder;
  RecordStore store;
  *store.Append() = SampleRecord();
  ExportRequest request;
  // Record numbers start at 1, so this asks for the only record.
  request.tlm_record = 1;
  request.log_path = folder.File("pass.kss");
  const std::vector<WriteResult> results = WriteExports(store, request);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].ok) << results[0].error;
  // The report takes the log's name with tlm in place of kss, in the same folder.
  EXPECT_EQ(results[0].path, folder.File("pass.tlm"));
  // The file must equal the report built with the default style, so the export path uses the full
  // stop.
  EXPECT_EQ(ReadWholeFile(folder.File("pass.tlm")), BuildTlmReport(SampleRecord(), ValueTextStyle{}));
}

}  // namespace
}  // namespace vorsta
