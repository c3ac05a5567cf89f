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

// What only a full store, a repaired or unrepairable log and an unreadable log show.
TEST(LoadReport, ReportsDropsRepairsAndFilesThatCannotBeRead) {
  std::ostringstream err;
  LoadReport report(err);

  FileReadSummary dropped = ServerLogSummary();
  dropped.records_dropped = 1;
  dropped.line_ends_repaired = true;
  report.OnFileStarted({"p.log", LogKind::kServerLog});
  report.OnFileFinished(dropped);
  EXPECT_FALSE(report.HadReadError());

  FileReadSummary read_only = ServerLogSummary();
  read_only.repair_error = "cannot repair the line ends of p.log: Permission denied";
  report.OnFileFinished(read_only);
  EXPECT_FALSE(report.HadReadError()) << "the log was read: no record is lost";

  FileReadSummary missing;
  missing.path = "missing.kss";
  missing.error = "cannot open missing.kss: No such file or directory";
  report.OnFileStarted({"missing.kss", LogKind::kKiss});
  report.OnFileFinished(missing);
  EXPECT_TRUE(report.HadReadError());

  EXPECT_EQ(err.str(),
            "p.log (server log): 300 bytes, 5 lines, 4 beacons, 1 line skipped, 1 record dropped: the store "
            "holds 10000, line ends repaired (LF to CR LF)\n"
            "p.log (server log): 300 bytes, 5 lines, 4 beacons, 1 line skipped\n"
            "vorsta-decode: warning: cannot repair the line ends of p.log: Permission denied\n"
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
