// vorsta-archive share against a SiDS server on 127.0.0.1, on an SQLite archive of the sample pass:
// nothing goes before the settings are complete and sharing is on; the options are kept for later
// runs; a dry run prints the forms a run then sends; each frame goes once however often the log is
// imported; a refusal is kept and shown by --status; the settings file's numbers are bounded as the
// options are; frames given up go after all with --retry-given-up; a server's token is never shown;
// a run after a failure says when the next try is due and why, and --wait keeps trying; a mistyped
// server leaves the queue with --drop-server; share --help is the command's own.
#include "cli/share_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "cli/archive_commands.h"
#include "ingest/settings_file.h"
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
  // The station's settings; the sample pass is of 2015, so the age limit is given with them.
  std::vector<std::string> Setup(const std::string& server, const std::string& age_limit_days) const {
    return {"share", "--server", server,  "--norad",  "99901",       "--call",      "QZ9XQ",
            "--lon", "-8.95564", "--lat", "49.73145", "--age-limit", age_limit_days};
  }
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
      {{"share", "--server", "https://user:se/cret@db.example.org/"}, "'https://db.example.org/'"},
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
    EXPECT_EQ(run.err.find("cret"), std::string::npos) << "a password shown: " << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(settings_));
  EXPECT_FALSE(std::filesystem::exists(archive_));
}

// The file's numbers have the bounds of the options: an age limit of 10^13 days overflowed the clock and
// gave every frame up. A value beyond them names the file, the key and the bounds.
TEST_F(ShareCommandTest, SettingsFileNumbersOutOfBoundsRefused) {
  const struct {
    const char* key;
    const char* value;
    const char* bounds;
  } cases[] = {
      {"age_limit_days", "10000000000000", "1..100000 days"},
      {"age_limit_days", "100001", "1..100000 days"},
      {"age_limit_days", "0", "1..100000 days"},
      {"norad", "1000000000", "1..999999999"},
      {"norad", "0", "1..999999999"},
      {"longitude", "180.5", "-180 to 180"},
      {"latitude", "-90.5", "-90 to 90"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(settings_);
    ASSERT_TRUE(WriteSetting(settings_, "share", c.key, c.value).ok);
    const CommandRun run = Archive({"share", "--status"});
    EXPECT_EQ(run.status, 1) << c.key << '=' << c.value;
    const std::string named = settings_ + ": [share] " + c.key + "=" + c.value + ": ";
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.bounds), std::string::npos) << run.err;
  }
}

// Frames given up under an age limit that was too short go after all once it is fixed and
// --retry-given-up puts them back; its dry run says what it would do and changes nothing.
TEST_F(ShareCommandTest, GivenUpFramesPutBackAndSent) {
  ASSERT_EQ(Archive({"import", "--station", "QZ9XQ", log_}).status, 0);
  const auto run = [&](std::vector<std::string> args) {
    args.insert(args.end(), {"--from", "2015-02-25T13:20:05Z", "--to", "2015-02-25T13:20:16Z"});
    return Archive(args);
  };
  std::vector<std::string> setup = Setup(server_.Url(), "1");
  setup.push_back("--dry-run");
  const CommandRun dry = run(setup);
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(dry.out.find(": 0 frames would be sent, 2 would be given up as older than the age limit"),
            std::string::npos)
      << dry.out;
  const CommandRun gave_up = run({"share", "--on"});
  ASSERT_EQ(gave_up.status, 0) << gave_up.err;
  EXPECT_NE(gave_up.err.find(": 2 frames older than the age limit given up"), std::string::npos)
      << gave_up.err;
  EXPECT_EQ(Archive({"share", "--status", "--retry-given-up"}).status, 2);

  const CommandRun dry_retry = run({"share", "--age-limit", "100000", "--retry-given-up", "--dry-run"});
  ASSERT_EQ(dry_retry.status, 0) << dry_retry.err;
  EXPECT_NE(dry_retry.out.find(": 2 given-up frames would be put back to waiting"), std::string::npos)
      << dry_retry.out;
  EXPECT_NE(dry_retry.out.find(": 2 frames would be sent, 0 would be given up"), std::string::npos)
      << dry_retry.out;
  EXPECT_NE(Archive({"share", "--status"}).out.find("waiting 0, sent 0, refused 0, given up 2"),
            std::string::npos);

  const CommandRun retry = run({"share", "--retry-given-up"});
  ASSERT_EQ(retry.status, 0) << retry.err;
  EXPECT_NE(retry.out.find(": 2 given-up frames put back to waiting"), std::string::npos) << retry.out;
  EXPECT_NE(retry.out.find("waiting 0, sent 2, refused 0, given up 0"), std::string::npos) << retry.out;
  EXPECT_EQ(server_.Requests().size(), 2u);
}

// A token in the server URL's query goes with every request, and is shown nowhere: not in the
// dry run, the run's messages or the status.
TEST_F(ShareCommandTest, ServerTokenNeverShown) {
  ASSERT_EQ(Archive({"import", "--station", "QZ9XQ", log_}).status, 0);
  std::vector<std::string> args = Setup(server_.Url() + "?token=SECRET", "100000");
  args.insert(args.end(), {"--on", "--from", "2015-02-25T13:20:05Z", "--to", "2015-02-25T13:20:16Z"});
  server_.Script({Answer(400, "noradID: unknown satellite\n"), Answer(503, "Busy\n")});
  const std::vector<std::vector<std::string>> runs = {
      args, {"share", "--retry-given-up", "--dry-run"}, {"share", "--status"}};
  for (const std::vector<std::string>& run_args : runs) {
    const CommandRun run = Archive(run_args);
    const std::string said = run.out + run.err;
    EXPECT_EQ(said.find("SECRET"), std::string::npos) << said;
    EXPECT_NE(said.find(server_.Url()), std::string::npos) << said;
  }
  const std::vector<ReceivedRequest> requests = server_.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(DecodeForm(requests[0].query).at("token"), "SECRET") << "what is sent keeps the token";
}

// A server that fails holds the frame and those after it: the run ends with what waits, says when the
// next try is due (UTC and seconds from now) and why, and exits 1; so does a run within the back-off,
// which sends nothing, and --status. A --wait that ends before the next try is due sends nothing either.
TEST_F(ShareCommandTest, RunAfterAFailureSaysWhenAndWhyItTriesNext) {
  ASSERT_EQ(Archive({"import", "--station", "QZ9XQ", log_}).status, 0);
  server_.Script({Answer(503, "Busy\n", "3600")});
  const std::vector<std::string> range = {"--from", "2015-02-25T13:20:05Z", "--to", "2015-02-25T13:20:16Z"};
  std::vector<std::string> args = Setup(server_.Url(), "100000");
  args.push_back("--on");
  args.insert(args.end(), range.begin(), range.end());
  const CommandRun failed = Archive(args);
  EXPECT_EQ(failed.status, 1) << failed.out << failed.err;
  EXPECT_NE(failed.err.find(": HTTP 503: Busy; the frame waits, for a later run (next try in 3600 s)"),
            std::string::npos)
      << failed.err;
  EXPECT_NE(failed.err.find("frames still wait after a failure"), std::string::npos) << failed.err;

  const std::regex next_try(
      "waiting 2, sent 0, refused 0, given up 0\n  next try due "
      "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ \\(in 3[56]\\d\\d s\\) after 1 failed attempt, "
      "the last: HTTP 503: Busy\n");
  EXPECT_TRUE(std::regex_search(failed.out, next_try)) << failed.out;
  const std::vector<std::vector<std::string>> later = {{"share"}, {"share", "--wait", "5"}};
  for (std::vector<std::string> run_args : later) {
    run_args.insert(run_args.end(), range.begin(), range.end());
    const CommandRun again = Archive(run_args);
    EXPECT_EQ(again.status, 1) << run_args[1];
    EXPECT_TRUE(std::regex_search(again.out, next_try)) << again.out;
  }
  const CommandRun status = Archive({"share", "--status"});
  EXPECT_EQ(status.status, 0) << status.err;
  EXPECT_TRUE(std::regex_search(status.out, next_try)) << status.out;
  EXPECT_EQ(server_.Requests().size(), 1u) << "nothing goes before the next try is due";
}

// With --wait a run tries a server that failed again within it, and ends once nothing is left.
TEST_F(ShareCommandTest, WaitKeepsTryingWithinTheRun) {
  ASSERT_EQ(Archive({"import", "--station", "QZ9XQ", log_}).status, 0);
  server_.Script({Answer(503, "Busy\n")});
  std::vector<std::string> args = Setup(server_.Url(), "100000");
  args.insert(args.end(),
              {"--on", "--wait", "60", "--from", "2015-02-25T13:20:05Z", "--to", "2015-02-25T13:20:16Z"});
  const CommandRun run = Archive(args);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.err.find(": HTTP 503: Busy; the frame waits, tried again in 1 s"), std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("waiting 0, sent 2, refused 0, given up 0\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("next try"), std::string::npos) << run.out;
  EXPECT_EQ(server_.Requests().size(), 3u);
}

// A mistyped server, since set right, keeps its frames waiting in the queue and in --status until
// --drop-server removes it, named as given or as shown (without its token); the dry run says what
// would go. The server sharing sends to is not dropped, and one the queue lacks is said with those
// it holds.
TEST_F(ShareCommandTest, MistypedServerDroppedFromTheQueue) {
  ASSERT_EQ(Archive({"import", "--station", "QZ9XQ", log_}).status, 0);
  // Nothing listens on port 1 of the loopback: the connection is refused.
  const std::string typo = "http://127.0.0.1:1/api/telemetry/";
  std::vector<std::string> args = Setup(typo + "?token=SECRET", "100000");
  args.insert(args.end(), {"--on", "--from", "2015-02-25T13:20:05Z", "--to", "2015-02-25T13:20:16Z"});
  const CommandRun refused = Archive(args);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find(typo + "\n  waiting 2, sent 0"), std::string::npos) << refused.out;

  const CommandRun still_set = Archive({"share", "--drop-server", typo});
  EXPECT_EQ(still_set.status, 1);
  EXPECT_NE(still_set.err.find(typo + " is the server sharing sends to"), std::string::npos) << still_set.err;

  const CommandRun dry = Archive({"share", "--server", server_.Url(), "--drop-server", typo, "--dry-run"});
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(
      dry.out.find("would drop " + typo + " from the share queue: 2 waiting, 0 sent, 0 refused, 0 given up"),
      std::string::npos)
      << dry.out;
  const CommandRun status = Archive({"share", "--status"});
  EXPECT_NE(status.out.find(typo + "\n  waiting 2"), std::string::npos) << status.out;
  EXPECT_NE(
      status.out.find("not the server set: its frames wait until it is set again ('vorsta-archive share "
                      "--drop-server " +
                      typo + "' removes them)"),
      std::string::npos)
      << status.out;

  const CommandRun dropped = Archive({"share", "--drop-server", typo});
  ASSERT_EQ(dropped.status, 0) << dropped.err;
  EXPECT_NE(dropped.out.find("dropped " + typo + " from the share queue: 2 waiting, 0 sent"),
            std::string::npos)
      << dropped.out;
  EXPECT_EQ(Archive({"share", "--status"}).out.find(typo), std::string::npos);
  const CommandRun again = Archive({"share", "--drop-server", typo});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("the share queue holds no frame for '" + typo + "'"), std::string::npos)
      << again.err;
  EXPECT_EQ(Archive({"share", "--drop-server", typo, "--status"}).status, 2);

  const CommandRun sent =
      Archive({"share", "--from", "2015-02-25T13:20:05Z", "--to", "2015-02-25T13:20:16Z"});
  EXPECT_EQ(sent.status, 0) << sent.err;
  EXPECT_EQ(server_.Requests().size(), 2u);
  EXPECT_EQ((dry.out + dropped.out + status.out + refused.err).find("SECRET"), std::string::npos);
}

// share --help is the share command's own, creating nothing; a mistake in its options points to it.
TEST_F(ShareCommandTest, HelpOfTheShareCommand) {
  for (const char* asked : {"--help", "-h"}) {
    const CommandRun help = Archive({"share", "--norad", "99901", asked});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_TRUE(help.out.starts_with("Usage: vorsta-archive [--archive LOCATION] share [OPTIONS]\n"))
        << help.out;
    for (const char* option : {"--drop-server URL", "--wait SECONDS", "--retry-given-up", "--status"})
      EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_FALSE(std::filesystem::exists(settings_)) << "help keeps no setting";
  EXPECT_FALSE(std::filesystem::exists(archive_));
  const CommandRun wrong = Archive({"share", "--serve", "x"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("Try 'vorsta-archive share --help'"), std::string::npos) << wrong.err;
}

}  // namespace
}  // namespace vorsta
