// Runs the built vorsta-archive: the sample pass from two sources, imports killed mid-file, two
// writers at once, a full disk, and command lines it refuses.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "archive/archive.h"
#include "archive_runs.h"

namespace vorsta {
namespace {

// Every run names archive.sqlite relative to the temporary folder, where the program runs; the
// relative log and CSV names below rely on the same. The full-disk test passes 2 MiB as file_limit
// so that the import runs out of room.
RunResult Archive(const TempFolder& folder, std::vector<std::string> args, rlim_t file_limit = 0) {
  args.insert(args.begin(), {"--archive", "archive.sqlite"});
  return Finish(folder, Start(folder, VORSTA_ARCHIVE_EXE, args, 0, file_limit), 0);
}

// The leading ': ' and the comma after 'beacons' make the count match exactly, so '60' cannot
// match 6020. A check line that adds '(n without time)' after the word matches nothing, which is
// why the untimed test searches for its own text.
void ExpectConsistent(const TempFolder& folder, const std::string& beacons) {
  const RunResult check = Archive(folder, {"check"});
  EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find(": " + beacons + " beacons,"), std::string::npos) << check.out;
}

TEST(VorstaArchive, ThePassFromTwoSourcesIsOneBeaconPerTransmission) {
  TempFolder folder;
  const std::vector<std::string> import = {"import", "--station", "QZ9XQ", Sample("pass.kss"),
                                           Sample("pass_71146.log")};
  // The 135 frames of pass.kss yield 60 beacons. The server log's 63 frames add no beacon, only a
  // second reception for each of the same 60.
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
  // Importing the same two files again adds no reception: a beacon already received from a source
  // is not counted twice for it.
  const RunResult again = Archive(folder, import);
  ASSERT_EQ(again.exit_status, 0) << again.err;
  EXPECT_NE(again.out.find("135 frames, 0 beacons new, 60 beacons already known, 0 receptions added"),
            std::string::npos)
      << again.out;
  ExpectConsistent(folder, "60");
  // 60 beacons times two sources gives 120 receptions.
  EXPECT_NE(Archive(folder, {"check"}).out.find("120 receptions"), std::string::npos);

  const RunResult passes = Archive(folder, {"passes"});
  EXPECT_NE(passes.out.find("2015-02-25T13:20:05Z  2015-02-25T13:29:55Z  60       QZ9XQ"), std::string::npos)
      << passes.out;

  const RunResult exported = Archive(folder, {"export", "--from", "2015-02-25", "--to", "2015-02-26",
                                              "--decimal", ".", "--csv", "archive.csv"});
  ASSERT_EQ(exported.exit_status, 0) << exported.err;
  // The reference CSV comes from the separate decoder, run on the KISS log alone in its own folder
  // so that its all_vorsta.csv stays apart from the archive's export. Its stderr is discarded.
  std::filesystem::create_directory(folder.Path() / "decoded");
  const std::string decode = "cd '" + folder.File("decoded") + "' && '" + VORSTA_DECODE_EXE +
                             "' --csv --decimal . '" + Sample("pass.kss") + "' 2>/dev/null";
  ASSERT_EQ(std::system(decode.c_str()), 0);
  const std::string expected = ReadWholeFile(folder.File("decoded/all_vorsta.csv"));
  // 60 beacon rows plus one more line, so the comparison below covers every beacon.
  ASSERT_EQ(CrLfLines(expected).size(), 61u);
  EXPECT_EQ(ReadWholeFile(folder.File("archive.csv")), expected);

  // Ten minutes in five points gives two-minute steps, so a point at 13:28:00 is expected. The
  // channel is named here and given by the number 26 below.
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
  // The archive exists before the first run, so each kill lands in an import rather than in the
  // archive's creation.
  ASSERT_TRUE(OpenArchive(folder.File("archive.sqlite")).store);
  // Three delays, so the kills land at different stages of the two-file import; each later run
  // imports on top of what the earlier kills left.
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
  // Importing both files again fills in whatever the kills left out, reaching 6000 + 6000 beacons.
  const RunResult complete = Archive(folder, {"import", first, second});
  ASSERT_EQ(complete.exit_status, 0) << complete.err;
  ExpectConsistent(folder, "12000");
}

TEST(VorstaArchive, TwoImportsAtOnceBothSucceed) {
  TempFolder folder;
  // a holds beacons 0 to 2999 and b holds 2000 to 4999. Their 1000 common beacons are stored once,
  // so 5000 in all.
  const std::string a = WriteKissLog(folder, "a.kss", 0, 3000);
  const std::string b = WriteKissLog(folder, "b.kss", 2000, 3000);
  ASSERT_TRUE(OpenArchive(folder.File("archive.sqlite")).store) << "the archive exists before both start";
  // Both imports start before either is waited for, so they compete for the archive. Each gets its
  // own run index, the one its Finish call names.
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
  // 20 beacons are in before the limited run, so the check afterwards shows that the stopped
  // import neither removed nor added any.
  ASSERT_EQ(Archive(folder, {"import", small}).exit_status, 0);
  // Under the 2 MiB limit the 6000-beacon log cannot be written, so the import must exit 1 and
  // name big.kss.
  const RunResult full = Archive(folder, {"import", big, small}, 2 * 1024 * 1024);
  EXPECT_EQ(full.exit_status, 1);
  EXPECT_NE(full.err.find("big.kss"), std::string::npos) << full.err;
  EXPECT_NE(full.err.find("import stopped"), std::string::npos) << full.err;
  ExpectConsistent(folder, "20");
  // Without the limit the same log goes in completely: 20 + 6000 = 6020.
  ASSERT_EQ(Archive(folder, {"import", big}).exit_status, 0);
  ExpectConsistent(folder, "6020");
}

// Readers that run while other programs import and forget see one state of the archive each: never
// damage, never a failed export. Each writer is a process of its own, so that readers also start while
// no writer is at work and go on when the next one begins.
TEST(VorstaArchive, ReadersWhileOthersWriteSeeNoDamage) {
  TempFolder folder;
  const std::string base = WriteKissLog(folder, "base.kss", 0, 4000);
  const std::string more = WriteKissLog(folder, "more.kss", 4000, 3000);
  ASSERT_EQ(Archive(folder, {"import", base}).exit_status, 0);
  std::atomic<bool> writing{true};
  std::thread writer([&] {
    // The shell loop imports more.kss and forgets it again six times. The archive swings between
    // 4000 and 7000 beacons while readers run, and ends at 4000.
    const std::string archive = std::string(VORSTA_ARCHIVE_EXE) + " --archive archive.sqlite ";
    const std::string writes = "cd '" + folder.File("") + "' && for i in 1 2 3 4 5 6; do " + archive +
                               "import more.kss && " + archive +
                               "forget --source more.kss; done >/dev/null 2>&1";
    EXPECT_EQ(std::system(writes.c_str()), 0);
    // Set only after the shell loop returns, which ends the reader loop below.
    writing = false;
  });
  int reads = 0;
  // Each round runs a check and a whole-year export, and both must succeed whatever the writers
  // are doing at that moment.
  while (writing) {
    const RunResult check = Archive(folder, {"check"});
    EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
    const RunResult exported =
        Archive(folder, {"export", "--from", "2015-01-01", "--to", "2016-01-01", "--csv", "x.csv"});
    EXPECT_EQ(exported.exit_status, 0) << exported.err;
    ++reads;
  }
  writer.join();
  // The loop must have run at least once while the writer thread was working.
  EXPECT_GT(reads, 0);
  ExpectConsistent(folder, "4000");
}

// A location reads by one rule in every program: a bare name is a service of the user's service file, as
// in the window, unless a file of that name exists; a path is a file. The command that makes an archive
// names it, once.
TEST(VorstaArchive, ABareNameIsAServiceAndANewArchiveIsNamed) {
  TempFolder folder;
  const auto import = [&](const std::string& location) {
    return Finish(folder,
                  Start(folder, VORSTA_ARCHIVE_EXE,
                        {"--archive", location, "import", "--station", "QZ9XQ", Sample("pass.kss")}, 0),
                  0);
  };
  // No file is named vorsta_nothere, so the name is taken as a service. The import must fail with
  // exit 1, name the service, and make no file.
  const RunResult service = import("vorsta_nothere");
  EXPECT_EQ(service.exit_status, 1) << service.err;
  EXPECT_NE(service.err.find("vorsta_nothere"), std::string::npos) << service.err;
  EXPECT_NE(service.err.find("service"), std::string::npos) << service.err;
  EXPECT_FALSE(std::filesystem::exists(folder.File("vorsta_nothere"))) << "no file made for a service name";

  // A new archive file is announced once, as ./mine.sqlite relative to the folder. The second
  // import into it must not repeat the notice.
  const RunResult made = import("mine.sqlite");
  EXPECT_EQ(made.exit_status, 0) << made.err;
  EXPECT_NE(made.err.find("into ./mine.sqlite, a new SQLite archive"), std::string::npos) << made.err;
  const RunResult again = import("mine.sqlite");
  EXPECT_EQ(again.err.find("a new SQLite archive"), std::string::npos) << again.err;

  // An archive file that happens to have a bare name stays a file.
  std::filesystem::rename(folder.File("mine.sqlite"), folder.File("mine"));
  // After the rename, mine is a bare name, but a file of that name exists. It is opened as the
  // archive and still holds the 60 beacons of pass.kss.
  const RunResult file =
      Finish(folder, Start(folder, VORSTA_ARCHIVE_EXE, {"--archive", "mine", "check"}, 0), 0);
  EXPECT_EQ(file.exit_status, 0) << file.err;
  EXPECT_NE(file.out.find("60 beacons"), std::string::npos) << file.out;
}

// A trigger of a crafted archive that refuses a write stops the import with SQLite's reason, also when
// the trigger gives no message, and leaves the archive as it was.
TEST(VorstaArchive, ATriggerThatRefusesAWriteStopsTheImportWithItsReason) {
  // Each case pairs a trigger body with the text stderr must show. RAISE with a message passes
  // that message through. RAISE with an empty message, under ABORT or FAIL, leaves 'constraint
  // failed'.
  const struct {
    const char* trigger;
    const char* reason;
  } cases[] = {
      {"BEFORE INSERT ON beacon BEGIN SELECT RAISE(ABORT, 'no more beacons'); END", "no more beacons"},
      {"BEFORE INSERT ON reception BEGIN SELECT RAISE(ABORT, ''); END", "constraint failed"},
      {"BEFORE INSERT ON station BEGIN SELECT RAISE(FAIL, ''); END", "constraint failed"},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case, so each trigger meets an archive holding only the 60 beacons
    // of the server log.
    TempFolder folder;
    ASSERT_EQ(Archive(folder, {"import", "--station", "QZ9XQ", Sample("pass_71146.log")}).exit_status, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.File("archive.sqlite").c_str(), &db), SQLITE_OK);
    // The trigger is added through a separate connection that is closed before the import, so the
    // file on disk carries it.
    const std::string create = std::string("CREATE TRIGGER refuse ") + c.trigger;
    EXPECT_EQ(sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    // A station not yet known and a new log. The import has to write rows into the table each
    // trigger guards.
    const RunResult run =
        Archive(folder, {"import", "--station", "QZ8XQ", WriteKissLog(folder, "new.kss", 0, 5)});
    EXPECT_EQ(run.exit_status, 1) << c.trigger << ": " << run.out << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.trigger << ": " << run.err;
    // Still 60 beacons: nothing of new.kss remains after the refusal.
    ExpectConsistent(folder, "60");
  }
}

// Only an import or a copy's destination creates an archive: every reading command names the missing
// location, exits 1 and leaves no file or folder behind.
TEST(VorstaArchive, CommandsThatOnlyReadCreateNothing) {
  TempFolder folder;
  // The path lies in a folder that does not exist, so any creation would show up as the typo
  // folder.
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
    // args[2] is the command, since --archive and the path were put in front of it.
    EXPECT_EQ(run.exit_status, 1) << args[2];
    EXPECT_NE(run.err.find("there is no archive '" + missing + "'"), std::string::npos) << run.err;
  }
  // copy takes its source and destination as arguments, not through --archive. A missing source
  // must not create the destination.
  const RunResult copy =
      Finish(folder, Start(folder, VORSTA_ARCHIVE_EXE, {"copy", missing, folder.File("b.sqlite")}, 0), 0);
  EXPECT_EQ(copy.exit_status, 1);
  EXPECT_NE(copy.err.find(missing), std::string::npos) << copy.err;
  // Neither the missing folder, the copy's destination nor the export's CSV may exist after the
  // refusals.
  EXPECT_FALSE(std::filesystem::exists(folder.File("typo")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("b.sqlite")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("x.csv")));
}

// A KISS log without time stamps whose clocks include corrupt ones: those beacons are kept without
// time, and import, passes and check count them.
TEST(VorstaArchive, BeaconsWithoutTimeAreCounted) {
  TempFolder folder;
  std::string log;
  // Three clocks ten seconds apart, plus 4000000000. By the counts expected below, exactly one of
  // the four beacons is kept without time.
  for (const int64_t clock :
       {int64_t{1424870404}, int64_t{1424870414}, int64_t{1424870424}, int64_t{4000000000}}) {
    BeaconRawValues raw{};
    raw[0] = clock;
    // raw[0] is the clock field, as in TestBeacon. Each frame is wrapped for KISS, and the log
    // carries no time stamps of its own.
    const auto frame = EncodeKissFrame(EncodeBeaconFrame(raw));
    log.append(frame.begin(), frame.end());
  }
  const std::string plain = folder.Write("plain.kss", log);
  const RunResult imported = Archive(folder, {"import", plain});
  ASSERT_EQ(imported.exit_status, 0) << imported.err;
  EXPECT_NE(
      imported.out.find("4 beacons new, 0 beacons already known, 4 receptions added, 1 beacon without time"),
      std::string::npos)
      << imported.out;
  // passes lists the untimed beacon on a line of its own, outside every pass.
  EXPECT_NE(Archive(folder, {"passes"}).out.find("\n1 beacon without time, in no pass\n"), std::string::npos);
  // check counts the untimed beacon in the total and notes it in parentheses. ExpectConsistent
  // wants a comma right after 'beacons' and so cannot be used here.
  EXPECT_NE(Archive(folder, {"check"}).out.find(": 4 beacons (1 without time), 4 receptions, consistent"),
            std::string::npos);
}

// Forgetting a log that another log of the same pass also holds: the beacons stay with their other
// receptions, and importing the log again gives the export of before.
TEST(VorstaArchive, AForgottenLogImportedAgainComesBackComplete) {
  TempFolder folder;
  // Two sources of the same 60 beacons: each beacon has one reception from pass.kss and one from
  // the server log.
  ASSERT_EQ(Archive(folder, {"import", "--station", "QZ9XQ", Sample("pass.kss"), Sample("pass_71146.log")})
                .exit_status,
            0);
  const std::vector<std::string> export_pass = {
      "export", "--from", "2015-02-25T13:20", "--to", "2015-02-25T13:30", "--decimal",
      ".",      "--csv",  "pass.csv"};
  ASSERT_EQ(Archive(folder, export_pass).exit_status, 0);
  const std::string before = ReadWholeFile(folder.File("pass.csv"));

  // A mistyped source or station forgets nothing: exit 1, naming what the archive holds.
  for (const std::vector<std::string>& mistyped :
       std::vector<std::vector<std::string>>{{"forget", "--source", "nothere.kss"},
                                             {"forget", "--source", "nothere.kss", "--dry-run"},
                                             {"forget", "--station", "QZ9XX"}}) {
    // Each mistyped selector exits 1 with nothing on stdout, with or without --dry-run. Stderr
    // names a value the archive holds: the stored pass.kss path for --source, QZ9XQ for --station.
    const RunResult run = Archive(folder, mistyped);
    EXPECT_EQ(run.exit_status, 1) << mistyped[2] << ": " << run.out << run.err;
    EXPECT_EQ(run.out, "") << mistyped[2];
    EXPECT_NE(run.err.find("nothing forgotten"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(mistyped[1] == "--source" ? Sample("pass.kss") : "QZ9XQ"), std::string::npos)
        << run.err;
  }
  // A source named as import was given it, relative to the current folder, is the source import kept.
  std::filesystem::copy_file(Sample("pass.kss"), folder.File("copy.kss"));
  ASSERT_EQ(Archive(folder, {"import", "--station", "QZ7XQ", "copy.kss"}).exit_status, 0);
  // copy.kss was imported by a relative name. ./copy.kss finds it for the dry run, and the plain
  // name finds it for the real forget.
  const RunResult relative = Archive(folder, {"forget", "--source", "./copy.kss", "--dry-run"});
  EXPECT_EQ(relative.exit_status, 0) << relative.err;
  EXPECT_NE(relative.out.find("would forget 60 receptions"), std::string::npos) << relative.out;
  ASSERT_EQ(Archive(folder, {"forget", "--source", "copy.kss"}).exit_status, 0);

  // The server log still holds all 60 beacons, so forgetting pass.kss removes 60 receptions and no
  // beacon.
  const RunResult dry = Archive(folder, {"forget", "--source", Sample("pass.kss"), "--dry-run"});
  EXPECT_EQ(dry.exit_status, 0) << dry.err;
  EXPECT_EQ(
      dry.out,
      "would forget 60 receptions: 0 beacons with no reception left, 60 beacons keep other receptions\n");
  const RunResult forgot = Archive(folder, {"forget", "--source", Sample("pass.kss")});
  EXPECT_EQ(forgot.exit_status, 0) << forgot.err;
  EXPECT_EQ(forgot.out,
            "forgot 60 receptions: 0 beacons with no reception left, 60 beacons keep other receptions\n");
  ExpectConsistent(folder, "60");
  ASSERT_EQ(Archive(folder, export_pass).exit_status, 0);
  // pass.kss's receptions are gone, so the export no longer matches the one taken before.
  EXPECT_NE(ReadWholeFile(folder.File("pass.csv")), before)
      << "the satellite position came from the KISS log";

  // Importing pass.kss again restores its receptions, and with them the export of before.
  ASSERT_EQ(Archive(folder, {"import", "--station", "QZ9XQ", Sample("pass.kss")}).exit_status, 0);
  ASSERT_EQ(Archive(folder, export_pass).exit_status, 0);
  EXPECT_EQ(ReadWholeFile(folder.File("pass.csv")), before);

  // Forgetting the pass by its start removes the server log's 60 receptions and the 60 of the
  // re-imported pass.kss, 120 in all. Each of the 60 beacons is left without a reception, so none
  // remain.
  const RunResult pass = Archive(folder, {"forget", "--pass", "2015-02-25T13:20:05Z"});
  EXPECT_EQ(pass.out,
            "forgot 120 receptions: 60 beacons with no reception left, 0 beacons keep other receptions\n");
  ExpectConsistent(folder, "0");
  // The pass is gone, so a second forget finds nothing and exits 1.
  EXPECT_EQ(Archive(folder, {"forget", "--pass", "2015-02-25T13:20:05Z"}).exit_status, 1);
  // Exit 2 marks a refused command line: forget needs one selector, neither none nor two.
  // --dry-run is refused on passes.
  EXPECT_EQ(Archive(folder, {"forget"}).exit_status, 2);
  EXPECT_EQ(Archive(folder, {"forget", "--station", "QZ9XQ", "--source", "x.kss"}).exit_status, 2);
  EXPECT_EQ(Archive(folder, {"passes", "--dry-run"}).exit_status, 2);
}

// A writer waits as long as another program holds the archive, saying every 10 s that it waits;
// --wait gives up sooner, keeping nothing.
TEST(VorstaArchive, AWriterWaitsForAnotherAsLongAsItHoldsTheArchive) {
  TempFolder folder;
  const std::string log = WriteKissLog(folder, "pass.kss", 0, 60);
  // The archive is created first, so the other connection below can open it and take its write
  // lock.
  ASSERT_TRUE(OpenArchive(folder.File("archive.sqlite")).store);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(folder.File("archive.sqlite").c_str(), &other), SQLITE_OK);
  // The write lock is held until the ROLLBACK below, so every import in between finds the archive
  // busy.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // With --wait 1 the import gives up while the lock is still held, exits 1 and keeps nothing.
  const RunResult gave_up = Archive(folder, {"import", "--wait", "1", log});
  EXPECT_EQ(gave_up.exit_status, 1);
  EXPECT_NE(gave_up.err.find("import stopped"), std::string::npos) << gave_up.err;

  // Without --wait the import waits. After 11 seconds its notice at 10 s is due, and only then is
  // the lock released.
  const pid_t waiting = Start(folder, VORSTA_ARCHIVE_EXE, {"--archive", "archive.sqlite", "import", log}, 1);
  std::this_thread::sleep_for(std::chrono::seconds(11));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  const RunResult waited = Finish(folder, waiting, 1);
  EXPECT_EQ(waited.exit_status, 0) << waited.err;
  EXPECT_NE(waited.err.find("another program is writing to it (10 s)"), std::string::npos) << waited.err;
  ExpectConsistent(folder, "60");
}

// Reading commands leave no lock files beside the archive (they would block its owner's imports),
// and work for a user who may read the archive but not write it or its folder.
TEST(VorstaArchive, ReadersLeaveNothingBesideTheArchive) {
  TempFolder folder;
  ASSERT_EQ(Archive(folder, {"import", Sample("pass.kss")}).exit_status, 0);
  const std::string archive = folder.File("archive.sqlite");
  // WAL-mode SQLite keeps -wal and -shm files beside the database; either one counts as left
  // behind.
  const auto lock_files = [&] {
    return std::filesystem::exists(archive + "-wal") || std::filesystem::exists(archive + "-shm");
  };
  // None are left right after the import, so any that appear later come from the reading commands.
  ASSERT_FALSE(lock_files());
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"passes"},
           {"check"},
           {"export", "--from", "2015-01-01", "--to", "2016-01-01", "--csv", "x.csv"}}) {
    EXPECT_EQ(Archive(folder, args).exit_status, 0) << args[0];
    EXPECT_FALSE(lock_files()) << args[0];
  }
  // The second part needs root to run as another user, and an account named vorsta-test. Without
  // both it is skipped after the first part.
  if (::geteuid() != 0 || std::system("id -u vorsta-test >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no other user to read as";
  }
  // Another user, who may read the file but write neither it nor its folder.
  const std::string command = "runuser -u vorsta-test -- '" + std::string(VORSTA_ARCHIVE_EXE) +
                              "' --archive '" + archive + "' passes > '" + folder.File("other.txt") +
                              "' 2>&1";
  // The folder becomes 0755: the other user may enter it and read, but can create no file in it.
  std::filesystem::permissions(folder.Path(),
                               std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                   std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                   std::filesystem::perms::others_exec);
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadWholeFile(folder.File("other.txt"));
  EXPECT_NE(ReadWholeFile(folder.File("other.txt")).find("2015-02-25T13:20:05Z"), std::string::npos);
  // Reading as that user must leave no lock file behind either.
  EXPECT_FALSE(lock_files());
}

// A creation killed half way leaves its temporary file; the next creation in the folder takes it away.
TEST(VorstaArchive, TheTemporaryOfAKilledCreationIsCleanedUp) {
  TempFolder folder;
  // A child that exits at once and is reaped gives the number of a process that no longer runs.
  // The temporary named after it stands for one left by a killed creation.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string stale = folder.File("archive.sqlite.new-" + std::to_string(gone));
  folder.Write("archive.sqlite.new-" + std::to_string(gone), "half an archive");
  folder.Write("archive.sqlite.new-" + std::to_string(gone) + "-wal", "");
  // The next creation in the folder, here by an import, must remove both the stale file and its
  // -wal file.
  ASSERT_EQ(Archive(folder, {"import", Sample("pass.kss")}).exit_status, 0);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_FALSE(std::filesystem::exists(stale + "-wal"));
}

TEST(VorstaArchive, RefusesWhatItCannotUse) {
  TempFolder folder;
  const std::string notes = folder.Write("notes.txt", "no archive\n");
  // A file that is not an archive is refused with exit 1 and named. check leaves its text as it
  // was.
  const RunResult foreign =
      Finish(folder, Start(folder, VORSTA_ARCHIVE_EXE, {"--archive", notes, "check"}, 0), 0);
  EXPECT_EQ(foreign.exit_status, 1);
  EXPECT_NE(foreign.err.find(notes), std::string::npos) << foreign.err;
  EXPECT_EQ(ReadWholeFile(notes), "no archive\n");

  // A log that does not exist stops the import with exit 1, naming the file.
  const RunResult missing = Archive(folder, {"import", "missing.kss"});
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_NE(missing.err.find("missing.kss"), std::string::npos) << missing.err;

  const RunResult onto_archive =
      Archive(folder, {"export", "--from", "2015-01-01", "--to", "2016-01-01", "--csv", "archive.sqlite"});
  EXPECT_EQ(onto_archive.exit_status, 1);
  ExpectConsistent(folder, "0");

  // Command lines the program refuses: no command, an unknown one, a missing or reversed range, an
  // unreadable time, a trend without a channel or with one it does not accept, zero points, and an
  // option missing its value.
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
    // Each must exit 2 and explain on stderr. args[0] labels the case, and the empty command line
    // gets an empty label.
    EXPECT_EQ(run.exit_status, 2) << (args.empty() ? "" : args[0]);
    EXPECT_FALSE(run.err.empty());
  }
  EXPECT_EQ(Archive(folder, {"--version"}).out, "vorsta-archive 1.5\n");
  EXPECT_NE(Archive(folder, {"--help"}).out.find("Usage: vorsta-archive"), std::string::npos);
}

}  // namespace
}  // namespace vorsta
