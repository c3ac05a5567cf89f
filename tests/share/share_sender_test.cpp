#include "share/share_sender.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <mutex>
#include <thread>

#include "share/memory_share_queue.h"
#include "sids_test_server.h"
#include "support/beacon_encoder.h"
#include "support/temp_folder.h"
#include "test_clock.h"

namespace vorsta {
namespace {

using std::chrono::milliseconds;

constexpr int64_t kDayMs = 24 * 3600 * 1000LL;

// Distinct beacons: the satellite clock (channel 0) numbers them.
FrameToShare Beacon(int64_t number, int64_t received_ms) {
  BeaconRawValues raw{};
  raw[0] = 1424870400 + number;
  return {EncodeBeaconFrame(raw), received_ms, {}, {}};
}

std::vector<std::string> HexOf(std::initializer_list<FrameToShare> frames) {
  std::vector<std::string> hex;
  for (const FrameToShare& frame : frames) hex.push_back(SidsHex(frame.bytes));
  return hex;
}

class RecordingObserver : public ShareObserver {
 public:
  void OnSent(const QueuedFrame& frame, const ServerAnswer&) override { Add(sent_, frame.id); }
  void OnRefused(const QueuedFrame& frame, const ServerAnswer&) override { Add(refused_, frame.id); }
  void OnRetry(const QueuedFrame&, const std::string& why, milliseconds wait) override {
    const std::lock_guard lock(mutex_);
    retry_whys_.push_back(why);
    retry_waits_.push_back(wait.count());
  }
  void OnGivenUp(const std::string&, int64_t count) override {
    const std::lock_guard lock(mutex_);
    given_up_ += count;
  }
  void OnHeldElsewhere(const std::string&, milliseconds) override {
    const std::lock_guard lock(mutex_);
    ++held_elsewhere_;
  }
  void OnQueueError(const std::string& message) override { ADD_FAILURE() << message; }

  std::vector<std::string> RetryWhys() const {
    const std::lock_guard lock(mutex_);
    return retry_whys_;
  }
  std::vector<int64_t> RetryWaits() const {
    const std::lock_guard lock(mutex_);
    return retry_waits_;
  }
  int64_t GivenUp() const {
    const std::lock_guard lock(mutex_);
    return given_up_;
  }
  int HeldElsewhere() const {
    const std::lock_guard lock(mutex_);
    return held_elsewhere_;
  }

 private:
  void Add(std::vector<int64_t>& ids, int64_t id) {
    const std::lock_guard lock(mutex_);
    ids.push_back(id);
  }

  mutable std::mutex mutex_;
  std::vector<int64_t> sent_;
  std::vector<int64_t> refused_;
  std::vector<std::string> retry_whys_;
  std::vector<int64_t> retry_waits_;
  int64_t given_up_ = 0;
  int held_elsewhere_ = 0;
};

// Waits until the queue's counts of the server satisfy done, at most 20 s.
bool AwaitCounts(ShareQueue& queue, const std::string& server,
                 const std::function<bool(const ShareCounts&)>& done) {
  for (int i = 0; i < 2000; ++i) {
    if (done(queue.Counts(server).counts)) return true;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return false;
}

class ShareSenderTest : public testing::Test {
 protected:
  ShareSettings Settings(std::vector<std::string> servers) const {
    ShareSettings settings;
    settings.enabled = true;
    settings.servers = std::move(servers);
    settings.norad_id = 99901;
    settings.call_sign = "QZ9XQ";
    settings.longitude = -8.95564;
    settings.latitude = 49.73145;
    return settings;
  }
  ShareSettings Settings() const { return Settings({server_.Url()}); }

  static ShareSenderOptions Options() {
    ShareSenderOptions options;
    options.transfer.use_proxy_environment = false;  // the test server only, whatever the machine says
    options.transfer.connect_timeout = milliseconds(2000);
    options.transfer.request_timeout = milliseconds(5000);
    options.version = "1.5-test";
    return options;
  }

  void Enqueue(const FrameToShare& frame) {
    const std::vector<std::string> servers = {server_.Url()};
    ASSERT_TRUE(queue_.Enqueue(frame, servers).ok);
  }
  ShareCounts Counts() { return queue_.Counts(server_.Url()).counts; }

  TestClock clock_;
  SidsTestServer server_{clock_};
  MemoryShareQueue queue_;
  RecordingObserver observer_;
};

// Every field of the SiDS form, in the body and in the query string.
TEST_F(ShareSenderTest, FrameSentInTheSidsForm) {
  ASSERT_TRUE(server_.Listening());
  FrameToShare frame = Beacon(1, 1424870404250);
  frame.azimuth = 210.5;
  frame.elevation = 12.25;
  Enqueue(frame);
  ShareSender sender(queue_, Settings(), clock_, &observer_, Options());
  ASSERT_EQ(sender.SendWaiting(), "");

  const std::vector<ReceivedRequest> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const ReceivedRequest& request = requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/api/telemetry/");
  EXPECT_EQ(request.content_type, "application/x-www-form-urlencoded");
  const std::map<std::string, std::string> expected = {
      {"noradID", "99901"},
      {"source", "QZ9XQ"},
      {"timestamp", "2015-02-25T13:20:04.250Z"},
      {"frame", SidsHex(frame.bytes)},
      {"locator", "longLat"},
      {"longitude", "8.95564W"},
      {"latitude", "49.73145N"},
      {"azimuth", "210.50"},
      {"elevation", "12.25"},
      {"version", "1.5-test"},
  };
  EXPECT_EQ(DecodeForm(request.body), expected);
  EXPECT_EQ(DecodeForm(request.query), expected);
  EXPECT_EQ(SidsHex(frame.bytes).substr(0, 12), "A2A868ACA4A6") << "QT4VRS, no KISS byte before it";

  EXPECT_EQ(Counts().sent, 1);
  EXPECT_EQ(Counts().waiting, 0);
}

// A frame received or imported twice is sent once, and never again once sent.
TEST_F(ShareSenderTest, FrameEnqueuedTwiceSentOnce) {
  const FrameToShare first = Beacon(1, kTestStartMs - 5000);
  const FrameToShare second = Beacon(2, kTestStartMs - 4000);
  Enqueue(first);
  Enqueue(second);
  Enqueue(Beacon(1, kTestStartMs - 3000));
  {
    ShareSender sender(queue_, Settings(), clock_, &observer_, Options());
    ASSERT_EQ(sender.SendWaiting(), "");
  }
  Enqueue(first);
  const FrameToShare third = Beacon(3, kTestStartMs - 2000);
  Enqueue(third);
  ShareSender sender(queue_, Settings(), clock_, &observer_, Options());
  ASSERT_EQ(sender.SendWaiting(), "");
  EXPECT_EQ(server_.FramesReceived(), HexOf({first, second, third}));
  EXPECT_EQ(Counts().sent, 3);
}

// The server is down for a while during a live session: every frame arrives once, in the order of
// reception, once it is up again.
TEST_F(ShareSenderTest, ServerDownForAWhileThenUp) {
  TestClock clock(kTestStartMs, 100);
  ShareSender sender(queue_, Settings(), clock, &observer_, Options());
  ASSERT_EQ(sender.Start(), "");
  server_.GoDown();
  std::vector<FrameToShare> frames;
  for (int i = 0; i < 10; ++i) {
    if (i == 6) server_.ComeUp();
    frames.push_back(Beacon(i, clock.NowMs()));
    ASSERT_EQ(sender.Share(frames.back()).added, 1);
    std::this_thread::sleep_for(milliseconds(60));
  }
  ASSERT_TRUE(AwaitCounts(queue_, server_.Url(), [](const ShareCounts& c) { return c.sent == 10; }));
  sender.Stop();

  std::vector<std::string> expected;
  for (const FrameToShare& frame : frames) expected.push_back(SidsHex(frame.bytes));
  EXPECT_EQ(server_.FramesReceived(), expected);
  const std::vector<std::string> whys = observer_.RetryWhys();
  ASSERT_FALSE(whys.empty());
  EXPECT_NE(whys[0].find("onnect"), std::string::npos) << whys[0];
}

// A refusal is final and kept with its answer; the frames after it go on.
TEST_F(ShareSenderTest, RefusalKeptAndNotRetried) {
  server_.Script({Answer(400, "noradID: 99901 is no satellite we know\nmore\n")});
  const FrameToShare refused = Beacon(1, kTestStartMs - 2000);
  const FrameToShare taken = Beacon(2, kTestStartMs - 1000);
  Enqueue(refused);
  Enqueue(taken);
  {
    ShareSender sender(queue_, Settings(), clock_, &observer_, Options());
    ASSERT_EQ(sender.SendWaiting(), "");
  }
  const FrameToShare later = Beacon(3, kTestStartMs);
  Enqueue(later);
  Enqueue(refused);
  ShareSender sender(queue_, Settings(), clock_, &observer_, Options());
  ASSERT_EQ(sender.SendWaiting(), "");

  EXPECT_EQ(server_.FramesReceived(), HexOf({refused, taken, later}));
  const ShareCounts counts = Counts();
  EXPECT_EQ(counts.refused, 1);
  EXPECT_EQ(counts.sent, 2);
  ASSERT_TRUE(counts.last_refusal);
  EXPECT_EQ(counts.last_refusal->answer.status, 400);
  EXPECT_EQ(counts.last_refusal->answer.first_line, "noradID: 99901 is no satellite we know");
  EXPECT_EQ(counts.last_refusal->received_ms, refused.received_ms);
}

// No answer, 500, 429 and 503 are tried again after 1 s, 2 s, 4 s ... or the server's Retry-After
// when it asks for longer, in seconds or as a date; the frame waits meanwhile.
TEST_F(ShareSenderTest, BackOffAndRetryAfter) {
  server_.Script({
      NoAnswer(),
      Answer(500, "Internal Server Error\n"),
      Answer(429, "Request was throttled.\n", "7"),
      Answer(503, "", "Wed, 25 Feb 2015 13:20:30 GMT"),
      Answer(201, "Created\n"),
  });
  ShareSenderOptions options = Options();
  options.transfer.request_timeout = milliseconds(300);
  const FrameToShare frame = Beacon(1, kTestStartMs - 1000);
  Enqueue(frame);
  ShareSender sender(queue_, Settings(), clock_, &observer_, options);
  ASSERT_EQ(sender.Start(), "");
  ASSERT_TRUE(AwaitCounts(queue_, server_.Url(), [](const ShareCounts& c) { return c.sent == 1; }));
  sender.Stop();

  std::vector<int64_t> times;
  for (const ReceivedRequest& request : server_.Requests()) times.push_back(request.at_ms - kTestStartMs);
  EXPECT_EQ(times, (std::vector<int64_t>{0, 1000, 3000, 10000, 30000}));
  EXPECT_EQ(observer_.RetryWaits(), (std::vector<int64_t>{1000, 2000, 7000, 20000}));
  const std::vector<std::string> whys = observer_.RetryWhys();
  ASSERT_EQ(whys.size(), 4u);
  EXPECT_NE(whys[0].find("imeout"), std::string::npos) << whys[0];
  EXPECT_EQ(whys[1], "HTTP 500: Internal Server Error");
  EXPECT_EQ(whys[2], "HTTP 429: Request was throttled.");
  EXPECT_EQ(whys[3], "HTTP 503: HTTP/1.1 503 Service Unavailable");
}

// A run given until when it may retry makes the retries due by then and ends before the first that
// falls later; the frame keeps why it waits, for the next run to say, and that run goes on from there.
TEST_F(ShareSenderTest, SendWaitingRetriesUntilItsEnd) {
  server_.Script({Answer(503, "Busy\n"), Answer(503, "Busy\n"), Answer(503, "Still busy\n")});
  Enqueue(Beacon(1, kTestStartMs - 1000));
  const auto times = [&] {
    std::vector<int64_t> at;
    for (const ReceivedRequest& request : server_.Requests()) at.push_back(request.at_ms - kTestStartMs);
    return at;
  };
  {
    ShareSender sender(queue_, Settings(), clock_, &observer_, Options());
    ASSERT_EQ(sender.SendWaiting(kTestStartMs + 2500), "");
  }
  EXPECT_EQ(times(), (std::vector<int64_t>{0, 1000})) << "the retry at 3 s falls after the end";
  const auto waiting = queue_.NextWaiting(server_.Url()).frame;
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->attempts, 2);
  EXPECT_EQ(waiting->retry_at_ms, kTestStartMs + 3000);
  EXPECT_EQ(waiting->last_failure, "HTTP 503: Busy");

  ShareSender sender(queue_, Settings(), clock_, &observer_, Options());
  ASSERT_EQ(sender.SendWaiting(kTestStartMs + 60000), "");
  EXPECT_EQ(times(), (std::vector<int64_t>{0, 1000, 3000, 7000}));
  EXPECT_EQ(Counts().sent, 1);
}

// A redirect is never followed, and a status outside HTTP's classes says nothing about the frame:
// both are tried again with back-off, the run saying where the server moved to (its token not shown).
TEST_F(ShareSenderTest, RedirectAndUnknownStatusTriedAgain) {
  server_.Script({Moved(301, "https://new.example.org/api/telemetry/?token=SECRET"), Answer(999, "odd\n"),
                  Answer(201, "Created\n")});
  const FrameToShare frame = Beacon(1, kTestStartMs - 1000);
  Enqueue(frame);
  ShareSender sender(queue_, Settings(), clock_, &observer_, Options());
  ASSERT_EQ(sender.Start(), "");
  ASSERT_TRUE(AwaitCounts(queue_, server_.Url(), [](const ShareCounts& c) { return c.sent == 1; }));
  sender.Stop();

  EXPECT_EQ(server_.FramesReceived(), HexOf({frame, frame, frame}));
  EXPECT_EQ(Counts().refused, 0);
  EXPECT_EQ(observer_.RetryWhys(),
            (std::vector<std::string>{"HTTP 301: moved to https://new.example.org/api/telemetry/",
                                      "HTTP 999: odd"}));
  EXPECT_EQ(observer_.RetryWaits(), (std::vector<int64_t>{1000, 2000}));
}

// Once the status line has come, its status is the answer, even when the body is cut short or comes
// after the request's timeout: the server has the frame (or refused it), so it does not go again.
TEST_F(ShareSenderTest, StatusLineIsTheAnswerWhateverBecomesOfTheBody) {
  struct Case {
    const char* name;
    TestAnswer answer;
    ShareState state;
  };
  const milliseconds late(1500);
  const Case cases[] = {
      {"201, body cut", CutBody(201, "Created, and more to come\n", 7), ShareState::kSent},
      {"201, body after the timeout", LateBody(201, "Created\n", late), ShareState::kSent},
      {"400, body cut", CutBody(400, "noradID: unknown satellite\n", 7), ShareState::kRefused},
      {"503, body after the timeout", LateBody(503, "Busy\n", late), ShareState::kWaiting},
  };
  ShareSenderOptions options = Options();
  options.transfer.request_timeout = milliseconds(300);
  const std::vector<std::string> servers = {server_.Url()};
  int64_t number = 0;
  for (const Case& c : cases) {
    MemoryShareQueue queue;
    const FrameToShare frame = Beacon(++number, kTestStartMs - 1000);
    ASSERT_TRUE(queue.Enqueue(frame, servers).ok);
    server_.Script({c.answer});
    const size_t before = server_.Requests().size();
    ShareSender sender(queue, Settings(), clock_, &observer_, options);
    ASSERT_EQ(sender.SendWaiting(), "");
    EXPECT_EQ(server_.Requests().size(), before + 1) << c.name;
    EXPECT_EQ(queue.StateOf(frame.bytes, server_.Url()).state, c.state) << c.name;
  }
}

// At most the settings' rate to each server, one request at a time, every server its own queue.
TEST_F(ShareSenderTest, RateAndOneRequestAtATimePerServer) {
  SidsTestServer other(clock_);
  const std::vector<std::string> servers = {server_.Url(), other.Url()};
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(queue_.Enqueue(Beacon(i, kTestStartMs - 10000 + i), servers).ok);
  ShareSender sender(queue_, Settings(servers), clock_, &observer_, Options());
  ASSERT_EQ(sender.SendWaiting(), "");

  for (const SidsTestServer* s : {&server_, &other}) {
    std::vector<int64_t> times;
    for (const ReceivedRequest& request : s->Requests()) times.push_back(request.at_ms - kTestStartMs);
    EXPECT_EQ(times, (std::vector<int64_t>{0, 200, 400, 600, 800, 1000}));
    EXPECT_EQ(s->MostAtOnce(), 1);
  }
}

// Frames older than the age limit are given up, also one that grows too old while it waits.
TEST_F(ShareSenderTest, FramesPastTheAgeLimitGivenUp) {
  server_.Script({Answer(500, ""), Answer(500, "")});
  const int64_t limit = 7 * kDayMs;
  const FrameToShare too_old = Beacon(1, kTestStartMs - limit - 1);
  const FrameToShare nearly = Beacon(2, kTestStartMs - limit + 1500);
  const FrameToShare recent = Beacon(3, kTestStartMs - kDayMs);
  Enqueue(too_old);
  Enqueue(nearly);
  Enqueue(recent);
  ShareSender sender(queue_, Settings(), clock_, &observer_, Options());
  ASSERT_EQ(sender.Start(), "");
  ASSERT_TRUE(AwaitCounts(queue_, server_.Url(), [](const ShareCounts& c) { return c.waiting == 0; }));
  sender.Stop();

  EXPECT_EQ(server_.FramesReceived(), HexOf({nearly, nearly, recent}));
  EXPECT_EQ(Counts().given_up, 2);
  EXPECT_EQ(Counts().sent, 1);
  EXPECT_EQ(observer_.GivenUp(), 2);
}

// A sender stopped while the server holds its request, and a new one on the same queue: what was
// acknowledged is not sent again; the frame in flight is, once.
TEST_F(ShareSenderTest, StopMidRequestAndRestart) {
  server_.Script({Answer(201, "Created\n"), NoAnswer()});
  const FrameToShare acknowledged = Beacon(1, kTestStartMs - 3000);
  const FrameToShare in_flight = Beacon(2, kTestStartMs - 2000);
  const FrameToShare after = Beacon(3, kTestStartMs - 1000);
  Enqueue(acknowledged);
  Enqueue(in_flight);
  Enqueue(after);
  {
    ShareSender sender(queue_, Settings(), clock_, &observer_, Options());
    ASSERT_EQ(sender.Start(), "");
    ASSERT_TRUE(server_.AwaitRequests(2));
    ASSERT_TRUE(AwaitCounts(queue_, server_.Url(), [](const ShareCounts& c) { return c.sent == 1; }));
    sender.Stop();
    EXPECT_FALSE(sender.Running());
    EXPECT_TRUE(server_.Holding()) << "the stop did not wait for the server";
  }
  server_.ReleaseHeld();
  EXPECT_EQ(Counts().waiting, 2);

  ShareSender restarted(queue_, Settings(), clock_, &observer_, Options());
  ASSERT_EQ(restarted.SendWaiting(), "");
  EXPECT_EQ(server_.FramesReceived(), HexOf({acknowledged, in_flight, in_flight, after}));
  EXPECT_EQ(Counts().sent, 3);
}

// A stop while the server's body is still on its way: its status line came, so that is the answer,
// and the frame is not sent again by the next run.
TEST_F(ShareSenderTest, StopAfterTheStatusLineKeepsTheAnswer) {
  server_.Script({LateBody(201, "Created\n", std::chrono::seconds(20))});
  Enqueue(Beacon(1, kTestStartMs - 1000));
  ShareSender sender(queue_, Settings(), clock_, &observer_, Options());
  ASSERT_EQ(sender.Start(), "");
  for (int i = 0; i < 2000 && !server_.DelayingBody(); ++i) std::this_thread::sleep_for(milliseconds(10));
  ASSERT_TRUE(server_.DelayingBody());
  sender.Stop();
  EXPECT_EQ(Counts().sent, 1);
  EXPECT_EQ(Counts().waiting, 0);
}

// A frame another sender has claimed (another program on the same archive) is left to it, and the
// frames after it wait; once its claim runs out (that sender killed), the frame goes, once.
TEST_F(ShareSenderTest, FrameClaimedElsewhereLeftUntilItsLeaseRunsOut) {
  const FrameToShare claimed = Beacon(1, kTestStartMs - 2000);
  const FrameToShare after = Beacon(2, kTestStartMs - 1000);
  Enqueue(claimed);
  Enqueue(after);
  const int64_t id = queue_.NextWaiting(server_.Url()).frame->id;
  ASSERT_TRUE(queue_.Claim(id, 1, milliseconds(300)).claimed);
  {
    ShareSender sender(queue_, Settings(), clock_, &observer_, Options());
    ASSERT_NE(sender.Owner(), 1);
    ASSERT_EQ(sender.SendWaiting(), "");
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_EQ(observer_.HeldElsewhere(), 1);
  }
  // Runs until the lease has run out and a run sends the frames.
  for (int i = 0; i < 1000 && server_.Requests().empty(); ++i) {
    ShareSender sender(queue_, Settings(), clock_, &observer_, Options());
    ASSERT_EQ(sender.SendWaiting(), "");
    if (server_.Requests().empty()) std::this_thread::sleep_for(milliseconds(10));
  }
  EXPECT_EQ(server_.FramesReceived(), HexOf({claimed, after}));
}

// A live session's end: the sender goes on through a back-off until nothing waits, then ends.
TEST_F(ShareSenderTest, DrainSendsWhatWaitsThenEnds) {
  server_.Script({Answer(503, "")});
  TestClock clock(kTestStartMs, 100);
  ShareSender sender(queue_, Settings(), clock, &observer_, Options());
  ASSERT_EQ(sender.Start(), "");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(sender.Share(Beacon(i, kTestStartMs + i)).added, 1);
  EXPECT_TRUE(sender.Drain(std::chrono::seconds(20)));
  EXPECT_FALSE(sender.Running());
  EXPECT_EQ(Counts().sent, 3);
  EXPECT_EQ(server_.Requests().size(), 4u);
}

// A queue that cannot take the first acknowledgement, as an archive that is busy.
class BusyQueue : public MemoryShareQueue {
 public:
  QueueStatus MarkSent(int64_t id, int64_t sent_ms, const ServerAnswer& answer) override {
    if (refusals_left_-- > 0) return {false, "database is locked"};
    return MemoryShareQueue::MarkSent(id, sent_ms, answer);
  }

 private:
  int refusals_left_ = 1;
};

// An acknowledgement the queue could not keep is held and kept later: the frame is not sent again,
// and the frames after it wait until it is kept.
TEST_F(ShareSenderTest, AcknowledgementHeldWhileTheQueueFails) {
  BusyQueue queue;
  const std::vector<std::string> servers = {server_.Url()};
  const FrameToShare first = Beacon(1, kTestStartMs - 2000);
  const FrameToShare second = Beacon(2, kTestStartMs - 1000);
  ASSERT_TRUE(queue.Enqueue(first, servers).ok);
  ASSERT_TRUE(queue.Enqueue(second, servers).ok);
  ShareSender sender(queue, Settings(), clock_, nullptr, Options());
  ASSERT_EQ(sender.Start(), "");
  ASSERT_TRUE(AwaitCounts(queue, server_.Url(), [](const ShareCounts& c) { return c.sent == 2; }));
  sender.Stop();
  EXPECT_EQ(server_.FramesReceived(), HexOf({first, second}));
  EXPECT_EQ(server_.Requests()[1].at_ms - kTestStartMs, 1000) << "after the queue's back-off";
}

// Nothing leaves without the station's settings: no default satellite number, call sign or position.
TEST_F(ShareSenderTest, NothingSentWithoutSettings) {
  Enqueue(Beacon(1, kTestStartMs));
  ShareSettings settings = Settings();
  settings.norad_id.reset();
  ShareSender sender(queue_, settings, clock_, &observer_, Options());
  EXPECT_EQ(sender.Start(), "no satellite number (NORAD ID) is set");
  EXPECT_FALSE(sender.Running());
  EXPECT_FALSE(sender.Share(Beacon(2, kTestStartMs)).ok);
  ShareSender off(queue_, ShareSettings{}, clock_, &observer_, Options());
  EXPECT_EQ(off.SendWaiting(), "sharing is switched off");
  EXPECT_EQ(Counts().waiting, 1) << "nothing enqueued while sharing cannot be done";
  EXPECT_TRUE(server_.Requests().empty());
}

// https with libcurl's certificate check: a server whose certificate no authority signed gets no
// frame, and the frame waits.
TEST_F(ShareSenderTest, HttpsServerWithoutTrustedCertificateGetsNothing) {
  TempFolder folder;
  const std::string cert = folder.File("cert.pem");
  const std::string key = folder.File("key.pem");
  const std::string command =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
      key + "' -out '" + cert + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a certificate here";
  SidsTestServer https(clock_, cert, key);
  ASSERT_TRUE(https.Listening());
  const std::vector<std::string> servers = {https.Url()};
  ASSERT_TRUE(queue_.Enqueue(Beacon(1, kTestStartMs), servers).ok);
  // The TLS handshake counts against the connect timeout: a slow (sanitized, loaded) machine must
  // reach the certificate check before it runs out, or the test would see a timeout instead.
  ShareSenderOptions options = Options();
  options.transfer.connect_timeout = milliseconds(30000);
  options.transfer.request_timeout = milliseconds(40000);
  ShareSender sender(queue_, Settings(servers), clock_, &observer_, options);
  ASSERT_EQ(sender.SendWaiting(), "");

  EXPECT_TRUE(https.Requests().empty());
  const std::vector<std::string> whys = observer_.RetryWhys();
  ASSERT_EQ(whys.size(), 1u);
  EXPECT_NE(whys[0].find("certificate"), std::string::npos) << whys[0];
  EXPECT_EQ(queue_.Counts(https.Url()).counts.waiting, 1);
}

}  // namespace
}  // namespace vorsta
