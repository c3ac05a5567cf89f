/*
 * Tests for the server log reader. Text lines made of a time field and hex digits become frames
 * handed to a DecodingSink, which decodes beacons into its record store. A FileReadSummary counts
 * frames, beacons, invalid times and overlong lines. ReadServerLogText takes a whole text at once,
 * ServerLogStreamReader takes it in pieces through Feed and then Finish, and ReadServerLog reads a
 * file. Several tests feed one text in different splits and expect the same counts, so line ends,
 * even a CR and LF split apart, must be handled the same wherever the pieces break.
 */
#include "ingest/server_log_reader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/beacon_encoder.h"
#include "support/decoding_sink.h"
#include "support/temp_folder.h"

namespace vorsta {
namespace {

using Bytes = std::vector<uint8_t>;

// Default time field of BeaconLine; it is 19 characters, and BeaconTest's offset of 20 counts one
// separator after it.
constexpr const char* kTime = "2024-03-05 06:07:08";

// Only the first raw value is set, so records can be told apart by value[0]; the rest stay zero
// from the value-initialisation.
Bytes BeaconFrame(int64_t number) {
  BeaconRawValues raw{};
  raw[0] = number;
  return EncodeBeaconFrame(raw);
}

// The line carries no line end; each case appends the one it tests.
std::string BeaconLine(int64_t number, const char* time = kTime) {
  return EncodeServerLogLine(time, BeaconFrame(number));
}

// The cast to unsigned char matters because passing a negative char to tolower is undefined
// behaviour.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(ServerLogReaderTest, BeaconLinesBecomeRecordsWithTheirTime) {
  DecodingSink sink;
  // The middle line has a valid time but a short payload, so it counts as a frame but not as a
  // beacon. That gives 3 frames and 2 beacons, and records 1 and 2 come from the first and third
  // lines.
  const std::string text = BeaconLine(1, "2024-03-05 06:07:08") + "\r\n" + "2024-03-05 06:07:09 C0FFEE\r\n" +
                           BeaconLine(2, "2024-03-05 06:07:10") + "\r\n";
  const FileReadSummary summary = ReadServerLogText(text, sink);

  EXPECT_EQ(summary.frames, 3);
  EXPECT_EQ(summary.beacons, 2);
  EXPECT_EQ(sink.frame_ends, (std::vector<int>{246, 246}));
  ASSERT_EQ(sink.store.RecordCount(), 2);
  EXPECT_EQ(sink.store.Record(1).time_text, "2024-03-05 06:07:08 UTC");
  EXPECT_EQ(sink.store.Record(2).time_text, "2024-03-05 06:07:10 UTC");
  EXPECT_EQ(sink.store.Record(1).value[0], 1);
  EXPECT_EQ(sink.store.Record(2).value[0], 2);
  EXPECT_EQ(sink.store.Record(2).sat_az, 0) << "a server log carries no satellite position";
}

// The frame a line hands on: its whole hex pairs, at most 511 bytes, and its time when the time
// field is a valid UTC date and time.
struct LineCase {
  const char* name;
  std::string line;
  std::string time_text;
  Bytes frame;
};

TEST(ServerLogReaderTest, LinesHandOnTheirWholeHexPairs) {
  // 1030 digits make 515 whole pairs, of which only the first 511 bytes are handed on.
  const std::string digits_1030(1030, '7');
  const LineCase cases[] = {
      {"FivePairs", "2024-03-05 06:07:08 0102030405", "2024-03-05 06:07:08 UTC", {1, 2, 3, 4, 5}},
      {"OddDigitCount", "2024-03-05 06:07:08 12345", "2024-03-05 06:07:08 UTC", {0x12, 0x34}},
      {"SingleDigitIsNoByte", "2024-03-05 06:07:08 1", "2024-03-05 06:07:08 UTC", {}},
      {"ShortLineHasNoTime", "2024-03-05", "", {}},
      {"EmptyLine", "\r\n", "", {}},
      {"LowerCaseAndNonDigits", "2024-03-05 06:07:08 a2G1 1F", "2024-03-05 06:07:08 UTC", {0xA2, 0, 1}},
      {"BeyondByte511IsDropped", "2024-03-05 06:07:08 " + digits_1030, "2024-03-05 06:07:08 UTC",
       Bytes(511, 0x77)},
      {"ImpossibleDate", "2024-02-30 06:07:08 01", "", {1}},
      {"FormulaInTheTimeField", "=1+2;cmd|' /C calc' 01", "", {1}},
      {"LeapSecond", "2016-12-31 23:59:60 01", "2016-12-31 23:59:60 UTC", {1}},
  };
  // Each case is read alone and must hand on exactly one frame, even for an empty line or one too
  // short for a time; times_not_valid is 1 exactly when the expected time is empty.
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    DecodingSink sink;
    const FileReadSummary summary = ReadServerLogText(c.line, sink);
    ASSERT_EQ(sink.frames.size(), 1u);
    EXPECT_EQ(sink.frames[0], c.frame);
    EXPECT_EQ(sink.time_texts[0], c.time_text);
    EXPECT_EQ(summary.times_not_valid, c.time_text.empty() ? 1 : 0);
  }
}

TEST(ServerLogReaderTest, BeaconWithoutValidTimeIsKeptWithoutTime) {
  DecodingSink sink;
  // Hour 25 fails the time check, yet the beacon is still decoded and stored with an empty time.
  const FileReadSummary summary = ReadServerLogText(BeaconLine(1, "2024-03-05 25:07:08"), sink);
  EXPECT_EQ(summary.beacons, 1);
  EXPECT_EQ(summary.times_not_valid, 1);
  ASSERT_EQ(sink.store.RecordCount(), 1);
  EXPECT_EQ(sink.store.Record(1).time_text, "");
}

// A line longer than any real one is skipped and counted, in one block or split across many, and
// the memory it takes does not grow with it.
TEST(ServerLogReaderTest, OverlongLineIsSkippedAndCounted) {
  // The second line is one character past kMaxLineLength, and the 100000 B's at the end have no
  // line end. Both count as too long, so only the two beacon lines become frames.
  const std::string text = BeaconLine(1) + "\n" +
                           std::string(ServerLogStreamReader::kMaxLineLength + 1, 'A') + "\n" +
                           BeaconLine(2) + "\n" + std::string(100000, 'B');
  // The whole text, 4096-byte pieces and single bytes must give the same counts, so an overlong
  // line is recognised however it arrives.
  for (const size_t piece : {text.size(), size_t{4096}, size_t{1}}) {
    SCOPED_TRACE(piece);
    DecodingSink sink;
    ServerLogStreamReader reader(sink, "");
    for (size_t at = 0; at < text.size(); at += piece) reader.Feed(std::string_view(text).substr(at, piece));
    reader.Finish();
    EXPECT_EQ(reader.Summary().lines_too_long, 2);
    EXPECT_EQ(reader.Summary().frames, 2);
    EXPECT_EQ(sink.store.RecordCount(), 2);
  }
}

struct BeaconCase {
  const char* name;
  std::string text;
  std::vector<int> frame_ends;
};

TEST(ServerLogReaderTest, BeaconTest) {
  // The MarkByteNot3 case sets byte 22 to 2, after which the reader must not take the frame as a
  // beacon.
  Bytes wrong_mark = BeaconFrame(1);
  wrong_mark[22] = 2;
  const Bytes beacon = BeaconFrame(1);
  const std::string line = BeaconLine(1);
  // Hex text up to byte 24 (23 pairs), and up to byte 23 followed by a lone digit 3.
  const std::string to_byte_24 = line.substr(0, 20 + 46);
  // This is one digit shorter than to_byte_24: 22 whole pairs and a lone 3. It gives no beacon,
  // while to_byte_24 still yields one ending at 24.
  const std::string half_pair_at_24 = line.substr(0, 20 + 44) + "3";
  Bytes other_source = beacon;
  other_source[7] = 0x88;  // source call DQ
  const BeaconCase cases[] = {
      {"Beacon", line, {246}},
      {"NoLineEndOnTheLastLine", "x\r\n" + line, {246}},
      {"LowerCaseHex", Lower(line), {246}},
      {"MarkByteNot3", EncodeServerLogLine(kTime, wrong_mark), {}},
      {"OtherSourceCall", EncodeServerLogLine(kTime, other_source), {}},
      {"UpToByte24", to_byte_24, {24}},
      {"HalfPairAtByte24", half_pair_at_24, {}},
      {"OddDigitAfterTheFrame", line + "7", {246}},
      {"LongerThanTheBuffer", line + std::string(700, '0'), {512}},
  };
  // The summary's beacon count must equal the number of expected frame ends, so an empty list
  // means the line is read but not taken as a beacon.
  for (const BeaconCase& c : cases) {
    SCOPED_TRACE(c.name);
    DecodingSink sink;
    const FileReadSummary summary = ReadServerLogText(c.text, sink);
    EXPECT_EQ(sink.frame_ends, c.frame_ends);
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
  // A CR then CR LF gives an empty line between, because CR LF is one line end and the lone CR is
  // another. Empty lines count as frames but add no record, so RecordCount stays 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodingSink sink;
    const FileReadSummary summary = ReadServerLogText(c.text, sink);
    EXPECT_EQ(summary.frames, c.lines);
    ASSERT_EQ(sink.store.RecordCount(), 2);
    EXPECT_EQ(sink.store.Record(1).time_text, "2024-03-05 06:07:01 UTC");
    EXPECT_EQ(sink.store.Record(2).time_text, "2024-03-05 06:07:02 UTC");
  }
}

TEST(ServerLogReaderTest, EverySplitOfTheTextGivesTheSameLines) {
  const std::string text =
      BeaconLine(1, "2024-03-05 06:07:01") + "\r\n\r" + BeaconLine(2, "2024-03-05 06:07:02") + "\n\n" +
      BeaconLine(3, "2024-03-05 06:07:03") + "\r\r\n" + BeaconLine(4, "2024-03-05 06:07:04");
  // Every split from 0 to the full length is tried, including between a CR and its LF, where no
  // extra empty line may appear.
  for (size_t split = 0; split <= text.size(); ++split) {
    DecodingSink sink;
    ServerLogStreamReader reader(sink, "");
    reader.Feed(std::string_view(text).substr(0, split));
    reader.Feed(std::string_view(text).substr(split));
    reader.Finish();
    ASSERT_EQ(reader.Summary().frames, 7) << "split at " << split;
    ASSERT_EQ(sink.store.RecordCount(), 4) << "split at " << split;
    ASSERT_EQ(sink.store.Record(4).time_text, "2024-03-05 06:07:04 UTC") << "split at " << split;
  }
}

TEST(ServerLogReaderTest, FileLinesAcrossBlockEnds) {
  // A CR LF pair split by the end of the first 64 KiB block, and a beacon line across the second.
  const size_t block = 64 * 1024;
  const std::string beacon = BeaconLine(1);
  std::string text;
  int beacons = 0;
  // Beacon lines are added while two more would still fit below the block end, which leaves room
  // for the filler line.
  for (; text.size() + 2 * (beacon.size() + 2) < block; ++beacons) text += beacon + "\r\n";
  // The filler of x's puts CR at the last byte of the first block and LF at the first byte of the
  // second.
  text += std::string(block - 1 - text.size(), 'x') + "\r\n";
  ASSERT_EQ(text[block - 1], '\r');
  // Lines continue until the text passes two blocks by more than one beacon line, so one beacon
  // line crosses the second block end.
  for (; text.size() < 2 * block + beacon.size(); ++beacons) text += beacon + "\r\n";
  TempFolder folder;
  const std::string path = folder.Write("71146.log", text);

  DecodingSink sink;
  const FileReadSummary summary = ReadServerLog(path, sink);
  EXPECT_TRUE(summary.opened);
  EXPECT_EQ(summary.path, path);
  EXPECT_EQ(summary.bytes, static_cast<int64_t>(text.size()));
  // The filler line is a frame but not a beacon, hence beacons + 1.
  EXPECT_EQ(summary.frames, beacons + 1);
  EXPECT_EQ(summary.beacons, beacons);
  EXPECT_EQ(sink.store.RecordCount(), beacons);
}

TEST(ServerLogReaderTest, FileThatCannotBeOpenedChangesNothing) {
  TempFolder folder;
  const std::string path = folder.File("missing.log");
  DecodingSink sink;
  // A missing file reports not opened, with its path in the error, and hands nothing to the sink.
  const FileReadSummary summary = ReadServerLog(path, sink);
  EXPECT_FALSE(summary.opened);
  EXPECT_NE(summary.error.find(path), std::string::npos) << summary.error;
  EXPECT_TRUE(sink.frames.empty());
}

}  // namespace
}  // namespace vorsta
