#include "live/kiss_tcp_client.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "decode/log_load.h"
#include "live/kiss_log_recorder.h"
#include "live_stream.h"
#include "replay_server.h"

namespace vorsta {
namespace {

using std::chrono::milliseconds;

// Short delays keep the tests quick; the growth from first to longest is the same as in use.
constexpr RetryDelays kTestDelays{milliseconds(5), milliseconds(20)};
constexpr auto kDeadline = std::chrono::seconds(20);

class Events : public LiveObserver {
 public:
  void OnConnected(const std::string& address) override { connected.push_back(address); }
  void OnDisconnected(const std::string& reason) override {
    reasons.push_back(reason);
    if (on_disconnected) on_disconnected();
  }
  void OnRetryIn(int seconds) override {
    retry_seconds.push_back(seconds);
    if (client != nullptr) retry_delays.push_back(client->RetryDelay());
  }

  const KissTcpClient* client = nullptr;
  std::function<void()> on_disconnected;
  std::vector<std::string> connected;
  std::vector<std::string> reasons;
  std::vector<milliseconds> retry_delays;
  std::vector<int> retry_seconds;
};

// How the window drives the client: it watches the socket and a timer, and calls Poll() when
// either fires; nothing blocks inside the client.
void EventLoopStep(KissTcpClient& client) {
  const auto due = client.TimeUntilDue();
  const int timeout_ms = due ? static_cast<int>(due->count()) : 50;
  if (client.SocketDescriptor() >= 0) {
    pollfd watched{client.SocketDescriptor(), static_cast<short>(client.WantsWrite() ? POLLOUT : POLLIN), 0};
    ::poll(&watched, 1, timeout_ms);
  } else {
    ::poll(nullptr, 0, timeout_ms);
  }
  client.Poll();
}

template <typename Condition>
bool RunUntil(KissTcpClient& client, bool event_loop, Condition done) {
  const auto end = std::chrono::steady_clock::now() + kDeadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (event_loop) {
      EventLoopStep(client);
    } else {
      client.WaitAndPoll(milliseconds(50));
    }
  }
  return true;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ReplayCase {
  uint32_t seed;
  bool event_loop;
  bool stamp_all;       // the TNC sends a time stamp before every beacon
  bool drop_in_beacon;  // the drop cuts a beacon that the clock times, else it falls anywhere
};

class ReplayTest : public testing::TestWithParam<ReplayCase> {};

// A pass replayed by a local server in random chunks, the connection dropped once at a random point
// (often inside a frame) and taken up again where it stopped: the frame cut by the drop is lost, never
// joined to the next bytes; the recorded log holds the bytes sent and a time stamp before each beacon
// timed by the clock, and opened afterwards it gives exactly the live records, times included.
TEST_P(ReplayTest, ReplayedPassWithADropGivesTheRecordsOfItsLog) {
  const ReplayCase c = GetParam();
  const std::vector<StreamPiece> pieces = RecordedPassPieces(c.seed, 40, c.stamp_all);
  const Bytes stream = Joined(pieces);
  std::mt19937 random(c.seed);
  auto drop = static_cast<ptrdiff_t>(1 + random() % (stream.size() - 1));
  if (c.drop_in_beacon) {
    // Halfway through the second beacon without a time stamp before it.
    size_t start = 0;
    int unstamped = 0;
    for (size_t i = 0; i < pieces.size(); start += pieces[i++].bytes.size()) {
      const bool stamped = i > 0 && pieces[i - 1].kind == PieceKind::kTimeStamp;
      if (pieces[i].kind == PieceKind::kBeacon && !stamped && ++unstamped == 2) {
        drop = static_cast<ptrdiff_t>(start + pieces[i].bytes.size() / 2);
        break;
      }
    }
  }
  size_t cut_piece = SIZE_MAX;
  ExpectedLiveLog(pieces, static_cast<size_t>(drop), MinuteClockMs, nullptr, &cut_piece);
  const bool drop_cuts_beacon = cut_piece != SIZE_MAX && pieces[cut_piece].kind == PieceKind::kBeacon;
  // A cut frame counts when some of its bytes after the opening FEND had come.
  size_t cut_start = 0;
  for (size_t i = 0; i < cut_piece && i < pieces.size(); ++i) cut_start += pieces[i].bytes.size();
  const bool drop_cuts_frame = cut_piece != SIZE_MAX && IsFramePiece(pieces[cut_piece].kind) &&
                               static_cast<size_t>(drop) - cut_start > 1;
  ReplayServer server(
      {Bytes(stream.begin(), stream.begin() + drop), Bytes(stream.begin() + drop, stream.end())}, c.seed);
  ASSERT_NE(server.Port(), 0);

  const std::string log_path = (std::filesystem::temp_directory_path() /
                                ("vorsta-live-replay-" + std::to_string(c.seed) + "-" +
                                 std::to_string(c.event_loop) + "-" + std::to_string(::getpid()) + ".kss"))
                                   .string();
  std::filesystem::remove(log_path);
  RecordStore live;
  {
    KissLogRecorder recorder(log_path);
    ASSERT_TRUE(recorder.IsOpen()) << recorder.Error();
    Events events;
    std::string log_at_drop;
    events.on_disconnected = [&] {
      if (events.reasons.size() == 1) log_at_drop = ReadBytes(log_path);
    };
    int readings = 0;
    LiveDecoder decoder(live, &recorder, &events, MinuteClock(readings));
    KissTcpClient client({{"127.0.0.1", server.Port()}, true, kTestDelays}, decoder, &events);
    events.client = &client;
    client.Start();
    const bool ended = RunUntil(client, c.event_loop, [&] {
      return events.reasons.size() >= 2 && decoder.BytesReceived() == static_cast<int64_t>(stream.size());
    });
    client.Stop();
    ASSERT_TRUE(ended) << "received " << decoder.BytesReceived() << " of " << stream.size() << " bytes";
    EXPECT_EQ(client.State(), LiveState::kEnded);
    EXPECT_EQ(client.SocketDescriptor(), -1);

    const std::string address = "127.0.0.1:" + std::to_string(server.Port());
    EXPECT_EQ(events.connected, (std::vector<std::string>{address, address}));
    const std::string closed = "the TNC at " + address + " closed the connection";
    EXPECT_EQ(events.reasons[0], closed);
    EXPECT_EQ(events.reasons[1], closed);
    // A connection that stood resets the wait to the first delay.
    EXPECT_EQ(events.retry_delays[0], kTestDelays.first);
    EXPECT_EQ(events.retry_delays[1], kTestDelays.first);
    EXPECT_EQ(events.retry_seconds[0], 1);
    EXPECT_TRUE(recorder.Close()) << recorder.Error();
    // Every byte of the first connection is in the log once it has dropped.
    size_t at_drop = 0;
    const Bytes expected = ExpectedLiveLog(pieces, static_cast<size_t>(drop), MinuteClockMs, &at_drop);
    EXPECT_EQ(decoder.Summary().frames_cut, drop_cuts_frame ? 1 : 0);
    EXPECT_TRUE(log_at_drop ==
                std::string(expected.begin(), expected.begin() + static_cast<ptrdiff_t>(at_drop)))
        << "the log at the drop";
  }

  const std::string log = ReadBytes(log_path);
  const Bytes expected = ExpectedLiveLog(pieces, static_cast<size_t>(drop), MinuteClockMs);
  EXPECT_TRUE(log == std::string(expected.begin(), expected.end()))
      << "the recorded log is not the bytes sent plus the time stamps of the clock";
  if (c.stamp_all && cut_piece == SIZE_MAX) {
    EXPECT_TRUE(log == std::string(stream.begin(), stream.end())) << "a time stamp added to a stamped pass";
  }
  RecordStore opened_later;
  const LoadSummary load = LoadLogs(opened_later, {{log_path, LogKind::kKiss}});
  EXPECT_EQ(load.record_count, drop_cuts_beacon ? 39 : 40);
  ExpectSameRecords(opened_later, live);
  std::filesystem::remove(log_path);
}

INSTANTIATE_TEST_SUITE_P(Drops, ReplayTest,
                         testing::Values(ReplayCase{1, false, false, false}, ReplayCase{2, true, false, true},
                                         ReplayCase{3, false, true, false}, ReplayCase{4, true, false, false},
                                         ReplayCase{5, false, false, true}, ReplayCase{6, true, true, false}),
                         [](const testing::TestParamInfo<ReplayCase>& param_info) {
                           return "Seed" + std::to_string(param_info.param.seed) +
                                  (param_info.param.event_loop ? "EventLoop" : "WaitAndPoll") +
                                  (param_info.param.stamp_all ? "StampedByTheTnc" : "") +
                                  (param_info.param.drop_in_beacon ? "DropInBeacon" : "");
                         });

TEST(KissTcpClientTest, WithoutRetryARefusedConnectionEndsTheSession) {
  const uint16_t port = UnusedLocalPort();
  RecordStore session;
  Events events;
  LiveDecoder decoder(session, nullptr, &events);
  KissTcpClient client({{"127.0.0.1", port}, false, kTestDelays}, decoder, &events);
  client.Start();
  ASSERT_TRUE(RunUntil(client, false, [&] { return client.State() == LiveState::kEnded; }));

  EXPECT_FALSE(client.EverConnected());
  EXPECT_EQ(client.LastReason(),
            "cannot connect to 127.0.0.1:" + std::to_string(port) + ": Connection refused");
  EXPECT_EQ(events.reasons.size(), 1u);
  EXPECT_TRUE(events.retry_seconds.empty());
}

TEST(KissTcpClientTest, WithRetryTheWaitGrowsUntilStopped) {
  const uint16_t port = UnusedLocalPort();
  RecordStore session;
  Events events;
  LiveDecoder decoder(session, nullptr, &events);
  KissTcpClient client({{"localhost", port}, true, kTestDelays}, decoder, &events);
  events.client = &client;
  client.Start();
  ASSERT_TRUE(RunUntil(client, true, [&] { return events.reasons.size() >= 4; }));
  EXPECT_EQ(client.State(), LiveState::kWaitingToRetry);
  client.Stop();

  EXPECT_EQ(client.State(), LiveState::kEnded);
  EXPECT_FALSE(client.TimeUntilDue());
  EXPECT_EQ(events.retry_delays, (std::vector<milliseconds>{milliseconds(5), milliseconds(10),
                                                            milliseconds(20), milliseconds(20)}));
  client.WaitAndPoll(milliseconds(30));
  EXPECT_EQ(events.reasons.size(), 4u) << "no attempt after Stop()";
}

}  // namespace
}  // namespace vorsta
