// How the built programs end: vorsta-decode when the reader of its output has gone (vorsta-decode ... |
// head): its writes fail, and it ends by itself instead of being killed by SIGPIPE; either program at
// once with a message when a settings or limits file is a FIFO, which would otherwise hold it until some
// writer came; and vorsta-decode at the first SIGINT or SIGTERM, whatever it waits for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "archive/archive.h"
#include "support/temp_folder.h"

namespace vorsta {
namespace {

TEST(VorstaDecodeEnd, AReaderThatWentAwayDoesNotKillIt) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  ::close(pipe_fds[0]);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(pipe_fds[1], STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    ::execl(VORSTA_DECODE_EXE, "vorsta-decode", "--help", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 127);
}

// A built program run in the test's folder, its configuration folder (XDG_CONFIG_HOME) and home there
// too, its standard error kept. A program that does not end within the bound is killed: a test fails
// on that rather than hang.
class Started {
 public:
  Started(const TempFolder& folder, const std::vector<std::string>& args)
      : err_path_(folder.File("err.txt")) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const std::string config = folder.File("config");
    const std::string home = folder.File("home");
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::chdir(folder.Path().c_str()) != 0) ::_exit(127);
      ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      ::setenv("HOME", home.c_str(), 1);
      const int null = ::open("/dev/null", O_RDWR);
      const int err = ::open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(err, STDERR_FILENO);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~Started() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  pid_t Pid() const { return pid_; }
  // True when the program ended by itself within the bound; else it is killed.
  bool EndsWithin(std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!ended_ && std::chrono::steady_clock::now() < end) {
      ended_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
      if (!ended_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ended_;
  }
  int ExitStatus() const { return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
  int Signal() const { return ended_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0; }
  std::string Err() const { return ReadWholeFile(err_path_); }

 private:
  std::string err_path_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

constexpr std::chrono::seconds kBound{10};

std::string Sample(const char* name) { return std::string(VORSTA_SAMPLES_DIR) + "/" + name; }

// Settings and limits files are read whole at start or after a load; a FIFO in their place (or the
// user's own) is refused with its name and kind, never opened to wait for a writer.
TEST(ProgramEnd, ASettingsOrLimitsFileThatIsAFifoIsRefusedAtOnce) {
  const struct {
    const char* fifo;  // in the test's folder
    std::vector<std::string> args;
    int exit_status;
  } cases[] = {
      {"limits.yaml", {VORSTA_DECODE_EXE, "--limits=limits.yaml", Sample("pass.kss")}, 1},
      {"limits.yaml",
       {VORSTA_DECODE_EXE, "--alarms", "alarms.csv", "--limits", "limits.yaml", Sample("pass.kss")},
       1},
      {"config/vorsta/limits.yaml", {VORSTA_DECODE_EXE, "--limits", Sample("pass.kss")}, 1},
      {"config/vorsta/vorsta.conf", {VORSTA_DECODE_EXE, "--archive", "a.sqlite", Sample("pass.kss")}, 1},
      {"limits.yaml", {VORSTA_ARCHIVE_EXE, "--archive", "a.sqlite", "alarms", "--limits", "limits.yaml"}, 1},
      {"config/vorsta/limits.yaml", {VORSTA_ARCHIVE_EXE, "--archive", "a.sqlite", "alarms"}, 1},
      {"config/vorsta/vorsta.conf", {VORSTA_ARCHIVE_EXE, "station"}, 1},
      {"config/vorsta/vorsta.conf", {VORSTA_ARCHIVE_EXE, "share", "--status"}, 1},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "config" / "vorsta");
    const std::string fifo = folder.File(c.fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Started run(folder, c.args);
    const std::string what = c.args[1] + " ... (" + c.fifo + ")";
    ASSERT_TRUE(run.EndsWithin(kBound)) << what << ": still waiting after " << kBound.count() << " s";
    EXPECT_EQ(run.ExitStatus(), c.exit_status) << what << ": " << run.Err();
    // A file given by the user is named as given; one of the configuration folder by its whole path.
    const std::string named = std::string_view(c.fifo).starts_with("config/") ? fifo : std::string(c.fifo);
    EXPECT_NE(run.Err().find("\"" + named + "\": it is a FIFO, not a regular file"), std::string::npos)
        << what << ": " << run.Err();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "alarms.csv")) << what;
  }
}

// The first SIGTERM ends vorsta-decode at once: while a log is read (and its FIFO waits for a writer or
// for more bytes) the load ends with its summary and exit status 1, keeping what was read unless another
// program holds the archive (then it says what it did not keep); anywhere else the signal ends it.
TEST(ProgramEnd, TheFirstSigtermEndsVorstaDecodeWhateverItWaitsFor) {
  const std::string kKissLog = ReadWholeFile(Sample("pass.kss"));
  const std::string kServerLog = ReadWholeFile(Sample("pass_71146.log"));
  const struct {
    std::vector<std::string> args;
    const std::string* fed;  // what a writer gives the FIFO "capture" before it stops; nullptr: no writer
    bool archive_held;       // by another program writing to it
    std::vector<const char*> said;  // empty: ended by the signal
  } cases[] = {
      {{"--kiss", "capture"}, nullptr, false, {"stopped while waiting for a writer of \"capture\""}},
      {{"capture"}, nullptr, false, {}},
      {{"capture"}, &kKissLog, false, {"capture (KISS log): 16201 bytes", "stopped before its end"}},
      {{"--serverlog", "capture"},
       &kServerLog,
       false,
       {"(server log): 31380 bytes", "stopped before its end"}},
      {{"--station", "QZ9XQ", "--archive", "a.sqlite", "capture"},
       &kKissLog,
       true,
       {"stopped before its end", "60 beacons not kept in the archive"}},
      {{"--station", "QZ9XQ", "--archive", "a.sqlite", Sample("pass.kss")},
       nullptr,
       true,
       {"pass.kss (KISS log): 16201 bytes", "60 beacons not kept in the archive"}},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("capture").c_str(), 0600), 0);
    std::unique_ptr<ArchiveStore> other_writer;
    std::unique_ptr<KeepTransaction> held;
    if (c.archive_held) {
      other_writer = OpenArchive(folder.File("a.sqlite")).store;
      ASSERT_TRUE(other_writer);
      std::string error;
      held = other_writer->BeginKeep(error);
      ASSERT_TRUE(held) << error;
    }
    std::vector<std::string> args = {VORSTA_DECODE_EXE, "--csv"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Started run(folder, args);
    int writer = -1;
    if (c.fed != nullptr) {
      writer = ::open(folder.File("capture").c_str(), O_WRONLY | O_CLOEXEC);
      ASSERT_GE(writer, 0);
      ASSERT_EQ(::write(writer, c.fed->data(), c.fed->size()), static_cast<ssize_t>(c.fed->size()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(c.archive_held ? 1500 : 500));
    const std::string what = args[2] + " " + args.back() + (c.fed != nullptr ? " (fed)" : "");
    ASSERT_FALSE(run.EndsWithin(std::chrono::milliseconds(0))) << what << " ended before the signal";
    ::kill(run.Pid(), SIGTERM);
    const bool ended = run.EndsWithin(kBound);
    if (writer >= 0) ::close(writer);
    ASSERT_TRUE(ended) << what << ": the first SIGTERM was not heeded: " << run.Err();
    if (c.said.empty()) {
      EXPECT_EQ(run.Signal(), SIGTERM) << what << ": " << run.Err();
    } else {
      EXPECT_EQ(run.ExitStatus(), 1) << what;
      for (const char* said : c.said)
        EXPECT_NE(run.Err().find(said), std::string::npos) << what << ": " << run.Err();
      EXPECT_NE(run.Err().find("stopped: no export written"), std::string::npos) << what << ": " << run.Err();
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "all_vorsta.csv")) << what;
  }
}

}  // namespace
}  // namespace vorsta
