// vorsta-archive share against a SiDS server on 127.0.0.1, on an SQLite archive of the sample pass:
// nothing goes before the settings are complete and sharing is on; the options are kept for later
// runs; a dry run prints the forms a run then sends; each frame goes once however often the log is
// imported; a refusal is kept and shown by --status.
#include "cli/share_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cli/archive_commands.h"
#include "sids_test_server.h"
#include "support/temp_folder.h"
#include "test_clock.h"

namespace vorsta {
namespace {

struct CommandRun {
  int status = 0;
  std::string out;
  std::string err;
};

class ShareCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test server only, whatever proxy the machine names.
    for (const char* name :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
      unsetenv(name);
    ASSERT_TRUE(server_.Listening());
  }

  CommandRun Archive(std::vector<std::string> args) {
    args.insert(args.begin(), {"--archive", archive_});
    const ArchiveRunSettings settings{archive_, '.', settings_};
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunArchiveCommand(args, settings, out, err);
    return CommandRun{status, out.str(), err.str()};
  }

  TempFolder folder_;
  std::string archive_ = folder_.File("archive.sqlite");
  std::string settings_ = folder_.File("vorsta.conf");
  TestClock clock_;
  SidsTestServer server_{clock_};
  const std::string log_ = std::string(VORSTA_SAMPLES_DIR) + "/pass_71146.log";
};

TEST_F(ShareCommandTest, SettingsKeptDryRunThenEachFrameSentOnce) {
  ASSERT_EQ(Archive({"import", "--station", "QZ9XQ", log_}).status, 0);
  const CommandRun unset = Archive({"share"});
  EXPECT_EQ(unset.status, 1);
  EXPECT_NE(unset.err.find("sharing is switched off"), std::string::npos) << unset.err;

  // The sample pass is of 2015: an age limit that still takes it.
  const CommandRun set =
      Archive({"share", "--dry-run", "--server", server_.Url(), "--norad", "99901", "--call", "QZ9XQ",
               "--lon", "-8.95564", "--lat", "49.73145", "--age-limit", "100000"});
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_NE(set.out.find("sharing is switched off"), std::string::npos) << set.out;
  EXPECT_NE(set.out.find(server_.Url() + ": 60 frames would be sent"), std::string::npos) << set.out;
  EXPECT_TRUE(server_.Requests().empty());

  const CommandRun window =
      Archive({"share", "--dry-run", "--from", "2015-02-25T13:20:05Z", "--to", "2015-02-25T13:20:16Z"});
  ASSERT_EQ(window.status, 0) << window.err;
  std::vector<std::string> forms;
  std::istringstream lines(window.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("POST ")) forms.push_back(line.substr(6 + server_.Url().size()));
  }
  ASSERT_EQ(forms.size(), 2u) << window.out;
  const auto first = DecodeForm(forms[0]);
  EXPECT_EQ(first.at("timestamp"), "2015-02-25T13:20:05.000Z");
  EXPECT_EQ(first.at("noradID"), "99901");
  EXPECT_EQ(first.at("source"), "QZ9XQ");
  EXPECT_EQ(first.at("longitude"), "8.95564W");
  EXPECT_EQ(first.at("latitude"), "49.73145N");

  const CommandRun on =
      Archive({"share", "--on", "--from", "2015-02-25T13:20:05Z", "--to", "2015-02-25T13:20:16Z"});
  ASSERT_EQ(on.status, 0) << on.err;
  EXPECT_NE(on.out.find("waiting 0, sent 2, refused 0, given up 0"), std::string::npos) << on.out;
  std::vector<std::string> bodies;
  for (const ReceivedRequest& request : server_.Requests()) bodies.push_back(request.body);
  EXPECT_EQ(bodies, forms) << "what the dry run printed is what went";

  // The log again, under another name, and a second run of everything: the two sent frames do not go again.
  std::filesystem::copy_file(log_, folder_.File("again.log"));
  ASSERT_EQ(Archive({"import", "--station", "QZ9XQ", folder_.File("again.log")}).status, 0);
  server_.Script({Answer(400, "timestamp: frames of 2015 are not taken\n")});
  const CommandRun all = Archive({"share"});
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(server_.Requests().size(), 60u);
  std::vector<std::string> received = server_.FramesReceived();
  std::sort(received.begin(), received.end());
  EXPECT_EQ(std::unique(received.begin(), received.end()), received.end()) << "a frame sent twice";

  const CommandRun status = Archive({"share", "--status"});
  ASSERT_EQ(status.status, 0) << status.err;
  EXPECT_NE(status.out.find(server_.Url() + "\n  waiting 0, sent 59, refused 1, given up 0\n  last refusal "),
            std::string::npos)
      << status.out;
  EXPECT_NE(status.out.find("(frame received 2015-02-25T13:20:25.000Z): HTTP 400: timestamp: frames of 2015 "
                            "are not taken"),
            std::string::npos)
      << status.out;
}

TEST_F(ShareCommandTest, BadSettingsRefusedAndNothingKept) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"share", "--server", "ftp://db.example.org/"}, "https://"},
      {{"share", "--server", "https://user:secret@db.example.org/"}, "no user name or password"},
      {{"share", "--norad", "0"}, "1..999999999"},
      {{"share", "--lon", "8,95"}, "'.' before decimals"},
      {{"share", "--lat", "91"}, "-90 to 90"},
      {{"share", "--call", "QZ9\nXQ"}, "control"},
      {{"share", "--status", "--dry-run"}, "do not go together"},
  };
  for (const auto& c : cases) {
    const CommandRun run = Archive(c.args);
    EXPECT_EQ(run.status, 2) << c.args.back();
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(settings_));
  EXPECT_FALSE(std::filesystem::exists(archive_));
}

}  // namespace
}  // namespace vorsta
