// Runs the built vorsta-archive: the sample pass from two sources, imports killed mid-file, two
// writers at once, a full disk, and command lines it refuses.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "archive/archive.h"
#include "archive_runs.h"

namespace vorsta {
namespace {

RunResult Archive(const TempFolder& folder, std::vector<std::string> args, rlim_t file_limit = 0) {
  args.insert(args.begin(), {"--archive", "archive.sqlite"});
  return Finish(folder, Start(folder, VORSTA_ARCHIVE_EXE, args, 0, file_limit), 0);
}

void ExpectConsistent(const TempFolder& folder, const std::string& beacons) {
  const RunResult check = Archive(folder, {"check"});
  EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find(": " + beacons + " beacons,"), std::string::npos) << check.out;
}

TEST(VorstaArchive, ThePassFromTwoSourcesIsOneBeaconPerTransmission) {
  TempFolder folder;
  const std::vector<std::string> import = {"import", "--station", "QZ9XQ", Sample("pass.kss"),
                                           Sample("pass_71146.log")};
  const RunResult first = Archive(folder, import);
  ASSERT_EQ(first.exit_status, 0) << first.err;
  EXPECT_NE(
      first.out.find("pass.kss: 135 frames, 60 beacons new, 0 beacons already known, 60 receptions added"),
      std::string::npos)
      << first.out;
  EXPECT_NE(
      first.out.find("pass_71146.log: 63 frames, 0 beacons new, 60 beacons already known, 60 receptions"),
      std::string::npos)
      << first.out;
  const RunResult again = Archive(folder, import);
  ASSERT_EQ(again.exit_status, 0) << again.err;
  EXPECT_NE(again.out.find("135 frames, 0 beacons new, 60 beacons already known, 0 receptions added"),
            std::string::npos)
      << again.out;
  ExpectConsistent(folder, "60");
  EXPECT_NE(Archive(folder, {"check"}).out.find("120 receptions"), std::string::npos);

  const RunResult passes = Archive(folder, {"passes"});
  EXPECT_NE(passes.out.find("2015-02-25T13:20:05Z  2015-02-25T13:29:55Z  60       QZ9XQ"), std::string::npos)
      << passes.out;

  const RunResult exported = Archive(folder, {"export", "--from", "2015-02-25", "--to", "2015-02-26",
                                              "--decimal", ".", "--csv", "archive.csv"});
  ASSERT_EQ(exported.exit_status, 0) << exported.err;
  std::filesystem::create_directory(folder.Path() / "decoded");
  const std::string decode = "cd '" + folder.File("decoded") + "' && '" + VORSTA_DECODE_EXE +
                             "' --csv --decimal . '" + Sample("pass.kss") + "' 2>/dev/null";
  ASSERT_EQ(std::system(decode.c_str()), 0);
  const std::string expected = ReadWholeFile(folder.File("decoded/all_vorsta.csv"));
  ASSERT_EQ(CrLfLines(expected).size(), 61u);
  EXPECT_EQ(ReadWholeFile(folder.File("archive.csv")), expected);

  const RunResult trend = Archive(folder, {"trend", "Battery Volt", "--from", "2015-02-25T13:20", "--to",
                                           "2015-02-25T13:30", "--points", "5"});
  ASSERT_EQ(trend.exit_status, 0) << trend.err;
  EXPECT_NE(trend.out.find("2015-02-25T13:28:00Z;"), std::string::npos) << trend.out;
  EXPECT_EQ(
      Archive(folder, {"trend", "26", "--from", "2015-02-25T13:20", "--to", "2015-02-25T13:30"}).exit_status,
      0);
}

// An import killed at any moment keeps whole files or nothing of them, and importing again completes it.
TEST(VorstaArchive, AnImportKilledMidFileLosesNothingKept) {
  TempFolder folder;
  const std::string first = WriteKissLog(folder, "first.kss", 0, 6000);
  const std::string second = WriteKissLog(folder, "second.kss", 6000, 6000);
  ASSERT_TRUE(OpenArchive(folder.File("archive.sqlite")).store);
  for (const int delay_ms : {30, 150, 400}) {
    const pid_t pid =
        Start(folder, VORSTA_ARCHIVE_EXE, {"--archive", "archive.sqlite", "import", first, second}, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    kill(pid, SIGKILL);
    const RunResult killed = Finish(folder, pid, 1);
    const RunResult check = Archive(folder, {"check"});
    EXPECT_EQ(check.exit_status, 0) << delay_ms << " ms: " << check.out << check.err;
    // What the killed run reported as kept is there.
    if (killed.out.find("second.kss") != std::string::npos) {
      EXPECT_NE(check.out.find(": 12000 beacons"), std::string::npos) << check.out;
    } else if (killed.out.find("first.kss") != std::string::npos) {
      EXPECT_EQ(check.out.find(": 0 beacons"), std::string::npos) << check.out;
    }
  }
  const RunResult complete = Archive(folder, {"import", first, second});
  ASSERT_EQ(complete.exit_status, 0) << complete.err;
  ExpectConsistent(folder, "12000");
}

TEST(VorstaArchive, TwoImportsAtOnceBothSucceed) {
  TempFolder folder;
  const std::string a = WriteKissLog(folder, "a.kss", 0, 3000);
  const std::string b = WriteKissLog(folder, "b.kss", 2000, 3000);
  ASSERT_TRUE(OpenArchive(folder.File("archive.sqlite")).store) << "the archive exists before both start";
  const pid_t first = Start(folder, VORSTA_ARCHIVE_EXE, {"--archive", "archive.sqlite", "import", a}, 1);
  const pid_t second = Start(folder, VORSTA_ARCHIVE_EXE, {"--archive", "archive.sqlite", "import", b}, 2);
  const RunResult one = Finish(folder, first, 1);
  const RunResult two = Finish(folder, second, 2);
  EXPECT_EQ(one.exit_status, 0) << one.err;
  EXPECT_EQ(two.exit_status, 0) << two.err;
  ExpectConsistent(folder, "5000");
}

TEST(VorstaArchive, AFullDiskStopsTheImportAndHarmsNothing) {
  TempFolder folder;
  const std::string small = WriteKissLog(folder, "small.kss", 0, 20);
  const std::string big = WriteKissLog(folder, "big.kss", 20, 6000);
  ASSERT_EQ(Archive(folder, {"import", small}).exit_status, 0);
  const RunResult full = Archive(folder, {"import", big, small}, 2 * 1024 * 1024);
  EXPECT_EQ(full.exit_status, 1);
  EXPECT_NE(full.err.find("big.kss"), std::string::npos) << full.err;
  EXPECT_NE(full.err.find("import stopped"), std::string::npos) << full.err;
  ExpectConsistent(folder, "20");
  ASSERT_EQ(Archive(folder, {"import", big}).exit_status, 0);
  ExpectConsistent(folder, "6020");
}

// Only an import or a copy's destination creates an archive: every reading command names the missing
// location, exits 1 and leaves no file or folder behind.
TEST(VorstaArchive, CommandsThatOnlyReadCreateNothing) {
  TempFolder folder;
  const std::string missing = folder.File("typo/archive.sqlite");
  const std::vector<std::vector<std::string>> reads = {
      {"passes"},
      {"check"},
      {"export", "--from", "2015-01-01", "--to", "2016-01-01", "--csv", "x.csv"},
      {"trend", "26", "--from", "2015-01-01", "--to", "2016-01-01"},
  };
  for (std::vector<std::string> args : reads) {
    args.insert(args.begin(), {"--archive", missing});
    const RunResult run = Finish(folder, Start(folder, VORSTA_ARCHIVE_EXE, args, 0), 0);
    EXPECT_EQ(run.exit_status, 1) << args[2];
    EXPECT_NE(run.err.find("there is no archive '" + missing + "'"), std::string::npos) << run.err;
  }
  const RunResult copy =
      Finish(folder, Start(folder, VORSTA_ARCHIVE_EXE, {"copy", missing, folder.File("b.sqlite")}, 0), 0);
  EXPECT_EQ(copy.exit_status, 1);
  EXPECT_NE(copy.err.find(missing), std::string::npos) << copy.err;
  EXPECT_FALSE(std::filesystem::exists(folder.File("typo")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("b.sqlite")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("x.csv")));
}

TEST(VorstaArchive, RefusesWhatItCannotUse) {
  TempFolder folder;
  const std::string notes = folder.Write("notes.txt", "no archive\n");
  const RunResult foreign =
      Finish(folder, Start(folder, VORSTA_ARCHIVE_EXE, {"--archive", notes, "check"}, 0), 0);
  EXPECT_EQ(foreign.exit_status, 1);
  EXPECT_NE(foreign.err.find(notes), std::string::npos) << foreign.err;
  EXPECT_EQ(ReadWholeFile(notes), "no archive\n");

  const RunResult missing = Archive(folder, {"import", "missing.kss"});
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_NE(missing.err.find("missing.kss"), std::string::npos) << missing.err;

  const RunResult onto_archive =
      Archive(folder, {"export", "--from", "2015-01-01", "--to", "2016-01-01", "--csv", "archive.sqlite"});
  EXPECT_EQ(onto_archive.exit_status, 1);
  ExpectConsistent(folder, "0");

  const std::vector<std::vector<std::string>> bad = {
      {},
      {"fly"},
      {"import"},
      {"export", "--from", "2015-02-25"},
      {"export", "--from", "2015-02-26", "--to", "2015-02-25"},
      {"passes", "--from", "yesterday"},
      {"trend", "--from", "2015-02-25", "--to", "2015-02-26"},
      {"trend", "Warp Speed", "--from", "2015-02-25", "--to", "2015-02-26"},
      {"trend", "125", "--from", "2015-02-25", "--to", "2015-02-26"},
      {"trend", "26", "--from", "2015-02-25", "--to", "2015-02-26", "--points", "0"},
      {"check", "--station"},
  };
  for (const auto& args : bad) {
    const RunResult run = Archive(folder, args);
    EXPECT_EQ(run.exit_status, 2) << (args.empty() ? "" : args[0]);
    EXPECT_FALSE(run.err.empty());
  }
  EXPECT_EQ(Archive(folder, {"--version"}).out, "vorsta-archive 1.5\n");
  EXPECT_NE(Archive(folder, {"--help"}).out.find("Usage: vorsta-archive"), std::string::npos);
}

}  // namespace
}  // namespace vorsta
