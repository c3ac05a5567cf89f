// The live mode of vorsta-decode: its options, its beacon line, and the built program against a
// local KISS TCP server (end of stream, a refused connection, SIGTERM), sharing its beacon frames with
// a SiDS server on 127.0.0.1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "archive/archive.h"
#include "cli/beacon_line.h"
#include "cli/cli_options.h"
#include "decode/log_load.h"
#include "export/channel_csv.h"
#include "ingest/settings_file.h"
#include "live_stream.h"
#include "replay_server.h"
#include "share/sids_form.h"
#include "share/sids_test_server.h"
#include "support/scoped_variable.h"

namespace vorsta {
namespace {

std::string Describe(const CliOptions& o) {
  std::string text;
  if (o.kiss_tcp) text += "tcp:" + HostPortText(*o.kiss_tcp) + " ";
  if (!o.record_path.empty()) text += "record:" + o.record_path + " ";
  if (o.retry) text += "retry ";
  if (o.share) text += "share ";
  if (o.write_csv) text += "csv ";
  if (o.tlm_record) text += "tlm" + std::to_string(*o.tlm_record) + " ";
  if (o.write_mag) text += "mag ";
  if (!o.logs.empty()) text += "logs ";
  return text;
}

TEST(LiveCliOptionsTest, GoodAndBadCommandLines) {
  struct Case {
    std::vector<std::string> args;
    const char* parsed;  // nullptr: refused
    const char* error;
  };
  const Case cases[] = {
      {{"--kiss-tcp", "localhost:8001"}, "tcp:localhost:8001 ", ""},
      {{"--csv", "--kiss-tcp=[::1]:8100", "--record", "pass.kss", "--retry", "--tlm", "2", "--mag",
        "--share"},
       "tcp:[::1]:8100 record:pass.kss retry share csv tlm2 mag ",
       ""},
      {{"--kiss-tcp"}, nullptr, "--kiss-tcp needs HOST:PORT"},
      {{"--kiss-tcp", "localhost"},
       nullptr,
       "--kiss-tcp: 'localhost' has no port: write HOST:PORT, for example localhost:8001"},
      {{"--kiss-tcp", "a:1", "--kiss-tcp", "b:2"}, nullptr, "--kiss-tcp given twice"},
      {{"--kiss-tcp", "a:1", "pass.kss"}, nullptr, "--kiss-tcp reads no LOG: give either LOGs or --kiss-tcp"},
      {{"--kiss-tcp", "a:1", "--continuum", "c.csv"},
       nullptr,
       "--continuum cannot be combined with --kiss-tcp"},
      {{"--kiss-tcp", "a:1", "--record"}, nullptr, "--record needs a FILE"},
      {{"--kiss-tcp", "a:1", "--record", "x", "--record", "y"}, nullptr, "--record given twice"},
      {{"--kiss-tcp", "a:1", "--record", "-"},
       nullptr,
       "--record needs a FILE: standard output holds the beacon lines"},
      {{"--record", "x.kss", "pass.kss"}, nullptr, "--record needs --kiss-tcp"},
      {{"--retry", "pass.kss"}, nullptr, "--retry needs --kiss-tcp"},
      {{"--kiss-tcp", "a:1", "--retry=yes"}, nullptr, "--retry takes no value"},
      {{"--share", "pass.kss"}, nullptr, "--share needs --kiss-tcp"},
      {{"--kiss-tcp", "a:1", "--share=yes"}, nullptr, "--share takes no value"},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    EXPECT_EQ(parsed.error, c.error) << c.args[0];
    if (c.parsed != nullptr) {
      EXPECT_EQ(Describe(parsed.options), c.parsed);
    }
  }
}

TEST(BeaconLineTest, TimeRtcDateAndKeyChannelsWithUnits) {
  TelemetryRecord record;
  record.value.fill(0);
  record.time_text = "2024-06-10 06:13:20 UTC";
  record.value[0] = 1718000000;
  record.value[26] = 7.456;
  record.value[27] = std::numeric_limits<double>::quiet_NaN();
  record.value[28] = -3.5;
  record.value[89] = 21;
  EXPECT_EQ(BeaconLineText(12, record, ValueTextStyle{','}),
            "#12  2024-06-10 06:13:20 UTC  RTC 2024-06-10 06:13:20  Battery Volt 7,46 V  Battery Curr -  "
            "Battery Temp -3,50 degC  Y- internal Temp 21,00 deg C");

  record.time_text.clear();
  record.value[0] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(BeaconLineText(1, record, ValueTextStyle{'.'}).substr(0, 14), "#1  -  RTC -  ");
}

struct DecoderProcess {
  pid_t pid = -1;
  std::filesystem::path folder;

  std::string File(const char* name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

class LiveCliTest : public testing::Test {
 protected:
  LiveCliTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("vorsta-live-cli-" +
                 std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~LiveCliTest() override { std::filesystem::remove_all(folder_); }

  // Starts vorsta-decode in the test's folder, standard output and error into files there.
  DecoderProcess Start(const std::vector<std::string>& args) {
    std::vector<std::string> argv_text = {VORSTA_DECODE_EXE};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv_text) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string out = (folder_ / "stdout.txt").string();
    const std::string err = (folder_ / "stderr.txt").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (::chdir(folder_.c_str()) != 0 || out_fd < 0 || err_fd < 0) ::_exit(127);
      ::dup2(out_fd, 1);
      ::dup2(err_fd, 2);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    return {pid, folder_};
  }

  // The exit status, or -1 when the program did not end in time (it is then killed).
  static int Wait(const DecoderProcess& run) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (::waitpid(run.pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        ::kill(run.pid, SIGKILL);
        ::waitpid(run.pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Path(const char* name) const { return (folder_ / name).string(); }

 private:
  std::filesystem::path folder_;
};

int CountLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The CSV the window or the batch decoder writes from the log recorded live, times included.
std::string CsvOfLog(const std::string& path) {
  RecordStore session;
  LoadLogs(session, {{path, LogKind::kKiss}});
  return BuildAllChannelsCsv(session, '.');
}

TEST_F(LiveCliTest, PrintsEachBeaconAndWritesTheExportsWhenTheTncCloses) {
  // Some beacons come without a time stamp: the recorded log keeps the time the clock gave them.
  const Bytes stream = RecordedPass(7, 12, false);
  ReplayServer server({stream}, 7);
  const DecoderProcess run = Start({"--kiss-tcp", "localhost:" + std::to_string(server.Port()), "--record",
                                    "pass.kss", "--csv", "--tlm", "2", "--decimal", "."});
  ASSERT_EQ(Wait(run), 0) << run.File("stderr.txt");

  const std::string out = run.File("stdout.txt");
  EXPECT_EQ(CountLines(out), 12) << out;
  EXPECT_EQ(out.rfind("#1  2024-06-10 ", 0), 0u) << out;
  const std::string csv = run.File("all_vorsta.csv");
  EXPECT_EQ(csv, CsvOfLog(Path("pass.kss")));
  EXPECT_EQ(csv.find("\r\n;"), std::string::npos) << "a record without its time";
  const auto log_bytes = std::filesystem::file_size(Path("pass.kss"));
  EXPECT_GT(log_bytes, stream.size());
  EXPECT_TRUE(std::filesystem::exists(Path("pass.tlm"))) << "named after the recorded log";
  const std::string err = run.File("stderr.txt");
  EXPECT_NE(err.find("connected to 127.0.0.1:" + std::to_string(server.Port())), std::string::npos) << err;
  EXPECT_NE(err.find("12 beacons"), std::string::npos) << err;
  EXPECT_NE(err.find("pass.kss: " + std::to_string(log_bytes) + " bytes recorded"), std::string::npos) << err;
}

// A recorded session kept in the archive names its log as the source of its receptions: importing that
// log later adds no reception, each beacon has one.
TEST_F(LiveCliTest, ARecordedLogImportedLaterIsTheSameSourceAsItsSession) {
  ReplayServer server({RecordedPass(9, 12, false)}, 9);
  const DecoderProcess run = Start({"--kiss-tcp", "localhost:" + std::to_string(server.Port()), "--record",
                                    "pass.kss", "--archive", "archive.sqlite", "--station", "QZ9XQ"});
  ASSERT_EQ(Wait(run), 0) << run.File("stderr.txt");
  const std::string import =
      "cd '" + Path("") + "' && '" + VORSTA_ARCHIVE_EXE +
      "' --archive archive.sqlite import --station QZ9XQ pass.kss >import.txt 2>&1 && '" +
      VORSTA_ARCHIVE_EXE + "' --archive archive.sqlite check >check.txt 2>&1";
  ASSERT_EQ(std::system(import.c_str()), 0) << run.File("import.txt") << run.File("check.txt");
  EXPECT_NE(run.File("import.txt").find("0 beacons new, 12 beacons already known, 0 receptions added"),
            std::string::npos)
      << run.File("import.txt");
  EXPECT_NE(run.File("check.txt").find(": 12 beacons, 12 receptions, consistent"), std::string::npos)
      << run.File("check.txt");
}

TEST_F(LiveCliTest, ARefusedConnectionIsAnErrorAndWritesNothing) {
  const std::string port = std::to_string(UnusedLocalPort());
  const DecoderProcess run = Start({"--kiss-tcp", "127.0.0.1:" + port, "--csv"});
  EXPECT_EQ(Wait(run), 1);
  EXPECT_NE(run.File("stderr.txt")
                .find("vorsta-decode: cannot connect to 127.0.0.1:" + port + ": Connection refused"),
            std::string::npos)
      << run.File("stderr.txt");
  EXPECT_FALSE(std::filesystem::exists(Path("all_vorsta.csv")));
}

// The log is appended to: named like a file SQLite keeps beside the archive, it is refused before anything
// is connected or made.
TEST_F(LiveCliTest, TheLogIsNeverAFileSqliteKeepsBesideTheArchive) {
  const std::string port = std::to_string(UnusedLocalPort());
  const DecoderProcess run = Start({"--kiss-tcp", "127.0.0.1:" + port, "--record", "archive.sqlite-wal",
                                    "--archive", "archive.sqlite", "--station", "QZ9XQ"});
  EXPECT_EQ(Wait(run), 1);
  EXPECT_EQ(
      run.File("stderr.txt"),
      "vorsta-decode: --record: 'archive.sqlite-wal' is the write-ahead log of the archive; choose another "
      "file\n");
  EXPECT_FALSE(std::filesystem::exists(Path("archive.sqlite-wal")));
}

TEST_F(LiveCliTest, SigtermEndsTheSessionCleanly) {
  const Bytes stream = RecordedPass(8, 5, true);
  ReplayServer server({stream}, 8, true);
  const DecoderProcess run =
      Start({"--kiss-tcp", "127.0.0.1:" + std::to_string(server.Port()), "--csv", "--decimal", "."});
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (CountLines(run.File("stdout.txt")) < 5 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(run.pid, SIGTERM);
  ASSERT_EQ(Wait(run), 0) << run.File("stderr.txt");

  EXPECT_EQ(CountLines(run.File("stdout.txt")), 5);
  EXPECT_EQ(CountLines(run.File("all_vorsta.csv")), 6);
  EXPECT_NE(run.File("stderr.txt").find("stopped"), std::string::npos);
}

// Sharing with a SiDS server on 127.0.0.1: the test's own settings file and default archive, in the
// test's folder, and no proxy between the programs and the server.
class LiveShareTest : public LiveCliTest {
 protected:
  LiveShareTest() {
    for (const char* name :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
      ::unsetenv(name);
  }

  // Sharing set up with the test's SiDS server, its URL with the query given.
  void SetUpSharing(const std::string& query = {}) {
    ASSERT_TRUE(sids_.Listening());
    // The recorded pass is of 2024: an age limit that still takes it.
    const std::pair<const char*, std::string> settings[] = {
        {"enabled", "true"},          {"server", sids_.Url() + query},
        {"norad", "99901"},           {"call", "QZ9XQ"},
        {"longitude", "8.95564"},     {"latitude", "49.73145"},
        {"age_limit_days", "100000"},
    };
    for (const auto& [key, value] : settings) {
      ASSERT_TRUE(WriteSetting(settings_file_, "share", key, value).ok);
    }
  }
  // The same, with the server down until the test brings it up.
  void SetUpSharingServerDown() {
    SetUpSharing();
    sids_.GoDown();
  }

  // What vorsta-archive share --status says (archive_option: "" for the default archive).
  std::string ShareStatus(const std::string& archive_option) {
    const std::string status = "cd '" + Path("") + "' && '" + VORSTA_ARCHIVE_EXE + "' " + archive_option +
                               " share --status >status.txt 2>&1";
    const int exit_status = std::system(status.c_str());
    const std::string text = DecoderProcess{-1, Path("")}.File("status.txt");
    EXPECT_EQ(exit_status, 0) << text;
    return text;
  }

  std::string ArchiveFile() const { return Path("data") + "/vorsta/archive.sqlite"; }

  const std::string settings_file_ = Path("config") + "/vorsta/vorsta.conf";
  SystemShareClock clock_;
  SidsTestServer sids_{clock_};
  ScopedVariable config_{"XDG_CONFIG_HOME", Path("config")};
  ScopedVariable data_{"XDG_DATA_HOME", Path("data")};
};

// The AX.25 frames of the pass's beacons as a SiDS server gets them, in the order sent.
std::vector<std::string> BeaconFramesHex(const std::vector<StreamPiece>& pieces) {
  std::vector<std::string> frames;
  KissDeframer deframer([&](const KissFrame& frame) { frames.push_back(SidsHex(frame.bytes.subspan(1))); });
  for (const StreamPiece& piece : pieces) {
    if (piece.kind == PieceKind::kBeacon) deframer.Feed(piece.bytes);
  }
  return frames;
}

// The SiDS server is down as the pass begins, then answers 500 and 503 (Retry-After), then takes
// frames: each beacon frame is acknowledged once, in the order of reception, the frames to other
// stations go nowhere, and the queue in the default archive accounts for every one.
TEST_F(LiveShareTest, EveryBeaconFrameArrivesOnceInOrderThroughAServerOutage) {
  SetUpSharingServerDown();

  const std::vector<StreamPiece> pieces = RecordedPassPieces(11, 12, true);
  const std::vector<std::string> expected = BeaconFramesHex(pieces);
  ASSERT_EQ(expected.size(), 12u);
  ReplayServer server({Joined(pieces)}, 11, true);
  const DecoderProcess run = Start({"--kiss-tcp", "127.0.0.1:" + std::to_string(server.Port()), "--share"});

  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (run.File("stderr.txt").find("the frame waits, tried again in") == std::string::npos &&
         std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  sids_.Script({Answer(500, "Internal Server Error\n"), Answer(503, "busy\n", "1")});
  sids_.ComeUp();
  EXPECT_TRUE(sids_.AwaitRequests(14)) << run.File("stderr.txt");
  while (CountLines(run.File("stdout.txt")) < 12 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(run.pid, SIGTERM);
  ASSERT_EQ(Wait(run), 0) << run.File("stderr.txt");

  // The first frame twice refused with a retry, then every frame once.
  const std::vector<std::string> received = sids_.FramesReceived();
  ASSERT_EQ(received.size(), 14u) << run.File("stderr.txt");
  EXPECT_EQ(received[0], expected[0]);
  EXPECT_EQ(received[1], expected[0]);
  EXPECT_EQ(std::vector<std::string>(received.begin() + 2, received.end()), expected);
  const std::string err = run.File("stderr.txt");
  EXPECT_NE(err.find(sids_.Url() + ": 12 frames sent, 0 waiting, 0 refused"), std::string::npos) << err;

  const std::string status = ShareStatus("");
  EXPECT_NE(status.find(sids_.Url() + "\n  waiting 0, sent 12, refused 0, given up 0\n"), std::string::npos)
      << status;
}

// A server that stays down: the wait at the end of the session is ended by SIGTERM, the run is still a
// clean end, and every frame waits in the archive for a later run.
TEST_F(LiveShareTest, FramesNotTakenByTheEndWaitInTheArchive) {
  SetUpSharingServerDown();
  ReplayServer server({RecordedPass(13, 5, true)}, 13);
  const DecoderProcess run = Start(
      {"--kiss-tcp", "127.0.0.1:" + std::to_string(server.Port()), "--archive", "archive.sqlite", "--share"});
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (run.File("stderr.txt").find("sending the 5 frames waiting, at most 10 s") == std::string::npos &&
         std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(run.pid, SIGTERM);
  ASSERT_EQ(Wait(run), 0) << run.File("stderr.txt");
  const std::string err = run.File("stderr.txt");
  EXPECT_NE(err.find(sids_.Url() + ": 0 frames sent, 5 waiting, 0 refused"), std::string::npos) << err;
  EXPECT_NE(err.find(": 5 new beacons kept"), std::string::npos) << err;

  const std::string status = ShareStatus("--archive archive.sqlite");
  EXPECT_NE(status.find(sids_.Url() + "\n  waiting 5, sent 0, refused 0, given up 0\n"), std::string::npos)
      << status;
  EXPECT_FALSE(std::filesystem::exists(ArchiveFile())) << "the queue is in the archive of --archive";
}

// A token in the server URL's query goes with every frame and is shown in none of the session's
// messages: the server named at the start, its refusal and retry, the summary at the end.
TEST_F(LiveShareTest, ServerTokenNeverShown) {
  SetUpSharing("?token=SECRET");
  sids_.Script({Answer(400, "noradID: unknown satellite\n"), Answer(500, "Internal Server Error\n")});
  ReplayServer server({RecordedPass(14, 3, true)}, 14);
  const DecoderProcess run = Start({"--kiss-tcp", "127.0.0.1:" + std::to_string(server.Port()), "--share"});
  ASSERT_EQ(Wait(run), 0) << run.File("stderr.txt");
  const std::string err = run.File("stderr.txt");
  EXPECT_EQ(err.find("SECRET"), std::string::npos) << err;
  EXPECT_NE(err.find("sharing the beacon frames with " + sids_.Url() + "\n"), std::string::npos) << err;
  EXPECT_NE(err.find(sids_.Url() + " refused the frame"), std::string::npos) << err;
  EXPECT_NE(err.find(sids_.Url() + ": HTTP 500: Internal Server Error; the frame waits"), std::string::npos)
      << err;
  EXPECT_NE(err.find(sids_.Url() + ": 2 frames sent, 0 waiting, 1 refused"), std::string::npos) << err;
  ASSERT_EQ(sids_.Requests().size(), 4u) << err;
  EXPECT_EQ(DecodeForm(sids_.Requests()[0].query).at("token"), "SECRET");
}

// A reader of the archive (the window, 'vorsta-archive passes' or 'export') holds a read transaction
// open for the whole session: the session's keeping and the sender's queue writes go on beside it, and
// every beacon is kept and every frame sent.
TEST_F(LiveShareTest, AReaderOfTheArchiveNeverMakesTheSessionFail) {
  SetUpSharingServerDown();
  const DecoderProcess folder{-1, Path("")};
  sids_.ComeUp();
  const std::string make = "cd '" + Path("") + "' && '" + VORSTA_ARCHIVE_EXE +
                           "' --archive archive.sqlite import earlier.kss >import.txt 2>&1";
  {
    std::ofstream earlier(Path("earlier.kss"), std::ios::binary);
    const Bytes bytes = RecordedPass(14, 6, true);
    earlier.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  ASSERT_EQ(std::system(make.c_str()), 0) << folder.File("import.txt");

  // The reader reads as the window and 'vorsta-archive export' do: one beacon after another inside a read
  // transaction, which it holds until the session has ended.
  ArchiveOpenOptions read_only;
  read_only.access = ArchiveAccess::kRead;
  ArchiveOpenResult opened = OpenArchive(Path("archive.sqlite"), read_only);
  ASSERT_NE(opened.store, nullptr) << opened.error;
  std::atomic<bool> session_over{false};
  std::atomic<int> read{0};
  std::thread reader([&] {
    opened.store->ForEachBeacon({0, std::numeric_limits<int64_t>::max() / 2}, [&](const ArchivedBeacon&) {
      if (++read == 1) {
        while (!session_over) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      return true;
    });
  });
  for (int i = 0; i < 20000 && read == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(read, 1) << "the reader holds its transaction from the first beacon";

  ReplayServer server({RecordedPass(15, 40, true)}, 15);
  const DecoderProcess run = Start(
      {"--kiss-tcp", "127.0.0.1:" + std::to_string(server.Port()), "--archive", "archive.sqlite", "--share"});
  const int status = Wait(run);
  session_over = true;
  reader.join();
  EXPECT_EQ(read, 6) << "the reader sees the archive as it was when it began";
  const std::string err = run.File("stderr.txt");
  ASSERT_EQ(status, 0) << err;
  EXPECT_EQ(err.find("locked"), std::string::npos) << err;
  EXPECT_EQ(err.find("stopped"), std::string::npos) << err;
  EXPECT_NE(err.find(sids_.Url() + ": 40 frames sent, 0 waiting, 0 refused"), std::string::npos) << err;
  const std::string check =
      "cd '" + Path("") + "' && '" + VORSTA_ARCHIVE_EXE + "' --archive archive.sqlite check >check.txt 2>&1";
  ASSERT_EQ(std::system(check.c_str()), 0) << folder.File("check.txt");
  EXPECT_NE(folder.File("check.txt").find(": 46 beacons, 46 receptions, consistent"), std::string::npos)
      << folder.File("check.txt");
}

// Sharing that is not set up is refused before the session connects, naming what is missing; no
// archive is made for it.
TEST_F(LiveShareTest, SharingNotSetUpIsRefusedBeforeConnecting) {
  ReplayServer server({RecordedPass(12, 3, true)}, 12);
  ASSERT_TRUE(WriteSetting(settings_file_, "share", "norad", "99901").ok);
  const DecoderProcess run =
      Start({"--kiss-tcp", "127.0.0.1:" + std::to_string(server.Port()), "--share", "--csv"});
  EXPECT_EQ(Wait(run), 1);
  const std::string err = run.File("stderr.txt");
  EXPECT_NE(err.find("vorsta-decode: --share: nothing can be shared: sharing is switched off (--on), no call "
                     "sign is set (--call SIGN), the station's position is not set (--lon DEG --lat DEG)"),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("connect"), std::string::npos) << err;
  EXPECT_EQ(server.ConnectionsServed(), 0);
  EXPECT_FALSE(std::filesystem::exists(ArchiveFile()));
  EXPECT_FALSE(std::filesystem::exists(Path("all_vorsta.csv")));
}

}  // namespace
}  // namespace vorsta
