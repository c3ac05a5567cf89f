#include "cli/load_report.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vorsta {
namespace {

FileReadSummary ServerLogSummary() {
  FileReadSummary s;
  s.path = "p.log";
  s.opened = true;
  s.bytes = 300;
  s.frames = 5;
  s.beacons = 4;
  return s;
}

// What only a full store, overlong lines, times that are no times and an unreadable log show.
TEST(LoadReport, ReportsDropsFaultsAndFilesThatCannotBeRead) {
  std::ostringstream err;
  LoadReport report(err);

  FileReadSummary dropped = ServerLogSummary();
  dropped.records_dropped = 1;
  report.OnFileStarted({"p.log", LogKind::kServerLog});
  report.OnFileFinished(dropped);
  EXPECT_FALSE(report.HadReadError());

  FileReadSummary faults = ServerLogSummary();
  faults.lines_too_long = 2;
  faults.times_not_valid = 1;
  report.OnFileFinished(faults);
  EXPECT_FALSE(report.HadReadError()) << "the log was read";

  FileReadSummary missing;
  missing.path = "missing.kss";
  missing.error = "cannot open missing.kss: No such file or directory";
  report.OnFileStarted({"missing.kss", LogKind::kKiss});
  report.OnFileFinished(missing);
  EXPECT_TRUE(report.HadReadError());

  EXPECT_EQ(err.str(),
            "p.log (server log): 300 bytes, 5 lines, 4 beacons, 1 line skipped, 1 record dropped: the store "
            "holds 10000\n"
            "p.log (server log): 300 bytes, 5 lines, 4 beacons, 1 line skipped, 2 lines too long, 1 time not "
            "valid\n"
            "vorsta-decode: cannot open missing.kss: No such file or directory\n");
}

TEST(LoadReport, KissSummaryCountsEveryKindOfFrame) {
  FileReadSummary s;
  s.path = "pass.kss";
  s.opened = true;
  s.bytes = 1;
  s.frames = 9;
  s.beacons = 4;
  s.info_frames = 1;
  s.time_stamps = 3;
  s.bytes_skipped = 7;
  s.frames_too_long = 1;
  EXPECT_EQ(FileSummaryText(s, LogKind::kKiss),
            "pass.kss (KISS log): 1 byte, 9 frames, 4 beacons, 1 info frame, 3 time stamps, 7 bytes skipped, "
            "1 frame too long");
}

}  // namespace
}  // namespace vorsta
