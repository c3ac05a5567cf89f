// Runs the built vorsta-decode on the committed sample pass in a temporary folder and compares
// every file it writes, and what it prints, with the checked files in expected/.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "archive/archive.h"
#include "ingest/kiss_encoding.h"
#include "shell_run.h"
#include "support/beacon_encoder.h"
#include "support/temp_folder.h"

namespace vorsta {
namespace {

// input: what goes before the program on the shell's line, such as "cat pass.log |". The user's settings
// are the folder's own (cfg/vorsta/vorsta.conf).
RunResult RunDecoder(const TempFolder& folder, const std::string& args, const std::string& input = "") {
  // The input text goes before env, so a pipe such as "cat pass.log |" feeds the decoder, and args
  // are not quoted, so a redirection like "<all_vorsta.csv" in them reaches the shell;
  // XDG_CONFIG_HOME points at the folder's cfg, which stays absent until a test writes it.
  return RunInFolder(folder, input + " env XDG_CONFIG_HOME='" + folder.File("cfg") + "' '" +
                                 VORSTA_DECODE_EXE + "' " + args);
}

// The decoder writes its exports beside the logs it reads, so the two sample logs are copied into
// the folder rather than read from the samples folder.
void CopySamples(const TempFolder& folder) {
  for (const char* name : {"pass.kss", "pass_71146.log"}) {
    std::filesystem::copy_file(std::filesystem::path(VORSTA_SAMPLES_DIR) / name, folder.Path() / name);
  }
}

// A missing expected file is reported as a failure naming its path before its content is compared.
std::string Expected(const std::string& name) {
  const std::string path = std::string(VORSTA_CLI_EXPECTED_DIR) + "/" + name;
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  return ReadWholeFile(path);
}

TEST(VorstaDecode, DecodesTheSamplePassIntoEveryExport) {
  TempFolder folder;
  CopySamples(folder);

  // Two logs are given; as the file names below show, the TLM and magnetometer exports are named
  // after the last one, pass_71146, while the CSV is all_vorsta.csv.
  const RunResult run = RunDecoder(folder, "--csv --tlm 12 --mag --decimal . pass.kss pass_71146.log");

  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, Expected("stdout.txt"));
  EXPECT_EQ(run.err, Expected("stderr.txt"));
  for (const char* name : {"all_vorsta.csv", "pass_71146.tlm", "pass_71146_mag.csv", "pass_71146_mag_xm.csv",
                           "pass_71146_mag_xp.csv", "pass_71146_mag_ym.csv", "pass_71146_mag_yp.csv"}) {
    EXPECT_EQ(ReadWholeFile(folder.File(name)), Expected(name)) << name;
  }
  // The sample server log has CR LF line ends; reading it must leave its bytes unchanged.
  EXPECT_EQ(ReadWholeFile(folder.File("pass_71146.log")),
            ReadWholeFile(std::string(VORSTA_SAMPLES_DIR) + "/pass_71146.log"))
      << "a log with CR LF line ends is left as it is";
}

TEST(VorstaDecode, DecimalSeparatorReachesEveryNumberInTheFiles) {
  TempFolder folder;
  CopySamples(folder);

  // With one log the exports take its name, pass.tlm and pass_mag_xm.csv, and the comma must
  // replace the point both in the TLM report ("3,31") and in the magnetometer table.
  const RunResult run = RunDecoder(folder, "--decimal , --mag --tlm 1 pass.kss");

  EXPECT_EQ(run.exit_status, 0) << run.err;
  const std::string tlm = ReadWholeFile(folder.File("pass.tlm"));
  EXPECT_NE(tlm.find("LI 3V3 Volt                     3,31      V"), std::string::npos) << tlm;
  const std::string panel = ReadWholeFile(folder.File("pass_mag_xm.csv"));
  EXPECT_NE(panel.find("2015-02-25 13:20:05 UTC;-26,4840182648402;"), std::string::npos) << panel;
}

TEST(VorstaDecode, ALogThatCannotBeReadIsNamedAndTheRestStillDecoded) {
  TempFolder folder;
  CopySamples(folder);

  // The missing log comes first, so its error must be the first line on standard error, while the
  // count still says 2 logs and the CSV holds the other log's records.
  const RunResult run = RunDecoder(folder, "--csv --decimal . missing.kss pass.kss");

  EXPECT_EQ(run.exit_status, 1);
  const std::string first_line = run.err.substr(0, run.err.find('\n'));
  EXPECT_TRUE(first_line.starts_with("vorsta-decode: cannot open")) << run.err;
  EXPECT_NE(first_line.find("missing.kss"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("60 records decoded from 2 logs"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "all_vorsta.csv has been written\n");
}

TEST(VorstaDecode, AnOutputThatCannotBeWrittenIsNeverAnnouncedAsWritten) {
  TempFolder folder;
  CopySamples(folder);
  // A directory named like the CSV makes that one export fail; record 61 is asked of a load of 60,
  // so the TLM report fails too, and the five magnetometer files must still be written.
  std::filesystem::create_directory(folder.Path() / "all_vorsta.csv");

  const RunResult run = RunDecoder(folder, "--csv --tlm 61 --mag --decimal . pass.kss");

  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.err.find("vorsta-decode: cannot write all_vorsta.csv"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("vorsta-decode: no TLM report: record 61 does not exist, the load holds 60"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(
      run.out,
      "pass_mag.csv has been written\npass_mag_xm.csv has been written\npass_mag_xp.csv has been written\n"
      "pass_mag_ym.csv has been written\npass_mag_yp.csv has been written\n")
      << "the other exports are still written, each named";
}

TEST(VorstaDecode, MergesContinuumFilesInOrderIntoContCsv) {
  TempFolder folder;
  std::filesystem::copy_file(std::filesystem::path(VORSTA_SAMPLES_DIR) / "pass_continuum.csv",
                             folder.Path() / "pass_continuum.csv");
  const std::string sample = ReadWholeFile(folder.File("pass_continuum.csv"));
  // The sample's first 19 characters are its first timestamp, in the "YYYY-MM-DD HH:MM:SS" form
  // the 2099 line also uses.
  const std::string first_key = sample.substr(0, 19);
  {
    std::ofstream later(folder.File("later.csv"), std::ios::binary);
    // later.csv repeats that timestamp with another value and a comma as separator, and adds a
    // time after every sample line.
    later << first_key << ",-1.5\r\n2099-01-01 00:00:00;-90\r\n";
  }

  // Both the spaced and the "=" forms of --continuum are given; the files are merged in that
  // order.
  const RunResult run = RunDecoder(folder, "--continuum pass_continuum.csv --continuum=later.csv");

  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, "cont.csv has been written\n");
  const std::string cont = ReadWholeFile(folder.File("cont.csv"));
  // For the shared timestamp cont.csv must start with the value from later.csv, written with ";"
  // and CR LF; the 2099 line must come last, so the merge orders by time.
  EXPECT_TRUE(cont.starts_with(first_key + ";-1.5\r\n")) << cont.substr(0, 60);
  EXPECT_TRUE(cont.ends_with("\r\n2099-01-01 00:00:00;-90\r\n"));
}

// Inputs are only ever read, and exports whose inputs could not be read at all keep the files
// already there.
TEST(VorstaDecode, InputsThatAreNoLogsChangeNothing) {
  TempFolder folder;
  CopySamples(folder);
  // A binary start that is no log of either kind.
  static constexpr char kJpegStart[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\n\n";
  const std::string jpeg(kJpegStart, sizeof kJpegStart - 1);
  folder.Write("photo.jpg", jpeg);
  folder.Write("notes.txt", "milk\nbread\n");
  // Existing outputs with known content, checked after each case to show that a failed run leaves
  // them as they were.
  folder.Write("all_vorsta.csv", "a good table\r\n");
  folder.Write("cont.csv", "a good store\r\n");
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"--csv photo.jpg notes.txt", "photo.jpg is neither a KISS log nor a server log"},
      {"--csv typo.kss", "no export written: no log could be read"},
      {"--continuum typo.csv", "cont.csv not written: no continuum file could be read"},
      {"--csv pass_continuum_given_as_log.csv", "holds RF levels, not frames"},
  };
  // Written before the loop, so the fourth case finds a continuum-style line given as a log.
  folder.Write("pass_continuum_given_as_log.csv", "2015-02-25 13:25:10,-85.5\r\n");
  for (const auto& c : cases) {
    const RunResult run = RunDecoder(folder, c.args);
    EXPECT_EQ(run.exit_status, 1) << c.args;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
    // Inputs are checked after every case too: reading them must never change them.
    EXPECT_EQ(ReadWholeFile(folder.File("photo.jpg")), jpeg);
    EXPECT_EQ(ReadWholeFile(folder.File("notes.txt")), "milk\nbread\n");
    EXPECT_EQ(ReadWholeFile(folder.File("all_vorsta.csv")), "a good table\r\n") << c.args;
    EXPECT_EQ(ReadWholeFile(folder.File("cont.csv")), "a good store\r\n") << c.args;
  }
}

// A load whose exports lost records, and a log forced to the wrong kind that gave no beacon, end with
// status 1, and the loss is said before the count of records.
TEST(VorstaDecode, ARunWhoseOutputsLostRecordsOrThatReadNothingFailsAndSaysWhy) {
  TempFolder folder;
  CopySamples(folder);
  std::string big;
  // 10003 beacons, each with its own channel 0 and channel 1 values, so none is a duplicate of
  // another.
  for (int n = 0; n < 10003; ++n) {
    BeaconRawValues raw{};
    raw[0] = 1424870404 + n;
    raw[1] = n;
    const auto frame = EncodeKissFrame(EncodeBeaconFrame(raw));
    big.append(frame.begin(), frame.end());
  }
  folder.Write("big.kss", big);
  const RunResult full = RunDecoder(folder, "--csv big.kss");
  EXPECT_EQ(full.exit_status, 1) << full.err;
  // By the messages checked here, exports take 10000 records, so 3 are left out; the loss must be
  // said before the count of records.
  const size_t lost = full.err.find("3 of 10003 records are in no export or limits check");
  EXPECT_NE(lost, std::string::npos) << full.err;
  EXPECT_LT(lost, full.err.find("10000 records decoded")) << full.err;
  // Without an export option nothing is written, so nothing is lost and the run succeeds.
  EXPECT_EQ(RunDecoder(folder, "big.kss").exit_status, 0) << "nothing written, nothing lost";

  const struct {
    const char* args;
    const char* message;
  } wrong_kinds[] = {
      {"--kiss pass_71146.log",
       "no beacon read as a KISS log; it holds a server log: give it without --kiss"},
      {"--serverlog pass.kss",
       "no beacon read as a server log; it holds a KISS log: give it without --serverlog"},
  };
  for (const auto& c : wrong_kinds) {
    const RunResult run = RunDecoder(folder, c.args);
    EXPECT_EQ(run.exit_status, 1) << c.args;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
  }
}

// An export whose file is one of the inputs (by device and inode, whatever the name) is refused.
TEST(VorstaDecode, AnExportNeverOverwritesAnInput) {
  TempFolder folder;
  CopySamples(folder);
  std::filesystem::copy_file(folder.File("pass.kss"), folder.File("capture.tlm"));
  std::filesystem::copy_file(folder.File("pass_71146.log"), folder.File("all_vorsta.csv"));
  // A magnetometer file whose name is a symbolic link to a log.
  std::filesystem::create_symlink(folder.File("pass.kss"), folder.File("pass_71146_mag_xp.csv"));
  const struct {
    const char* args;
    const char* input;
  } cases[] = {
      {"--kiss capture.tlm --tlm 1", "capture.tlm"},
      {"--serverlog all_vorsta.csv --csv", "all_vorsta.csv"},
      {"--mag pass.kss pass_71146.log", "pass.kss"},
      {"--csv - <all_vorsta.csv", "all_vorsta.csv"},
  };
  for (const auto& c : cases) {
    const std::string before = ReadWholeFile(folder.File(c.input));
    const RunResult run = RunDecoder(folder, c.args);
    // Each case must fail with "which was read" in the error and leave the input's bytes as they
    // were.
    EXPECT_EQ(run.exit_status, 1) << c.args << ": " << run.err;
    EXPECT_NE(run.err.find("which was read"), std::string::npos) << c.args << ": " << run.err;
    EXPECT_EQ(ReadWholeFile(folder.File(c.input)), before) << c.args;
  }
}

// The archive of the run is read and written by it: no export replaces it, nor the write-ahead log
// SQLite keeps beside it.
TEST(VorstaDecode, AnExportNeverReplacesTheArchiveOfTheRun) {
  TempFolder folder;
  CopySamples(folder);
  for (const char* args : {"--archive all_vorsta.csv --station QZ9XQ --csv pass.kss",
                           "--archive pass.tlm --station QZ9XQ --tlm 1 pass.kss",
                           "--archive a.sqlite --station QZ9XQ --alarms a.sqlite-wal pass.kss"}) {
    // "--archive " is 10 characters, so the archive name runs from there to the next space:
    // "all_vorsta.csv", "pass.tlm" and "a.sqlite".
    const std::string archive = std::string(args).substr(10, std::string(args).find(' ', 10) - 10);
    // The first run makes the archive, the second would write the export over it.
    ASSERT_EQ(RunDecoder(folder, std::string(args).substr(0, std::string(args).find(" --", 12)) + " pass.kss")
                  .exit_status,
              0);
    const RunResult run = RunDecoder(folder, args);
    EXPECT_EQ(run.exit_status, 1) << args;
    EXPECT_NE(run.err.find("which was read"), std::string::npos) << args << ": " << run.err;
    // After the refused export the archive must still open and hold all 60 beacons.
    ArchiveOpenResult kept = OpenArchive(folder.File(archive));
    ASSERT_NE(kept.store, nullptr) << kept.error;
    EXPECT_EQ(kept.store->Check().beacons, 60) << archive;
  }
}

// The same pass from a KISS log and a server log, decoded twice with --archive: one beacon per
// transmission, each log in its own transaction, and the exports as without the archive.
TEST(VorstaDecode, KeepsEveryBeaconInTheArchiveOnce) {
  TempFolder folder;
  CopySamples(folder);
  const RunResult first =
      RunDecoder(folder, "--archive a.sqlite --station DL0TEST --csv pass.kss pass_71146.log");
  EXPECT_EQ(first.exit_status, 0) << first.err;
  // The server log carries the same 60 transmissions as the KISS log, so each is kept once and
  // counted as already in the archive.
  EXPECT_NE(first.err.find("pass.kss: 60 new beacons kept, 0 already in the archive"), std::string::npos)
      << first.err;
  EXPECT_NE(first.err.find("pass_71146.log: 0 new beacons kept, 60 already in the archive"),
            std::string::npos)
      << first.err;
  // Without --station: the station set for the user, else "unknown", said once.
  const RunResult again = RunDecoder(folder, "--archive a.sqlite pass.kss");
  EXPECT_NE(again.err.find("pass.kss: 0 new beacons kept, 60 already in the archive"), std::string::npos)
      << again.err;
  EXPECT_NE(again.err.find("no station is set"), std::string::npos) << again.err;
  std::filesystem::create_directories(folder.Path() / "cfg/vorsta");
  folder.Write("cfg/vorsta/vorsta.conf", "[station]\ncall=QZ9XQ\n");
  EXPECT_EQ(RunDecoder(folder, "--archive a.sqlite pass_71146.log").exit_status, 0);

  ArchiveOpenResult archive = OpenArchive(folder.File("a.sqlite"));
  ASSERT_NE(archive.store, nullptr) << archive.error;
  // The int64_t shift keeps 1 << 40 from overflowing an int; the range from 0 to it is wide enough
  // for the one pass to be listed.
  const PassesResult passes = ListPasses(*archive.store, {0, int64_t{1} << 40});
  ASSERT_TRUE(passes.ok) << passes.error;
  ASSERT_EQ(passes.passes.size(), 1u);
  EXPECT_EQ(passes.passes[0].beacons, 60);
  // The three runs add receptions under the given station, the user's station from vorsta.conf,
  // and "unknown".
  EXPECT_EQ(passes.passes[0].stations, (std::vector<std::string>{"DL0TEST", "QZ9XQ", "unknown"}));
  EXPECT_TRUE(archive.store->Check().problems.empty());

  // A server log given as the archive cannot serve as one, so nothing is kept and the run fails.
  const RunResult bad = RunDecoder(folder, "--archive pass_71146.log pass.kss");
  EXPECT_EQ(bad.exit_status, 1);
  EXPECT_NE(bad.err.find("no beacon is kept in the archive"), std::string::npos) << bad.err;
}

// An endless input (/dev/zero as either kind of log) is read with flat memory until the user stops the
// run: SIGINT ends it with its summary, and nothing is written from the part read.
TEST(VorstaDecode, SigintEndsAnEndlessLoadWithItsSummary) {
  TempFolder folder;
  folder.Write("all_vorsta.csv", "a good table\r\n");
  for (const char* kind : {"--kiss", "--serverlog"}) {
    // RunInFolder is not used: the shell needs the decoder's pid to send SIGINT after half a
    // second; wait then returns its exit status.
    const std::string command =
        "cd '" + folder.Path().string() + "' && ('" + VORSTA_DECODE_EXE + "' --csv " + kind +
        " /dev/zero >stdout.txt 2>stderr.txt & pid=$!; sleep 0.5; kill -INT $pid; wait $pid)";
    const int status = std::system(command.c_str());
    RunResult run;
    if (status != -1 && WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
    run.err = ReadWholeFile(folder.File("stderr.txt"));
    // Status 1 through wait shows the program handled SIGINT and exited; a process ended by the
    // signal would give the shell 130.
    EXPECT_EQ(run.exit_status, 1) << kind << ": " << run.err;
    EXPECT_NE(run.err.find("/dev/zero ("), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("stopped before its end"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("stopped: no export written"), std::string::npos) << run.err;
    EXPECT_EQ(ReadWholeFile(folder.File("all_vorsta.csv")), "a good table\r\n");
  }
}

// Standard input, a pipe and a FIFO are read once and whole: what they hold is judged from the
// blocks the load itself reads, whatever their names.
TEST(VorstaDecode, StandardInputAndFifosAreReadOnceAndWhole) {
  TempFolder folder;
  std::string server_log;
  std::vector<uint8_t> kiss_log;
  // raw[0] rises by one each time, so the 1500 beacons are distinct in both logs.
  for (int n = 1; n <= 1500; ++n) {
    BeaconRawValues raw{};
    raw[0] = 1424870404 + n;
    const std::vector<uint8_t> frame = EncodeBeaconFrame(raw);
    server_log += EncodeServerLogLine("2015-02-25 13:20:05", frame) + "\r\n";
    const std::vector<uint8_t> kiss = EncodeKissFrame(frame);
    kiss_log.insert(kiss_log.end(), kiss.begin(), kiss.end());
  }
  // The server log must exceed 256 KiB, so the test holds only if long inputs are read whole.
  ASSERT_GT(server_log.size(), 256u * 1024);
  folder.Write("pass.log", server_log);
  folder.Write("pass.kss", kiss_log);
  // The FIFO cases start cat in the background; it blocks until the decoder opens the FIFO to read
  // it.
  ASSERT_EQ(::mkfifo(folder.File("capture").c_str(), 0600), 0);
  const struct {
    const char* args;
    const char* input;
  } cases[] = {
      {"--csv -", "cat pass.log |"},
      {"--csv -", "cat pass.kss |"},
      {"--csv - <pass.kss", ""},
      {"--csv capture", "(cat pass.kss >capture &) &&"},
      {"--csv capture", "(cat pass.log >capture &) &&"},
  };
  for (const auto& c : cases) {
    const RunResult run = RunDecoder(folder, c.args, c.input);
    EXPECT_EQ(run.exit_status, 0) << c.input << c.args << ": " << run.err;
    EXPECT_NE(run.err.find("1500 records decoded from 1 log"), std::string::npos)
        << c.input << ": " << run.err;
    // One header line and one line per beacon: 1501 CR LF lines, rewritten by each case.
    EXPECT_EQ(CrLfLines(ReadWholeFile(folder.File("all_vorsta.csv"))).size(), 1501u) << c.input << c.args;
  }
  // A short binary start through a pipe must be refused by its content, with the input named "-".
  const RunResult picture = RunDecoder(folder, "--csv -", "printf '\\211PNG\\r\\n' |");
  EXPECT_EQ(picture.exit_status, 1);
  EXPECT_NE(picture.err.find("- is neither a KISS log nor a server log"), std::string::npos) << picture.err;
}

TEST(VorstaDecode, ABadCommandLineIsAUsageError) {
  TempFolder folder;
  // An unknown option, a non-numeric --tlm and no arguments at all must each give status 2, the
  // usage line on standard error and nothing on standard output.
  for (const char* args : {"--bogus pass.kss", "--tlm x pass.kss", ""}) {
    const RunResult run = RunDecoder(folder, args);
    EXPECT_EQ(run.exit_status, 2) << args;
    EXPECT_NE(run.err.find("usage: vorsta-decode [options] LOG..."), std::string::npos) << args;
    EXPECT_EQ(run.out, "") << args;
  }
  const RunResult help = RunDecoder(folder, "--help");
  EXPECT_EQ(help.exit_status, 0);
  // The help text must go to standard output with status 0 and name every listed option.
  for (const char* option :
       {"--kiss", "--serverlog", "--csv", "--tlm", "--mag", "--continuum", "--decimal", "--help"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace vorsta
