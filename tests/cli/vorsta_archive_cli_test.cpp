// Runs the built vorsta-archive on the sample pass: logs known by what they hold, standard input,
// the station of the user, the channel names, trends over the whole archive, exports through the
// safe output path, and a reader of its output that goes away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "shell_run.h"
#include "support/beacon_encoder.h"
#include "support/temp_folder.h"

namespace vorsta {
namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string Sample(const char* name) { return std::string(VORSTA_SAMPLES_DIR) + "/" + name; }

// vorsta-archive on the folder's archive, with the folder's own settings (cfg/vorsta/vorsta.conf);
// before and after: shell text around the program, such as "cat pass.log |" and "| cat".
RunResult Archive(const TempFolder& folder, const std::vector<std::string>& args,
                  const std::string& before = "", const std::string& after = "") {
  std::string command = before + " env XDG_CONFIG_HOME=" + Quoted(folder.File("cfg")) + " " +
                        Quoted(VORSTA_ARCHIVE_EXE) + " --archive archive.sqlite";
  for (const std::string& arg : args) command += " " + Quoted(arg);
  return RunInFolder(folder, command + " " + after);
}

// The export of the sample pass's day to the file (or "-"); piped: its standard output through a pipe.
RunResult ExportDay(const TempFolder& folder, const std::string& csv, bool piped = false) {
  return Archive(folder, {"export", "--from", "2015-02-25", "--to", "2015-02-26", "--csv", csv},
                 piped ? "{" : "", piped ? "| cat; }" : "");
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What the names say is no guide: each file is read as what it holds, a picture is refused, and the
// files around it are still kept.
TEST(VorstaArchiveCli, LogsAreKnownByWhatTheyHold) {
  TempFolder folder;
  const std::string kiss = ReadWholeFile(Sample("pass.kss"));
  const std::string server = ReadWholeFile(Sample("pass_71146.log"));
  std::string piped = server;
  for (size_t line = 0; line < piped.size(); line = piped.find('\n', line) + 1) piped[line + 19] = '|';
  static constexpr char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10";
  const struct {
    const char* name;
    std::string content;
  } files[] = {
      {"k.log", kiss},
      {"s.kss", server},
      {"satnogs.txt", piped},
      {"picture.log", std::string(kPng, sizeof kPng - 1)},
  };
  std::vector<std::string> args = {"import", "--station", "QZ9XQ"};
  for (const auto& f : files) args.push_back(folder.Write(f.name, f.content));
  const RunResult run = Archive(folder, args);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(
      Holds(run.out, "k.log: 135 frames, 60 beacons new, 0 beacons already known, 60 receptions added"))
      << run.out;
  EXPECT_TRUE(
      Holds(run.out, "s.kss: 63 frames, 0 beacons new, 60 beacons already known, 60 receptions added"))
      << run.out;
  EXPECT_TRUE(Holds(run.out, "satnogs.txt: 63 frames, 0 beacons new, 60 beacons already known")) << run.out;
  EXPECT_FALSE(Holds(run.out, "picture.log")) << run.out;
  EXPECT_TRUE(Holds(run.err, "picture.log is neither a KISS log nor a server log")) << run.err;
  for (const auto& f : files) EXPECT_EQ(ReadWholeFile(folder.File(f.name)), f.content) << f.name;

  const RunResult forced =
      Archive(folder, {"import", "--station", "QZ9XQ", "--serverlog", folder.File("k.log")});
  EXPECT_TRUE(Holds(forced.out, "k.log: 613 frames, 0 beacons new, 0 beacons already known, 0 receptions"))
      << "read as the server log it was said to be: " << forced.out << forced.err;
}

TEST(VorstaArchiveCli, StandardInputIsImportedAndCountsAreSaidInTheSingular) {
  TempFolder folder;
  const std::string one =
      EncodeServerLogLine("2015-02-25 13:20:05", EncodeBeaconFrame(BeaconRawValues{})) + "\r\n";
  folder.Write("one.txt", one);
  const RunResult run = Archive(folder, {"import", "--station", "QZ9XQ", "-"}, "cat one.txt |");
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, "-: 1 frame, 1 beacon new, 0 beacons already known, 1 reception added\n");
  const RunResult piped =
      Archive(folder, {"import", "--station", "QZ9XQ", "-"}, "cat " + Sample("pass.kss") + " |");
  EXPECT_TRUE(Holds(piped.out, "-: 135 frames, 60 beacons new")) << piped.out << piped.err;
  EXPECT_TRUE(Holds(Archive(folder, {"check"}).out, ": 61 beacons, 61 receptions, consistent"));
}

// Without --station the station set for the user is kept with each reception, else "unknown", said once.
TEST(VorstaArchiveCli, ReceptionsAlwaysNameAStation) {
  TempFolder folder;
  const std::string kiss = folder.Write("pass.kss", ReadWholeFile(Sample("pass.kss")));
  const std::string log = folder.Write("pass_71146.log", ReadWholeFile(Sample("pass_71146.log")));

  const RunResult none = Archive(folder, {"station"});
  EXPECT_EQ(none.exit_status, 1);
  EXPECT_TRUE(Holds(none.err, "no station is set")) << none.err;
  const RunResult unknown = Archive(folder, {"import", kiss, log});
  EXPECT_EQ(unknown.exit_status, 0) << unknown.err;
  const size_t said = unknown.err.find("no station is set");
  EXPECT_NE(said, std::string::npos) << unknown.err;
  EXPECT_EQ(unknown.err.find("no station is set", said + 1), std::string::npos) << "said once";

  std::filesystem::create_directories(folder.Path() / "cfg/vorsta");
  folder.Write("cfg/vorsta/vorsta.conf", "[tnc]\nhost=127.0.0.1\n");
  const RunResult set = Archive(folder, {"station", "QZ9XQ"});
  EXPECT_EQ(set.exit_status, 0) << set.err;
  EXPECT_EQ(ReadWholeFile(folder.File("cfg/vorsta/vorsta.conf")),
            "[tnc]\nhost=127.0.0.1\n\n[station]\ncall=QZ9XQ\n");
  EXPECT_EQ(Archive(folder, {"station"}).out, "QZ9XQ\n");
  const RunResult kept = Archive(folder, {"import", kiss});
  EXPECT_TRUE(kept.err.empty()) << kept.err;
  EXPECT_TRUE(Holds(kept.out, "60 receptions added")) << kept.out;
  EXPECT_TRUE(Holds(Archive(folder, {"passes"}).out, "  60       QZ9XQ,unknown\n"));

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"station", "QZ9XQ\nQZ0ZZ"},
        std::vector<std::string>{"import", "--station", "A\tB", kiss}}) {
    const RunResult refused = Archive(folder, args);
    EXPECT_EQ(refused.exit_status, 2) << args[0];
    EXPECT_TRUE(Holds(refused.err, "control character")) << refused.err;
  }
  EXPECT_EQ(Archive(folder, {"station"}).out, "QZ9XQ\n");
}

TEST(VorstaArchiveCli, ChannelsByAnyCaseAndTrendsOverTheWholeArchive) {
  TempFolder folder;
  ASSERT_EQ(Archive(folder, {"import", "--station", "QZ9XQ", Sample("pass.kss")}).exit_status, 0);

  const RunResult channels = Archive(folder, {"channels"});
  EXPECT_EQ(channels.exit_status, 0);
  EXPECT_TRUE(Holds(channels.out, "\n 26  Battery Volt             V\n")) << channels.out;
  EXPECT_TRUE(channels.out.starts_with("  0  RTC Unix Time            sec\n  1  NumResets\n"))
      << channels.out;

  const RunResult trend = Archive(folder, {"trend", "battery VOLT", "--points", "5", "--decimal", ","});
  ASSERT_EQ(trend.exit_status, 0) << trend.err;
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> split;
    for (size_t start = 0, end; (end = trend.out.find('\n', start)) != std::string::npos; start = end + 1)
      split.push_back(trend.out.substr(start, end - start));
    return split;
  }();
  ASSERT_EQ(lines.size(), 6u) << trend.out;
  EXPECT_EQ(lines[0], "UTC;min;max;mean;count; Battery Volt (V)");
  EXPECT_TRUE(lines[1].starts_with("2015-02-25T13:20:05Z;")) << "the first beacon";
  int counted = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = SplitFields(lines[i]);
    ASSERT_EQ(fields.size(), 5u) << lines[i];
    for (size_t f = 1; f <= 3; ++f) {
      EXPECT_EQ(fields[f].size() - fields[f].find(','), 3u) << "two decimals: " << lines[i];
    }
    counted += std::stoi(fields[4]);
  }
  EXPECT_EQ(counted, 60) << "every beacon up to the last one";

  const RunResult typo = Archive(folder, {"trend", "Batery Volt"});
  EXPECT_EQ(typo.exit_status, 2);
  EXPECT_TRUE(Holds(typo.err, "no channel 'Batery Volt'; did you mean \"Battery Volt\"?")) << typo.err;
}

// The sample pass is healthy by the default limits; the user's own file replaces them, and --limits
// replaces both.
TEST(VorstaArchiveCli, AlarmsUseTheDefaultTheUsersOrTheGivenLimits) {
  TempFolder folder;
  ASSERT_EQ(Archive(folder, {"import", "--station", "QZ9XQ", Sample("pass.kss")}).exit_status, 0);
  const RunResult healthy = Archive(folder, {"alarms", "--decimal", "."});
  EXPECT_EQ(healthy.exit_status, 0) << healthy.err;
  EXPECT_EQ(healthy.out, "UTC;channel;value;limit;limit value;state;note\n");
  EXPECT_TRUE(Holds(healthy.err, "limits.yaml): no channel out of limits in 60 beacons")) << healthy.err;

  std::filesystem::create_directories(folder.Path() / "cfg" / "vorsta");
  folder.Write("cfg/vorsta/limits.yaml",
               "active: tight\nsets:\n  tight:\n    \"Battery Volt\": {yellow_high: 8.0, red_high: 8.06}\n");
  const RunResult users = Archive(folder, {"alarms", "--decimal", ".", "--from", "2015-02-25T13:20:00Z"});
  EXPECT_EQ(users.exit_status, 3) << users.err;
  EXPECT_TRUE(Holds(users.out, ";Battery Volt;8.07;red_high;8.06;red;\n")) << users.out;
  EXPECT_TRUE(Holds(users.err, "limits \"tight\" (" + folder.File("cfg/vorsta/limits.yaml") +
                                   "): 1 channel out of limits in 60 beacons, 1 red"))
      << users.err;

  folder.Write("loose.yaml", "active: loose\nsets:\n  loose:\n    \"Battery Volt\": {red_high: 9}\n");
  const RunResult given = Archive(folder, {"alarms", "--limits", "loose.yaml", "--set", "loose"});
  EXPECT_EQ(given.exit_status, 0) << given.err;
  EXPECT_TRUE(Holds(given.err, "limits \"loose\" (loose.yaml): no channel")) << given.err;
}

TEST(VorstaArchiveCli, BadCommandLinesNameTheirFirstFault) {
  TempFolder folder;
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"imprt", "pass.kss"}, "unknown command 'imprt'"},
      {{"export", "--from", "2015-02-25", "--to", "2015-02-26", "--decimal", "5"},
       "--decimal: '5' is not one punctuation character other than ; + -"},
      {{"passes", "--decimal", ";"}, "--decimal: ';' is not one punctuation character"},
      {{"passes", "--set", "safe_mode"}, "--set and --limits go with alarms"},
      {{"export", "--limits", "mine.yaml", "--csv", "a.csv"}, "--set and --limits go with alarms"},
  };
  for (const auto& c : cases) {
    const RunResult run = Archive(folder, c.args);
    EXPECT_EQ(run.exit_status, 2) << c.error;
    EXPECT_TRUE(run.err.starts_with(std::string("vorsta-archive: ") + c.error)) << run.err;
  }
}

// The export is written as every output of vorsta-decode: a short temporary name beside it, so a target
// whose name is as long as a name may be is written too.
TEST(VorstaArchiveCli, ExportsGoThroughTheSafeOutputPath) {
  TempFolder folder;
  ASSERT_EQ(Archive(folder, {"import", "--station", "QZ9XQ", Sample("pass.kss")}).exit_status, 0);
  const std::string longest(251, 'p');
  const RunResult run =
      Archive(folder, {"export", "--from", "2015-02-25", "--to", "2015-02-26", "--csv", longest + ".csv"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, longest + ".csv: 60 records written\n");
  EXPECT_EQ(CrLfLines(ReadWholeFile(folder.File(longest + ".csv"))).size(), 61u);
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".vorsta-")) << entry.path();
  }
}

// Imports the sample pass into the folder's archive, then a FIFO that gives nothing, and kills the import
// once the pass's line has come through the pipe of its standard output, which it gives back: the pass
// is committed and waits in the archive's write-ahead log, as a crash leaves it.
std::string ImportKilledAfterThePass(const TempFolder& folder) {
  if (::mkfifo(folder.File("waiting").c_str(), 0600) != 0) return "no FIFO";
  int out_pipe[2];
  if (::pipe(out_pipe) != 0) return "no pipe";
  const std::string config = "XDG_CONFIG_HOME=" + folder.File("cfg");
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out_pipe[1], STDOUT_FILENO);
    ::close(out_pipe[0]);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    ::putenv(const_cast<char*>(config.c_str()));
    const std::string archive = folder.File("archive.sqlite");
    const std::string kiss = Sample("pass.kss");
    const std::string waiting = folder.File("waiting");
    ::execl(VORSTA_ARCHIVE_EXE, "vorsta-archive", "--archive", archive.c_str(), "import", "--station",
            "QZ9XQ", kiss.c_str(), waiting.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  // The FIFO's writer is opened (and held silent) so that the import blocks in reading it.
  const int writer = child > 0 ? ::open(folder.File("waiting").c_str(), O_WRONLY) : -1;
  std::string seen;
  pollfd ready{out_pipe[0], POLLIN, 0};
  for (int waited = 0; writer >= 0 && waited < 100 && !Holds(seen, "\n"); ++waited) {
    if (::poll(&ready, 1, 100) > 0) {
      char buffer[4096];
      const ssize_t n = ::read(out_pipe[0], buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, static_cast<size_t>(n));
    }
  }
  if (child > 0) ::kill(child, SIGKILL);
  if (writer >= 0) ::close(writer);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  ::close(out_pipe[0]);
  return seen;
}

// Each file's line comes as its transaction commits, through a pipe too: here the import waits on a FIFO
// that gives nothing while the line of the file before it must already have arrived.
TEST(VorstaArchiveCli, EachFileIsReportedAsSoonAsItIsKept) {
  TempFolder folder;
  const std::string seen = ImportKilledAfterThePass(folder);
  EXPECT_TRUE(Holds(seen, "pass.kss: 135 frames, 60 beacons new")) << "seen: " << seen;
}

// An export named like a file SQLite keeps beside the archive would replace the beacons waiting in it:
// refused for each such name, there or not, as is a copy into one, and the archive keeps every beacon.
TEST(VorstaArchiveCli, AnExportNeverReplacesAFileSqliteKeepsBesideTheArchive) {
  TempFolder folder;
  ASSERT_TRUE(Holds(ImportKilledAfterThePass(folder), "60 beacons new"));
  ASSERT_TRUE(std::filesystem::exists(folder.File("archive.sqlite-wal"))) << "the pass waits in the log";
  ASSERT_EQ(ExportDay(folder, "before.csv").exit_status, 0);
  for (const char* csv : {"archive.sqlite-wal", "archive.sqlite-shm", "archive.sqlite-journal",
                          "./archive.sqlite-wal", "archive.sqlite"}) {
    const RunResult run = ExportDay(folder, csv);
    EXPECT_EQ(run.exit_status, 1) << csv;
    EXPECT_TRUE(run.err.starts_with("vorsta-archive: '" + std::string(csv) + "' is the ")) << run.err;
    EXPECT_TRUE(Holds(run.err, "archive; choose another --csv file")) << run.err;
  }
  EXPECT_TRUE(Holds(ExportDay(folder, "archive.sqlite-wal").err, "is the write-ahead log of the archive"));
  for (const std::vector<std::string>& copy :
       {std::vector<std::string>{"copy", "archive.sqlite", "archive.sqlite-shm"},
        std::vector<std::string>{"copy", "archive.sqlite-wal", "archive.sqlite"}}) {
    const RunResult run = Archive(folder, copy);
    EXPECT_EQ(run.exit_status, 2) << copy[1];
    EXPECT_TRUE(Holds(run.err, "copy needs two different archives: one is the ")) << run.err;
  }
  const RunResult check = Archive(folder, {"check"});
  EXPECT_TRUE(Holds(check.out, "archive.sqlite: 60 beacons, 60 receptions, consistent"))
      << check.out << check.err;
  ASSERT_EQ(ExportDay(folder, "after.csv").exit_status, 0);
  EXPECT_EQ(ReadWholeFile(folder.File("after.csv")), ReadWholeFile(folder.File("before.csv")));
}

// "-" and /dev/stdout are standard output, a file or a pipe: the CSV alone comes there, the count goes
// to standard error, and /dev/stdout stays the link it is.
TEST(VorstaArchiveCli, AnExportToStandardOutputGivesTheCsvThere) {
  TempFolder folder;
  ASSERT_EQ(Archive(folder, {"import", "--station", "QZ9XQ", Sample("pass.kss")}).exit_status, 0);
  ASSERT_EQ(ExportDay(folder, "day.csv").exit_status, 0);
  const std::string csv = ReadWholeFile(folder.File("day.csv"));
  ASSERT_EQ(CrLfLines(csv).size(), 61u);
  for (const bool piped : {false, true}) {
    for (const char* name : {"-", "/dev/stdout"}) {
      const RunResult run = ExportDay(folder, name, piped);
      EXPECT_TRUE(run.out == csv) << name << (piped ? " piped: " : ": ") << run.out.size() << " bytes";
      EXPECT_EQ(run.err, std::string(name) + ": 60 records written\n") << name << (piped ? " piped" : "");
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder.File("-")));
  EXPECT_TRUE(std::filesystem::is_symlink("/dev/stdout"));
  EXPECT_EQ(ExportDay(folder, "-").exit_status, 0);
}

// vorsta-archive ... | head -1: the reader goes away, the import goes on to its end.
TEST(VorstaArchiveCli, AReaderThatWentAwayDoesNotStopTheImport) {
  TempFolder folder;
  int out_pipe[2];
  ASSERT_EQ(::pipe(out_pipe), 0);
  ::close(out_pipe[0]);
  const std::string config = "XDG_CONFIG_HOME=" + folder.File("cfg");
  const std::string archive = folder.File("other.sqlite");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(out_pipe[1], STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    ::putenv(const_cast<char*>(config.c_str()));
    const std::string kiss = Sample("pass.kss");
    const std::string log = Sample("pass_71146.log");
    ::execl(VORSTA_ARCHIVE_EXE, "vorsta-archive", "--archive", archive.c_str(), "import", "--station",
            "QZ9XQ", kiss.c_str(), log.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  const RunResult check = Archive(folder, {"--archive", archive, "check"});
  EXPECT_TRUE(Holds(check.out, ": 60 beacons, 120 receptions, consistent")) << check.out << check.err;
}

}  // namespace
}  // namespace vorsta
