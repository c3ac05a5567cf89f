#include "ingest/server_log_reader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "decode/beacon_decoder.h"
#include "decode/beacon_encoder.h"
#include "decode/session.h"
#include "support/decoding_listener.h"
#include "support/temp_folder.h"

namespace vorsta {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kTime = "2024-03-05 06:07:08";

Bytes BeaconFrame(int64_t number) {
  BeaconRawValues raw{};
  raw[0] = number;
  return EncodeBeaconFrame(raw);
}

std::string BeaconLine(int64_t number, const char* time = kTime) {
  return EncodeServerLogLine(time, BeaconFrame(number));
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(ServerLogReaderTest, BeaconLinesBecomeRecordsWithTheirTime) {
  Session session;
  session.ingest.pending_sat_az = 12.5;
  DecodingListener listener(session);
  const std::string text = BeaconLine(1, "2024-03-05 06:07:08") + "\r\n" + "2024-03-05 06:07:09 C0FFEE\r\n" +
                           BeaconLine(2, "2024-03-05 06:07:10") + "\r\n";
  const FileReadSummary summary = ReadServerLogText(text, session.ingest, listener);

  EXPECT_EQ(summary.frames, 3);
  EXPECT_EQ(summary.beacons, 2);
  EXPECT_EQ(listener.frame_ends, (std::vector<int>{246, 246}));
  ASSERT_EQ(session.store.RecordCount(), 2);
  EXPECT_EQ(session.store.Record(1).time_text, "2024-03-05 06:07:08 UTC");
  EXPECT_EQ(session.store.Record(2).time_text, "2024-03-05 06:07:10 UTC");
  EXPECT_EQ(session.store.Record(1).value[0], 1);
  EXPECT_EQ(session.store.Record(2).value[0], 2);
  EXPECT_EQ(session.store.Record(2).sat_az, 12.5);
  EXPECT_EQ(session.ingest.frame_time_text, "2024-03-05 06:07:10 UTC");
}

// What a line leaves in the frame buffer. Before each case positions 1..512 hold 0xEE.
struct StoreCase {
  const char* name;
  std::string line;
  std::string time_text;
  std::vector<std::pair<int, int>> positions;  // index, byte
};

TEST(ServerLogReaderTest, LinesFillTheFrameBufferPairByPair) {
  const std::string digits_1030(1030, '7');
  const StoreCase cases[] = {
      {"FivePairs",
       "2024-03-05 06:07:08 0102030405",
       "2024-03-05 06:07:08 UTC",
       {{1, 0xEE}, {2, 0x01}, {6, 0x05}, {7, 0}, {10, 0}, {11, 0xEE}}},
      {"OddDigitCount",
       "2024-03-05 06:07:08 12345",
       "2024-03-05 06:07:08 UTC",
       {{2, 0x12}, {3, 0x34}, {4, 0x05}, {5, 0}, {6, 0xEE}}},
      {"SingleDigitStoresNothing", "2024-03-05 06:07:08 1", "2024-03-05 06:07:08 UTC", {{2, 0xEE}}},
      {"ShortLineStoresNothing", "2024-03-05", "2024-03-05 UTC", {{2, 0xEE}}},
      {"EmptyLine", "\r\n", " UTC", {{2, 0xEE}}},
      {"LowerCaseAndNonDigits",
       "2024-03-05 06:07:08 a2G1 1F",
       "2024-03-05 06:07:08 UTC",
       {{2, 0xA2}, {3, 0}, {4, 0x01}, {5, 0x0F}, {6, 0}, {7, 0}, {8, 0xEE}}},
      {"BeyondPosition512IsDropped",
       "2024-03-05 06:07:08 " + digits_1030,
       "2024-03-05 06:07:08 UTC",
       {{1, 0xEE}, {2, 0x77}, {512, 0x77}}},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    IngestState state;
    for (int i = 1; i <= FrameBuffer::kSize; ++i) state.frame_buffer.Store(i, 0xEE);
    Session session;
    DecodingListener listener(session);
    ReadServerLogText(c.line, state, listener);
    EXPECT_EQ(state.frame_time_text, c.time_text);
    for (const auto& [index, byte] : c.positions) EXPECT_EQ(state.frame_buffer.At(index), byte) << index;
  }
}

struct BeaconCase {
  const char* name;
  std::string text;
  std::vector<int> frame_ends;
};

TEST(ServerLogReaderTest, BeaconTest) {
  Bytes wrong_mark = BeaconFrame(1);
  wrong_mark[22] = 2;
  const Bytes beacon = BeaconFrame(1);
  const std::string line = BeaconLine(1);
  // Hex text up to byte 24 (23 pairs), and up to byte 23 followed by a lone digit 3.
  const std::string to_byte_24 = line.substr(0, 20 + 46);
  const std::string half_pair_at_24 = line.substr(0, 20 + 44) + "3";
  Bytes other_source = beacon;
  other_source[7] = 0x88;  // source call DQ
  const BeaconCase cases[] = {
      {"Beacon", line, {246}},
      {"NoLineEndOnTheLastLine", "x\r\n" + line, {246}},
      {"LowerCaseHex", Lower(line), {}},
      {"MarkByteNot3", EncodeServerLogLine(kTime, wrong_mark), {}},
      {"OtherSourceCall", EncodeServerLogLine(kTime, other_source), {}},
      {"UpToByte24", to_byte_24, {24}},
      {"HalfPairAtByte24", half_pair_at_24, {}},
      {"OddDigitAfterTheFrame", line + "7", {246}},
      {"LongerThanTheBuffer", line + std::string(700, '0'), {512}},
  };
  for (const BeaconCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    DecodingListener listener(session);
    const FileReadSummary summary = ReadServerLogText(c.text, session.ingest, listener);
    EXPECT_EQ(listener.frame_ends, c.frame_ends);
    EXPECT_EQ(summary.beacons, static_cast<int>(c.frame_ends.size()));
  }
}

TEST(ServerLogReaderTest, CrLfLfAndCrAllEndLines) {
  const std::string a = BeaconLine(1, "2024-03-05 06:07:01");
  const std::string b = BeaconLine(2, "2024-03-05 06:07:02");
  const struct {
    const char* name;
    std::string text;
    int lines;
  } cases[] = {
      {"CrLf", a + "\r\n" + b + "\r\n", 2},
      {"Lf", a + "\n" + b + "\n", 2},
      {"Cr", a + "\r" + b + "\r", 2},
      {"Mixed", a + "\n" + b + "\r\n", 2},
      {"EmptyLineBetween", a + "\r\n\r\n" + b, 3},
      {"CrThenCrLfIsAnEmptyLine", a + "\r\r\n" + b + "\n", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    DecodingListener listener(session);
    const FileReadSummary summary = ReadServerLogText(c.text, session.ingest, listener);
    EXPECT_EQ(summary.frames, c.lines);
    ASSERT_EQ(session.store.RecordCount(), 2);
    EXPECT_EQ(session.store.Record(1).time_text, "2024-03-05 06:07:01 UTC");
    EXPECT_EQ(session.store.Record(2).time_text, "2024-03-05 06:07:02 UTC");
  }
}

TEST(ServerLogReaderTest, EverySplitOfTheTextGivesTheSameLines) {
  const std::string text =
      BeaconLine(1, "2024-03-05 06:07:01") + "\r\n\r" + BeaconLine(2, "2024-03-05 06:07:02") + "\n\n" +
      BeaconLine(3, "2024-03-05 06:07:03") + "\r\r\n" + BeaconLine(4, "2024-03-05 06:07:04");
  Session session;
  for (size_t split = 0; split <= text.size(); ++split) {
    session.store.Reset();
    DecodingListener listener(session);
    ServerLogStreamReader reader(session.ingest, listener);
    reader.Feed(std::string_view(text).substr(0, split));
    reader.Feed(std::string_view(text).substr(split));
    reader.Finish();
    ASSERT_EQ(reader.Summary().frames, 7) << "split at " << split;
    ASSERT_EQ(session.store.RecordCount(), 4) << "split at " << split;
    ASSERT_EQ(session.store.Record(4).time_text, "2024-03-05 06:07:04 UTC") << "split at " << split;
  }
}

TEST(ServerLogReaderTest, FileLinesAcrossBlockEnds) {
  // A CR LF pair split by the end of the first 64 KiB block, and a beacon line across the second.
  const size_t block = 64 * 1024;
  const std::string beacon = BeaconLine(1);
  std::string text;
  int beacons = 0;
  for (; text.size() + 2 * (beacon.size() + 2) < block; ++beacons) text += beacon + "\r\n";
  text += std::string(block - 1 - text.size(), 'x') + "\r\n";
  ASSERT_EQ(text[block - 1], '\r');
  for (; text.size() < 2 * block + beacon.size(); ++beacons) text += beacon + "\r\n";
  TempFolder folder;
  const std::string path = folder.Write("71146.log", text);

  Session session;
  DecodingListener listener(session);
  const FileReadSummary summary = ReadServerLog(path, session.ingest, listener);
  EXPECT_TRUE(summary.opened);
  EXPECT_EQ(summary.path, path);
  EXPECT_EQ(summary.bytes, static_cast<int64_t>(text.size()));
  EXPECT_EQ(summary.frames, beacons + 1);
  EXPECT_EQ(summary.beacons, beacons);
  EXPECT_EQ(session.store.RecordCount(), beacons);
}

TEST(ServerLogReaderTest, FileThatCannotBeOpenedChangesNothing) {
  TempFolder folder;
  const std::string path = folder.File("missing.log");
  Session session;
  session.ingest.frame_time_text = "kept";
  DecodingListener listener(session);
  const FileReadSummary summary = ReadServerLog(path, session.ingest, listener);
  EXPECT_FALSE(summary.opened);
  EXPECT_NE(summary.error.find(path), std::string::npos) << summary.error;
  EXPECT_EQ(session.ingest.frame_time_text, "kept");
}

}  // namespace
}  // namespace vorsta
