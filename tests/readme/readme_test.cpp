// README.md's shell examples run as a reader runs them, and the scripts read the paths given to them
// where the caller stands.
//
// Every ```sh block of the README runs in the README's order, with bash -e, in one scratch folder that
// holds a copy of samples/, an empty docs/ and build/ (this build), with vorsta-decode, vorsta-archive
// and vorsta on the PATH, a scratch home and the window on Qt's offscreen platform. The network targets
// of the examples are servers of this test on 127.0.0.1: the team's SiDS server a SiDS server that
// takes every frame, the TNC a KISS server replaying the sample pass, and the archive server of
// service=vorsta a PostgreSQL server the test starts (where none can run, the blocks that name it are
// skipped with the reason, unless VORSTA_REQUIRE_POSTGRES=1). A block with the line
// "<!-- not run: REASON -->" right before it is skipped: it installs packages, needs root or a system
// service, or opens the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>

#include "archive/pg_server.h"
#include "cli/shell_run.h"
#include "live/replay_server.h"
#include "share/share_clock.h"
#include "share/sids_test_server.h"
#include "support/temp_folder.h"

namespace vorsta {
namespace {

namespace fs = std::filesystem;

// The network targets the README's examples name.
constexpr std::string_view kTeamSidsServer = "https://sids.example.org/api/telemetry/";
constexpr std::string_view kTnc = "localhost:8001";
constexpr std::string_view kArchiveService = "service=vorsta";
// samples/README.md: the sample pass holds 60 beacons, each received with its time.
constexpr size_t kSampleBeacons = 60;

constexpr std::string_view kNotRunOpening = "<!-- not run:";
constexpr std::string_view kNotRunClosing = "-->";
constexpr std::string_view kFence = "```";

struct ReadmeBlock {
  int line = 0;  // of the opening fence
  std::string language;
  std::string text;
  std::string not_run;  // the reason its mark gives; empty: the block runs
};

struct ReadmeBlocks {
  std::vector<ReadmeBlock> blocks;
  std::vector<std::string> problems;  // marks that stand before no block or give no reason, open fences
};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// The fenced blocks of a Markdown text, each with the reason of the "not run" mark on the line before it.
ReadmeBlocks FencedBlocks(const std::string& markdown) {
  ReadmeBlocks found;
  std::optional<ReadmeBlock> open;
  std::optional<std::string> mark;
  int number = 0;
  size_t start = 0;
  while (start < markdown.size()) {
    size_t end = markdown.find('\n', start);
    if (end == std::string::npos) end = markdown.size();
    const std::string_view raw(markdown.data() + start, end - start);
    const std::string_view line = Trimmed(raw);
    start = end + 1;
    ++number;
    const std::string where = "README.md:" + std::to_string(number) + ": ";
    if (open) {
      if (line == kFence) {
        found.blocks.push_back(std::move(*open));
        open.reset();
      } else {
        open->text.append(raw).append("\n");
      }
      continue;
    }
    const bool fence = line.starts_with(kFence);
    if (mark && !fence) found.problems.push_back(where + "a \"not run\" mark stands before no block");
    if (fence) {
      open = ReadmeBlock{number, std::string(line.substr(kFence.size())), {}, mark.value_or("")};
      mark.reset();
    } else if (line.starts_with(kNotRunOpening) && line.ends_with(kNotRunClosing)) {
      const std::string_view reason = Trimmed(
          line.substr(kNotRunOpening.size(), line.size() - kNotRunOpening.size() - kNotRunClosing.size()));
      if (reason.empty()) found.problems.push_back(where + "a \"not run\" mark gives no reason");
      mark = reason.empty() ? std::string("(no reason)") : std::string(reason);
    } else {
      mark.reset();
    }
  }
  if (open) found.problems.push_back("README.md:" + std::to_string(open->line) + ": a block is never closed");
  if (mark) found.problems.push_back("README.md: a \"not run\" mark ends the file");
  return found;
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

bool Names(const std::string& text, std::string_view what) { return text.find(what) != std::string::npos; }

// A database of the test's PostgreSQL server as the service "vorsta" of the home's service file; the
// reason when there is no server to give.
std::string ServeArchiveService(const fs::path& service_file) {
  LocalPostgres* server = TestPostgres();
  if (server == nullptr) {
    if (TestPostgresRequired()) ADD_FAILURE() << TestPostgresProblem();
    return TestPostgresProblem();
  }
  const std::string url = server->NewDatabase();
  std::smatch part;
  if (!std::regex_match(url, part, std::regex("postgresql://([^@]+)@([^:]+):([0-9]+)/(.+)"))) {
    ADD_FAILURE() << "no database on the test's PostgreSQL server: " << url;
    return "no database on the test's PostgreSQL server";
  }
  std::ofstream(service_file) << "[vorsta]\nuser=" << part[1] << "\nhost=" << part[2] << "\nport=" << part[3]
                              << "\ndbname=" << part[4] << '\n';
  return {};
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  const std::string text = ReadWholeFile(path);
  return {text.begin(), text.end()};
}

// The built programs on the PATH, the scratch home with its service file, and temporary files, the
// runtime folder and the window (offscreen) inside the scratch folder; the test's own environment
// again at its end.
class ScratchEnvironment {
 public:
  explicit ScratchEnvironment(const fs::path& scratch) {
    std::string path = VORSTA_CLI_DIR;
    if (!std::string_view(VORSTA_WINDOW_DIR).empty()) path += std::string(":") + VORSTA_WINDOW_DIR;
    if (const char* system_path = std::getenv("PATH")) path += std::string(":") + system_path;
    Set("PATH", path);
    Set("HOME", scratch / "home");
    Set("PGSERVICEFILE", scratch / "home/.pg_service.conf");
    Set("TMPDIR", scratch / "tmp");
    Set("XDG_RUNTIME_DIR", scratch / "run");
    Set("QT_QPA_PLATFORM", "offscreen");
    Set("XDG_CONFIG_HOME", std::nullopt);
    Set("XDG_DATA_HOME", std::nullopt);
  }
  ~ScratchEnvironment() {
    for (const auto& [name, value] : before_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  ScratchEnvironment(const ScratchEnvironment&) = delete;
  ScratchEnvironment& operator=(const ScratchEnvironment&) = delete;

 private:
  void Set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    before_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> before_;
};

// Runs the script with bash -e in the work folder; what it printed when it failed, none when it succeeded.
std::optional<std::string> RunBlock(const fs::path& scratch, const std::string& name,
                                    const std::string& script) {
  const fs::path file = scratch / "blocks" / name;
  std::ofstream(file.string() + ".sh") << script;
  const std::string command = "cd '" + (scratch / "work").string() + "' && bash -eo pipefail '" +
                              file.string() + ".sh' >'" + file.string() + ".out' 2>&1";
  const int status = std::system(command.c_str());
  if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
  return "status " + std::to_string(status) + ", it printed:\n" + ReadWholeFile(file.string() + ".out");
}

TEST(Readme, EveryShellExampleRunsOnTheSamples) {
  const ReadmeBlocks readme = FencedBlocks(ReadWholeFile(std::string(VORSTA_SOURCE_DIR) + "/README.md"));
  for (const std::string& problem : readme.problems) ADD_FAILURE() << problem;

  TempFolder scratch;
  const fs::path work = scratch.Path() / "work";
  const fs::path home = scratch.Path() / "home";
  for (const char* folder : {"work/docs", "home/.config/vorsta", "blocks", "tmp", "run"}) {
    fs::create_directories(scratch.Path() / folder);
  }
  fs::permissions(scratch.Path() / "run", fs::perms::owner_all);
  fs::copy(VORSTA_SAMPLES_DIR, work / "samples", fs::copy_options::recursive);
  fs::create_directory_symlink(VORSTA_BINARY_DIR, work / "build");

  // The servers first: the PostgreSQL server's socket must lie in a short temporary folder's path.
  SystemShareClock clock;
  SidsTestServer sids(clock);
  ASSERT_TRUE(sids.Listening());
  const std::string no_archive_server = ServeArchiveService(home / ".pg_service.conf");
  // Frames go to the test's SiDS server even where an example names none, never to SatNOGS DB.
  std::ofstream(home / ".config/vorsta/vorsta.conf") << "[share]\nserver=" << sids.Url() << '\n';

  const ScratchEnvironment environment(scratch.Path());

  for (const ReadmeBlock& block : readme.blocks) {
    if (block.language != "sh") continue;
    const std::string where = "README.md:" + std::to_string(block.line);
    if (!block.not_run.empty()) {
      std::cout << where << ": not run: " << block.not_run << '\n';
      continue;
    }
    if (Names(block.text, kArchiveService) && !no_archive_server.empty()) {
      std::cout << where << ": skipped: " << no_archive_server << '\n';
      continue;
    }
    std::string script = Replaced(block.text, kTeamSidsServer, sids.Url());
    // A TNC for this block alone: it waits a few seconds for its one client.
    std::optional<ReplayServer> tnc;
    if (Names(script, kTnc)) {
      tnc.emplace(std::vector<ReplayServer::Bytes>{FileBytes(std::string(VORSTA_SAMPLES_DIR) + "/pass.kss")},
                  1);
      script = Replaced(script, kTnc, "127.0.0.1:" + std::to_string(tnc->Port()));
    }
    const std::optional<std::string> failed =
        RunBlock(scratch.Path(), "line-" + std::to_string(block.line), script);
    EXPECT_FALSE(failed.has_value()) << where << ": the block failed:\n"
                                     << block.text << "---\n"
                                     << failed.value_or("");
  }

  // The sharing example sends the sample pass, each beacon once.
  const std::vector<std::string> sent = sids.FramesReceived();
  EXPECT_EQ(std::set<std::string>(sent.begin(), sent.end()).size(), kSampleBeacons);
  EXPECT_EQ(sent.size(), kSampleBeacons);
}

// The fences and marks as the test reads them: which blocks run, and the marks it refuses.
TEST(Readme, AMarkStandsRightBeforeItsBlockAndGivesItsReason) {
  const ReadmeBlocks read = FencedBlocks(
      "text\n"
      "<!-- not run: installs packages -->\n"
      "```sh\n"
      "sudo apt-get install x\n"
      "```\n"
      "```sh\n"
      "echo runs\n"
      "```\n"
      "<!-- not run: -->\n"
      "```sh\n"
      "```\n"
      "<!-- not run: stray -->\n"
      "\n"
      "```sql\n"
      "SELECT 1;\n");
  ASSERT_EQ(read.blocks.size(), 3u);
  EXPECT_EQ(read.blocks[0].line, 3);
  EXPECT_EQ(read.blocks[0].not_run, "installs packages");
  EXPECT_EQ(read.blocks[0].text, "sudo apt-get install x\n");
  EXPECT_EQ(read.blocks[1].not_run, "");
  EXPECT_EQ(read.blocks[1].text, "echo runs\n");
  EXPECT_NE(read.blocks[2].not_run, "");
  EXPECT_EQ(read.problems,
            (std::vector<std::string>{"README.md:9: a \"not run\" mark gives no reason",
                                      "README.md:13: a \"not run\" mark stands before no block",
                                      "README.md:14: a block is never closed"}));
}

// The scripts that take paths read them where the caller stands, not in the project folder they build
// in: a log and a picture named relative to another folder. The build folder they use keeps the options
// it was configured with (a test's, here).
TEST(Scripts, ReadThePathsGivenToThemWhereTheCallerStands) {
  if (std::string_view(VORSTA_WINDOW_DIR).empty())
    GTEST_SKIP() << "this build has no window (VORSTA_GUI=OFF)";
  struct Case {
    const char* script;
    const char* arguments;
  };
  // scripts/run and scripts/screenshot as the README shows them, with a picture so that the window ends.
  const Case cases[] = {{"run", "--screenshot picture.png mine.kss"}, {"screenshot", "mine.kss picture.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    TempFolder caller;
    fs::copy_file(std::string(VORSTA_SAMPLES_DIR) + "/pass.kss", caller.Path() / "mine.kss");
    fs::create_directories(caller.Path() / "home");
    const std::string cache = std::string(VORSTA_BINARY_DIR) + "/CMakeCache.txt";
    const std::string options = ReadWholeFile(cache);
    const RunResult run =
        RunInFolder(caller, "env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME='" + caller.File("home") +
                                "' QT_QPA_PLATFORM=offscreen VORSTA_BUILD_DIR='" + VORSTA_BINARY_DIR +
                                "' bash '" + VORSTA_SOURCE_DIR + "/scripts/" + c.script + "' " + c.arguments);
    EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
    EXPECT_EQ(ReadWholeFile(caller.File("picture.png")).substr(0, 8), "\x89PNG\r\n\x1a\n") << run.err;
    EXPECT_EQ(ReadWholeFile(cache), options) << "a build folder configured before keeps its options";
  }
}

}  // namespace
}  // namespace vorsta
