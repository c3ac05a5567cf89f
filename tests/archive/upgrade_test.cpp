// Archives written by the 1.5 programs (tests/archive/upgrade: made with the sample pass, a server log
// of no station, and three beacons placed by the satellite clock): a command that only reads says the
// archive needs upgrading and leaves it as it is; the first command that writes upgrades it in place,
// and the export is the same before and after. Runs on each back end.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "archive_location.h"
#include "archive_runs.h"

namespace vorsta {
namespace {

TEST(ArchiveUpgrade, AnArchiveOf15IsUpgradedInPlaceByTheFirstWriter) {
  TempFolder folder;
  const std::string location = RestoreArchiveOf15(folder);
  ASSERT_FALSE(location.empty() && HasFailure());
  if (location.empty()) GTEST_SKIP() << "no archive back end to test here";
  const auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--archive", location});
    return Finish(folder, Start(folder, VORSTA_ARCHIVE_EXE, args, 0), 0);
  };
  const std::vector<std::string> export_all = {"export",    "--from", "1970-01-01", "--to",   "2100-01-01",
                                               "--decimal", ".",      "--csv",      "all.csv"};

  const RunResult refused = run(export_all);
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_NE(refused.err.find("needs upgrading to version " + std::to_string(kArchiveVersion)),
            std::string::npos)
      << refused.err;
  // Told apart from a failure, so that a window may offer the archive all the same.
  ArchiveOpenOptions read;
  read.access = ArchiveAccess::kRead;
  EXPECT_EQ(OpenArchive(location, read).refusal, OpenRefusal::kNeedsUpgrading);

  // The untimed beacons again, from another folder: a writer, and nothing it adds changes the export.
  const RunResult imported = run({"import", std::string(VORSTA_UPGRADE_DIR) + "/untimed.kss"});
  ASSERT_EQ(imported.exit_status, 0) << imported.err;
  EXPECT_NE(imported.out.find("3 frames, 0 beacons new, 3 beacons already known, 3 receptions added"),
            std::string::npos)
      << imported.out;

  const RunResult exported = run(export_all);
  ASSERT_EQ(exported.exit_status, 0) << exported.err;
  EXPECT_EQ(ReadWholeFile(folder.File("all.csv")),
            ReadWholeFile(std::string(VORSTA_UPGRADE_DIR) + "/archive-1.5-export.csv"));

  const RunResult check = run({"check"});
  EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find(": 63 beacons, 126 receptions, consistent"), std::string::npos) << check.out;
  // The server log's receptions had no station: they are the station "unknown" now.
  const RunResult passes = run({"passes"});
  EXPECT_NE(passes.out.find("2015-02-25T13:20:05Z  2015-02-25T13:29:55Z  60       QZ9XQ,unknown"),
            std::string::npos)
      << passes.out;
  EXPECT_NE(passes.out.find("2015-02-27T13:20:04Z  2015-02-27T13:20:26Z  3        unknown"),
            std::string::npos)
      << passes.out;
}

}  // namespace
}  // namespace vorsta
