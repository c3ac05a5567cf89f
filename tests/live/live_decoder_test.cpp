#include "live/live_decoder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "live/kiss_log_recorder.h"
#include "live_stream.h"

namespace vorsta {
namespace {

class Events : public LiveObserver {
 public:
  void OnBytesReceived(int64_t total) override { byte_totals.push_back(total); }
  void OnBeaconDecoded(int record_number) override { decoded.push_back(record_number); }
  void OnBeaconDropped(int dropped_count) override { dropped.push_back(dropped_count); }
  void OnRecordingFailed(const std::string& message) override { recording_errors.push_back(message); }

  std::vector<int64_t> byte_totals;
  std::vector<int> decoded;
  std::vector<int> dropped;
  std::vector<std::string> recording_errors;
};

// A clock that moves one minute on each reading, from 2024-06-10 06:13:20 UTC.
UnixClock MinuteClock(int& readings) {
  return [&readings] { return int64_t{1718000000} + 60 * readings++; };
}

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

  Session session;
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
  ASSERT_EQ(session.store.RecordCount(), 4);
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const TelemetryRecord& record = session.store.Record(n);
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
  Session session;
  while (!session.store.IsFull()) session.store.Append();
  Events events;
  LiveDecoder decoder(session, nullptr, &events);
  decoder.Receive(KissBeacon(1));

  EXPECT_EQ(session.store.RecordCount(), RecordStore::kCapacity);
  EXPECT_TRUE(events.decoded.empty());
  EXPECT_EQ(events.dropped, (std::vector<int>{1}));
  EXPECT_EQ(decoder.Summary().records_dropped, 1);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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

TEST_F(RecorderTest, AnExistingLogIsContinued) {
  const std::string path = File("pass.kss");
  std::ofstream(path, std::ios::binary) << "earlier";
  const Bytes beacon = KissBeacon(1);
  {
    KissLogRecorder recorder(path);
    ASSERT_TRUE(recorder.IsOpen()) << recorder.Error();
    Session session;
    LiveDecoder decoder(session, &recorder, nullptr);
    decoder.Receive({beacon.data(), 100});
    // Each block is in the file as soon as it is received.
    EXPECT_EQ(ReadBytes(path), "earlier" + std::string(beacon.begin(), beacon.begin() + 100));
    decoder.Receive({beacon.data() + 100, beacon.size() - 100});
    EXPECT_EQ(session.store.RecordCount(), 1);
    EXPECT_EQ(recorder.BytesWritten(), static_cast<int64_t>(beacon.size()));
    EXPECT_TRUE(recorder.Close());
  }
  EXPECT_EQ(ReadBytes(path), "earlier" + std::string(beacon.begin(), beacon.end()));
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
  Session session;
  Events events;
  LiveDecoder decoder(session, &recorder, &events);
  decoder.Receive(KissBeacon(1));
  decoder.Receive(KissBeacon(2));

  EXPECT_EQ(events.recording_errors,
            (std::vector<std::string>{"cannot write \"/dev/full\": No space left on device"}));
  EXPECT_FALSE(recorder.IsOpen());
  EXPECT_FALSE(recorder.Close());
  EXPECT_EQ(session.store.RecordCount(), 2);
}

}  // namespace
}  // namespace vorsta
