#include "live/live_decoder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "decode/log_load.h"
#include "ingest/kiss_deframer.h"
#include "live/kiss_log_recorder.h"
#include "live_stream.h"

namespace vorsta {
namespace {

class Events : public LiveObserver {
 public:
  void OnProgress(int64_t total, int64_t) override { byte_totals.push_back(total); }
  void OnBeaconKept(int record_number) override { decoded.push_back(record_number); }
  void OnBeaconDropped(int64_t dropped_count) override { dropped.push_back(dropped_count); }
  void OnRecordingFailed(const std::string& message) override { recording_errors.push_back(message); }

  std::vector<int64_t> byte_totals;
  std::vector<int> decoded;
  std::vector<int64_t> dropped;
  std::vector<std::string> recording_errors;
};

Bytes KissBeacon(int64_t rtc) {
  BeaconRawValues raw{};
  raw[0] = rtc;
  return EncodeKissFrame(EncodeBeaconFrame(raw));
}

TEST(LiveDecoderTest, BeaconsTakeTheClockUnlessATimeStampComesJustBeforeThem) {
  Bytes stream;
  Append(stream, EncodeKissInfoFrame("DL0VRS;10;20;30"));
  Append(stream, KissBeacon(1));
  Append(stream, EncodeKissTimeStamp(1700000000123));
  Append(stream, KissBeacon(2));
  Append(stream, KissBeacon(3));
  Append(stream, EncodeKissTimeStamp(1700000000999));
  Append(stream, EncodeKissInfoFrame("DL0VRS;11"));
  Append(stream, KissBeacon(4));

  RecordStore session;
  Events events;
  int readings = 0;
  LiveDecoder decoder(session, nullptr, &events, MinuteClock(readings));
  // One byte at a time: the stream splits at every point.
  for (const uint8_t byte : stream) decoder.Receive({&byte, 1});
  decoder.Finish();

  const struct {
    double rtc;
    const char* time;
    double az;
  } expected[] = {
      {1, "2024-06-10 06:13:20 UTC", 10},
      {2, "2023-11-14 22:13:20 UTC", 10},
      {3, "2024-06-10 06:14:20 UTC", 10},
      {4, "2023-11-14 22:13:20 UTC", 11},
  };
  ASSERT_EQ(session.RecordCount(), 4);
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const TelemetryRecord& record = session.Record(n);
    EXPECT_EQ(record.value[0], expected[n - 1].rtc);
    EXPECT_EQ(record.time_text, expected[n - 1].time);
    EXPECT_EQ(record.sat_az, expected[n - 1].az);
    EXPECT_EQ(record.sat_el, 20);
  }
  EXPECT_EQ(readings, 2) << "the clock is read for unstamped beacons only";
  EXPECT_EQ(events.decoded, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(events.byte_totals.size(), stream.size());
  EXPECT_EQ(decoder.BytesReceived(), static_cast<int64_t>(stream.size()));
  const FileReadSummary summary = decoder.Summary();
  EXPECT_EQ(summary.beacons, 4);
  EXPECT_EQ(summary.time_stamps, 2);
  EXPECT_EQ(summary.info_frames, 2);
}

TEST(LiveDecoderTest, FullStoreDropsTheBeaconAndSaysSo) {
  RecordStore session;
  while (!session.IsFull()) session.Append();
  Events events;
  LiveDecoder decoder(session, nullptr, &events);
  decoder.Receive(KissBeacon(1));

  EXPECT_EQ(session.RecordCount(), RecordStore::kCapacity);
  EXPECT_TRUE(events.decoded.empty());
  EXPECT_EQ(events.dropped, (std::vector<int64_t>{1}));
  EXPECT_EQ(decoder.Summary().records_dropped, 1);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class RecorderTest : public testing::Test {
 protected:
  RecorderTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("vorsta-live-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
  }
  ~RecorderTest() override { std::filesystem::remove_all(folder_); }

  std::string File(const char* name) const { return (folder_ / name).string(); }

 private:
  std::filesystem::path folder_;
};

// Pieces of a stream without time stamps of its own, with what a TNC or a bad line may add between
// beacons: noise, FEND FEND, frames too long for the frame buffer (held whole, or written before they
// end), an empty frame, and a frame cut off by the end of the session.
std::vector<StreamPiece> UnstampedPieces() {
  std::mt19937 random(11);
  Bytes too_long = EncodeAx25Header("APRS", 0, "DL1ABC", 0);
  too_long.insert(too_long.end(), 600, static_cast<uint8_t>('y'));
  Bytes far_too_long(1500, kFesc);
  const Bytes fend{kFend};
  std::vector<StreamPiece> pieces = {
      {PieceKind::kNoise, {'n', 'o', 'i', 's', 'e', kFend}},
      {PieceKind::kBeacon, EncodeKissFrame(RandomBeaconFrame(random))},
      {PieceKind::kInfo, EncodeKissInfoFrame("DL0VRS;12;34;56")},
      {PieceKind::kLoneFend, fend},
      {PieceKind::kBeacon, EncodeKissFrame(RandomBeaconFrame(random))},
      {PieceKind::kOther, EncodeKissFrame(too_long)},
      {PieceKind::kBeacon, EncodeKissFrame(RandomBeaconFrame(random))},
      // An empty frame: FEND FEND before the FEND of the next frame.
      {PieceKind::kLoneFend, fend},
      {PieceKind::kLoneFend, fend},
      {PieceKind::kBeacon, EncodeKissFrame(RandomBeaconFrame(random))},
      {PieceKind::kOther, EncodeKissFrame(far_too_long)},
      {PieceKind::kBeacon, EncodeKissFrame(RandomBeaconFrame(random))},
      {PieceKind::kInfo, EncodeKissInfoFrame("DL0VRS;1")},
  };
  pieces.back().bytes.pop_back();
  return pieces;
}

// The log of a live session, opened later, gives the records of the session, reception times
// included: every beacon timed by the clock has its time stamp in the log, just before its opening
// FEND, and all else is in the log as it came, however the stream was split into blocks.
TEST_F(RecorderTest, TheLogOpenedLaterGivesTheLiveRecordsWithTheirTimes) {
  const struct {
    const char* name;
    std::vector<StreamPiece> pieces;
    int beacons;
  } streams[] = {
      {"no time stamps, odd framing", UnstampedPieces(), 5},
      {"some beacons stamped", RecordedPassPieces(5, 12, false), 12},
      {"every beacon stamped", RecordedPassPieces(6, 12, true), 12},
  };
  for (const auto& stream : streams) {
    const Bytes sent = Joined(stream.pieces);
    const Bytes expected_log = ExpectedLiveLog(stream.pieces, kNoDrop, MinuteClockMs);
    for (const size_t largest_block : {size_t{1}, size_t{300}, sent.size()}) {
      SCOPED_TRACE(std::string(stream.name) + ", blocks up to " + std::to_string(largest_block));
      const std::string path = File("pass.kss");
      std::filesystem::remove(path);
      RecordStore live;
      {
        KissLogRecorder recorder(path);
        int readings = 0;
        LiveDecoder decoder(live, &recorder, nullptr, MinuteClock(readings));
        std::mt19937 random(static_cast<uint32_t>(largest_block));
        for (size_t at = 0; at < sent.size();) {
          const size_t block = std::min<size_t>(sent.size() - at, 1 + random() % largest_block);
          decoder.Receive({sent.data() + at, block});
          at += block;
        }
        decoder.Finish();
        EXPECT_TRUE(recorder.Close()) << recorder.Error();
        EXPECT_EQ(recorder.BytesWritten(), static_cast<int64_t>(expected_log.size()));
      }
      EXPECT_TRUE(ReadBytes(path) == Text(expected_log)) << "the log is not the bytes sent plus time stamps";
      RecordStore opened_later;
      LoadLogs(opened_later, {{path, LogKind::kKiss}});
      EXPECT_EQ(live.RecordCount(), stream.beacons);
      ExpectSameRecords(opened_later, live);
      for (int n = 1; n <= opened_later.RecordCount(); ++n) {
        EXPECT_FALSE(opened_later.Record(n).time_text.empty()) << "record " << n;
      }
    }
  }
  // The stream's own time stamps are all the log needs.
  const std::vector<StreamPiece> stamped = RecordedPassPieces(6, 12, true);
  EXPECT_TRUE(ExpectedLiveLog(stamped, kNoDrop, MinuteClockMs) == Joined(stamped));
}

TEST_F(RecorderTest, AClockFarOffAddsNoTimeStamp) {
  // Before 1990 the stamp would be read back as an info frame and move the satellite position.
  const std::string path = File("pass.kss");
  const Bytes beacon = KissBeacon(1);
  {
    KissLogRecorder recorder(path);
    RecordStore session;
    LiveDecoder decoder(session, &recorder, nullptr, [] { return int64_t{86400}; });
    decoder.Receive(beacon);
    EXPECT_EQ(session.Record(1).time_text, "1970-01-02 00:00:00 UTC");
  }
  EXPECT_TRUE(ReadBytes(path) == Text(beacon));
}

// A log is continued frame by frame, and whatever a session or a crashed writer left open before is
// closed first, so that each session reads back as it came.
TEST_F(RecorderTest, AnExistingLogIsContinuedFrameByFrame) {
  const std::string path = File("pass.kss");
  // A stretch of bytes outside any frame, left without the FEND that would end it.
  std::ofstream(path, std::ios::binary) << "earlier";
  const std::string closing = std::string(KissDeframer::kMaxPositions + 1, '\0') + Text({kFend});
  const Bytes info = EncodeKissInfoFrame("DL0VRS;1;2;3");
  const Bytes beacon = KissBeacon(1);
  const Bytes stamp = EncodeKissTimeStamp(MinuteClockMs(0));
  Bytes first = info;
  first.insert(first.end(), beacon.begin(), beacon.begin() + 100);
  {
    KissLogRecorder recorder(path);
    ASSERT_TRUE(recorder.IsOpen()) << recorder.Error();
    RecordStore session;
    int readings = 0;
    LiveDecoder decoder(session, &recorder, nullptr, MinuteClock(readings));
    decoder.Receive(first);
    // A frame is in the file as soon as it ends; an open one is held for its time stamp.
    EXPECT_EQ(ReadBytes(path), "earlier" + closing + Text(info));
    EXPECT_TRUE(recorder.HoldsFrame());
    decoder.Receive({beacon.data() + 100, beacon.size() - 100});
    EXPECT_EQ(session.RecordCount(), 1);
    EXPECT_EQ(ReadBytes(path), "earlier" + closing + Text(info) + Text(stamp) + Text(beacon));

    // A session that ends inside a frame without Finish() still leaves what it received, as bytes
    // that read back as skipped.
    decoder.Receive({beacon.data(), 50});
    EXPECT_TRUE(recorder.Close());
  }
  const std::string cut = std::string(beacon.begin() + 1, beacon.begin() + 50) + Text({kFend});
  EXPECT_EQ(ReadBytes(path), "earlier" + closing + Text(info) + Text(stamp) + Text(beacon) + cut);
}

// A frame cut off by the end of a session (SIGTERM, Disconnect) never joins what a later session
// appends to the same log: the log read back gives the records of both sessions and nothing else, also
// when an earlier program left the log inside a frame.
TEST_F(RecorderTest, SessionsAppendedToOneLogReadBackAsTheyCame) {
  const std::string path = File("pass.kss");
  const Bytes beacon = KissBeacon(7);
  // A log left inside a beacon by a writer that never closed it.
  Bytes crashed = KissBeacon(5);
  crashed.insert(crashed.end(), beacon.begin(), beacon.begin() + 120);
  std::ofstream(path, std::ios::binary) << Text(crashed);
  RecordStore live;
  int readings = 0;
  const std::vector<Bytes> sessions = {RecordedPass(3, 4, false), RecordedPass(4, 6, true)};
  for (size_t s = 0; s < sessions.size(); ++s) {
    KissLogRecorder recorder(path);
    RecordStore session;
    LiveDecoder decoder(session, &recorder, nullptr, MinuteClock(readings));
    decoder.Receive(sessions[s]);
    // Each session ends inside a beacon.
    decoder.Receive({beacon.data(), 150 + 50 * s});
    decoder.Finish();
    ASSERT_TRUE(recorder.Close()) << recorder.Error();
    for (int n = 1; n <= session.RecordCount(); ++n) *live.Append() = session.Record(n);
  }
  ASSERT_EQ(live.RecordCount(), 10);
  RecordStore read_back;
  LoadLogs(read_back, {{path, LogKind::kKiss}});
  ASSERT_EQ(read_back.RecordCount(), 11) << "the crashed writer's whole beacon, then both sessions";
  RecordStore sessions_read;
  for (int n = 2; n <= read_back.RecordCount(); ++n) *sessions_read.Append() = read_back.Record(n);
  ExpectSameRecords(sessions_read, live);
}

// A connection that drops inside a frame: the frame is lost, live and in the log alike, and never
// joined to the next connection's bytes. The log keeps what arrived of it as bytes to skip: without
// its opening FEND, with a FEND that ends the stretch, so that the next frame opens as it did live.
TEST_F(RecorderTest, AFrameCutByADropIsLostLiveAndInTheLog) {
  const Bytes a = KissBeacon(1);
  const Bytes b = KissBeacon(2);
  const Bytes stream_stamp = EncodeKissTimeStamp(1700000000123);
  const Bytes info = EncodeKissInfoFrame("DL0VRS;7;8;9");
  // Readings 0 and 1 of the clock, as time stamps and as time texts.
  const Bytes stamp0 = EncodeKissTimeStamp(MinuteClockMs(0));
  const Bytes stamp1 = EncodeKissTimeStamp(MinuteClockMs(1));
  const Bytes a_head(a.begin(), a.begin() + 100);
  const Bytes a_head_body(a.begin() + 1, a.begin() + 100);
  const Bytes a_tail(a.begin() + 100, a.end());
  const Bytes info_head(info.begin(), info.begin() + 5);
  const Bytes info_head_body(info.begin() + 1, info.begin() + 5);
  const Bytes info_tail(info.begin() + 5, info.end());
  const Bytes noise{0x41, 0x42};
  const Bytes fend{kFend};
  const auto join = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) Append(out, part);
    return out;
  };
  const std::string kTime0 = "2024-06-10 06:13:20 UTC";
  const std::string kTime1 = "2024-06-10 06:14:20 UTC";
  const struct {
    const char* name;
    Bytes before, after;
    Bytes log_at_drop, log;
    std::vector<std::string> times;
    int64_t frames_cut;
  } cases[] = {
      {"the next connection goes on with the rest of the beacon",
       a_head,
       a_tail,
       join({a_head_body, fend}),
       join({a_head_body, fend, a_tail}),
       {},
       1},
      {"the next connection starts with a new beacon",
       a_head,
       b,
       join({a_head_body, fend}),
       join({a_head_body, fend, stamp0, b}),
       {kTime0},
       1},
      {"a time stamp of the stream still waits for the next beacon",
       join({stream_stamp, a_head}),
       b,
       join({stream_stamp, a_head_body, fend}),
       join({stream_stamp, a_head_body, fend, b}),
       {"2023-11-14 22:13:20 UTC"},
       1},
      {"the drop comes right after an opening FEND", fend, b, {}, join({stamp0, b}), {kTime0}, 0},
      {"the drop cuts an info frame",
       join({a, info_head}),
       join({info_tail, b}),
       join({stamp0, a, info_head_body, fend}),
       join({stamp0, a, info_head_body, fend, info_tail, stamp1, b}),
       {kTime0, kTime1},
       1},
      {"the drop cuts bytes outside frames",
       noise,
       b,
       join({noise, fend}),
       join({noise, fend, stamp0, b}),
       {kTime0},
       0},
      {"the session ends after the drop",
       a_head,
       {},
       join({a_head_body, fend}),
       join({a_head_body, fend}),
       {},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = File("pass.kss");
    std::filesystem::remove(path);
    RecordStore live;
    int64_t frames_cut = -1;
    {
      KissLogRecorder recorder(path);
      int readings = 0;
      LiveDecoder decoder(live, &recorder, nullptr, MinuteClock(readings));
      decoder.Receive(c.before);
      decoder.ConnectionDropped();
      EXPECT_TRUE(ReadBytes(path) == Text(c.log_at_drop)) << "at the drop";
      decoder.Receive(c.after);
      decoder.Finish();
      frames_cut = decoder.Summary().frames_cut;
    }
    EXPECT_TRUE(ReadBytes(path) == Text(c.log));
    EXPECT_EQ(frames_cut, c.frames_cut);
    std::vector<std::string> times;
    for (int n = 1; n <= live.RecordCount(); ++n) times.push_back(live.Record(n).time_text);
    EXPECT_EQ(times, c.times);
    RecordStore opened_later;
    LoadLogs(opened_later, {{path, LogKind::kKiss}});
    ExpectSameRecords(opened_later, live);
  }
}

TEST_F(RecorderTest, ALogThatCannotBeOpenedNamesItsPath) {
  const std::string path = File("missing/pass.kss");
  KissLogRecorder recorder(path);
  EXPECT_FALSE(recorder.IsOpen());
  EXPECT_EQ(recorder.Error(), "cannot open \"" + path + "\": No such file or directory");
  EXPECT_FALSE(KissLogRecorder("").IsOpen());
}

TEST(LiveDecoderTest, AFullDiskStopsTheRecordingButNotTheDecoding) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  KissLogRecorder recorder("/dev/full");
  ASSERT_TRUE(recorder.IsOpen()) << recorder.Error();
  RecordStore session;
  Events events;
  LiveDecoder decoder(session, &recorder, &events);
  decoder.Receive(KissBeacon(1));
  decoder.Receive(KissBeacon(2));

  EXPECT_EQ(events.recording_errors,
            (std::vector<std::string>{"cannot write \"/dev/full\": No space left on device"}));
  EXPECT_FALSE(recorder.IsOpen());
  EXPECT_FALSE(recorder.Close());
  EXPECT_EQ(session.RecordCount(), 2);
}

}  // namespace
}  // namespace vorsta
