/*
 * Feeds hand-built KISS byte streams and files through ReadKissBytes and ReadKissLog into a
 * DecodingSink, then checks the FileReadSummary counters and the records the sink stores. The
 * reader keeps the latest time stamp and the latest info-frame position fields, and hands each
 * beacon to the sink together with them. Streams are built by concatenating encoded time stamps,
 * info frames and beacons, so each case controls the order in which the reader sees them. Other
 * cases check which frames count as beacons, which stream faults are counted, that reading a file
 * in blocks matches reading the same bytes at once, and that state does not carry over between
 * files.
 */
#include "ingest/kiss_log_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "decode/beacon_format.h"
#include "support/beacon_encoder.h"
#include "support/decoding_sink.h"
#include "support/temp_folder.h"

namespace vorsta {
namespace {

using Bytes = std::vector<uint8_t>;

// Appends the parts in the order given, so a stream lists its frames exactly as the reader is to
// meet them.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Only channel 0 is set, so each beacon can be identified in the store by value[0] while every
// other raw value stays zero.
Bytes BeaconFrame(int64_t number) {
  BeaconRawValues raw{};
  raw[0] = number;
  return EncodeBeaconFrame(raw);
}

Bytes KissBeacon(int64_t number) { return EncodeKissFrame(BeaconFrame(number)); }

// Drops the last byte, which the cases rely on being the closing FEND, so the frame stays open at
// the end of the stream; the frame must not be empty.
Bytes WithoutClosingFend(Bytes kiss) {
  kiss.pop_back();
  return kiss;
}

// The record the decoder makes of the frame on its own.
TelemetryRecord ReferenceRecord(const Bytes& frame, SatellitePosition position) {
  // Decoding the bare frame gives the values a beacon has apart from any stream context, as the
  // reference for what the reader passes on.
  ReceivedFrame received;
  received.bytes = frame;
  received.position = position;
  TelemetryRecord record;
  DecodeVorstaBeacon(received, record);
  return record;
}

// NaN never compares equal to itself, so a channel the reference leaves missing only has to be
// missing in the actual record as well; the loop runs over the actual record's channels.
void ExpectSameValues(const TelemetryRecord& actual, const TelemetryRecord& expected) {
  for (size_t c = 0; c < actual.value.size(); ++c) {
    if (std::isnan(expected.value[c])) {
      EXPECT_TRUE(std::isnan(actual.value[c])) << "channel " << c;
    } else {
      EXPECT_EQ(actual.value[c], expected.value[c]) << "channel " << c;
    }
  }
}

TEST(KissLogReaderTest, BeaconsTakeTheLatestInfoFrameAndTimeStamp) {
  DecodingSink sink;
  // The second beacon gets the newer time stamp but keeps the first position; the third keeps that
  // time, and the info frame before it carries only the first field, so only the azimuth changes.
  const Bytes stream = Concat({EncodeKissTimeStamp(1700000000123), EncodeKissInfoFrame("DL0ABC;10;20;30"),
                               KissBeacon(1), EncodeKissTimeStamp(1700000061999), KissBeacon(2),
                               EncodeKissInfoFrame("DL0ABC;11"), KissBeacon(3)});
  const FileReadSummary summary = ReadKissBytes(stream, sink);

  EXPECT_TRUE(summary.opened);
  EXPECT_EQ(summary.bytes, static_cast<int64_t>(stream.size()));
  EXPECT_EQ(summary.frames, 7);
  EXPECT_EQ(summary.beacons, 3);
  EXPECT_EQ(summary.info_frames, 2);
  EXPECT_EQ(summary.time_stamps, 2);
  EXPECT_EQ(summary.bytes_skipped, 0);
  ASSERT_EQ(sink.store.RecordCount(), 3);
  // Every full beacon is reported with the same frame end, 246.
  EXPECT_EQ(sink.frame_ends, (std::vector<int>{246, 246, 246}));

  struct Expected {
    double number, az, el, illum;
    const char* time;
  };
  // The milliseconds of each stamp are cut off: 1700000000123 and 1700000061999 show whole seconds
  // only.
  const Expected expected[] = {{1, 10, 20, 30, "2023-11-14 22:13:20 UTC"},
                               {2, 10, 20, 30, "2023-11-14 22:14:21 UTC"},
                               {3, 11, 20, 30, "2023-11-14 22:14:21 UTC"}};
  for (int n = 1; n <= 3; ++n) {
    const TelemetryRecord& record = sink.store.Record(n);
    const Expected& e = expected[n - 1];
    EXPECT_EQ(record.value[0], e.number);
    EXPECT_EQ(record.sat_az, e.az);
    EXPECT_EQ(record.sat_el, e.el);
    EXPECT_EQ(record.sat_illum, e.illum);
    EXPECT_EQ(record.time_text, e.time);
  }
  // The stream context adds only time and position: the third beacon's channel values match
  // decoding its frame alone with the same position.
  ExpectSameValues(sink.store.Record(3), ReferenceRecord(BeaconFrame(3), {11, 20, 30}));
}

// One info frame under test, with the azimuth, elevation and illumination the beacon after it is
// expected to carry.
struct InfoCase {
  const char* name;
  Bytes stream;
  double az, el, illum;
};

// Info frame fields by the number rule, as the beacon after them shows; an earlier info frame set
// the position to 7, 8, 9.
TEST(KissLogReaderTest, InfoFramesSetTheFieldsTheyCarry) {
  // Each present field is read by NumberRule and overwrites its value; a missing field keeps the
  // earlier one. For example, "st;10.5" sets only the azimuth, so elevation and illumination stay
  // 8 and 9, while ";;;" has three empty fields, which read as 0. In "BlanksAndJunk", " 1 2.5 "
  // reads as 12.5, "abc" as 0 and "-3e2x" as -300. Extra fields beyond the third are ignored.
  const InfoCase cases[] = {
      {"AzimuthOnly", EncodeKissInfoFrame("st;10.5"), 10.5, 8, 9},
      {"AllThreeAndMore", EncodeKissInfoFrame("st;1;2;3;4"), 1, 2, 3},
      {"FourEmptyFields", EncodeKissInfoFrame(";;;"), 0, 0, 0},
      {"NoSeparator", EncodeKissInfoFrame("st"), 7, 8, 9},
      {"NoText", EncodeKissInfoFrame(""), 7, 8, 9},
      {"BlanksAndJunk", EncodeKissInfoFrame("st; 1 2.5 ;abc;-3e2x"), 12.5, 0, -300},
      {"CutAtTheEndStillApplies", WithoutClosingFend(EncodeKissInfoFrame("st;1;2;3")), 1, 2, 3},
      {"EightTextBytesAreNoTimeStamp", EncodeKissInfoFrame("a;1;2;3x"), 1, 2, 3},
  };
  for (const InfoCase& c : cases) {
    SCOPED_TRACE(c.name);
    DecodingSink sink;
    // A case cut off before its closing FEND gets one added, so that frame ends before the beacon,
    // which still starts with its own FEND.
    const Bytes beacon_after = c.stream.back() == kFend ? KissBeacon(1) : Concat({{kFend}, KissBeacon(1)});
    const FileReadSummary summary =
        ReadKissBytes(Concat({EncodeKissInfoFrame("st;7;8;9"), c.stream, beacon_after}), sink);
    // The earlier info frame and the one under test are both counted, even those that carry no
    // field.
    EXPECT_EQ(summary.info_frames, 2);
    ASSERT_EQ(sink.store.RecordCount(), 1);
    EXPECT_EQ(sink.store.Record(1).sat_az, c.az);
    EXPECT_EQ(sink.store.Record(1).sat_el, c.el);
    EXPECT_EQ(sink.store.Record(1).sat_illum, c.illum);
  }
}

// A position counts as received once an info frame carried one of its fields, 0 as well; before that,
// and after an info frame without fields, the beacon has none.
TEST(KissLogReaderTest, APositionIsReceivedFromAFieldOfAnInfoFrameOnly) {
  const struct {
    const char* name;
    Bytes before;
    PositionSource source;
  } cases[] = {
      {"NoInfoFrame", {}, PositionSource::kNone},
      {"NoField", EncodeKissInfoFrame("st"), PositionSource::kNone},
      {"ZerosAreAPosition", EncodeKissInfoFrame("st;0;0;0"), PositionSource::kReceived},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodingSink sink;
    ReadKissBytes(Concat({c.before, KissBeacon(1)}), sink);
    ASSERT_EQ(sink.store.RecordCount(), 1);
    EXPECT_EQ(sink.store.Record(1).position_source, c.source);
  }
}

// Eight-byte command-9 frames are reception times only from 1990 up to 2100.
TEST(KissLogReaderTest, TimeStampsWithinTheirRange) {
  // The lower bound is kept, and 631151999999 is one millisecond before it and refused. The upper
  // bound is not kept: 4102444799999 is the last stamp accepted and 4102444800000 is refused, as
  // is -1.
  const struct {
    int64_t ms;
    const char* time_text;  // nullptr: read as an info frame, the beacon has no time
  } cases[] = {
      {631152000000, "1990-01-01 00:00:00 UTC"},
      {631151999999, nullptr},
      {4102444799999, "2099-12-31 23:59:59 UTC"},
      {4102444800000, nullptr},
      {-1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    DecodingSink sink;
    const FileReadSummary summary = ReadKissBytes(Concat({EncodeKissTimeStamp(c.ms), KissBeacon(1)}), sink);
    EXPECT_EQ(summary.time_stamps, c.time_text != nullptr ? 1 : 0);
    EXPECT_EQ(summary.info_frames, c.time_text != nullptr ? 0 : 1);
    ASSERT_EQ(sink.store.RecordCount(), 1);
    // A refused stamp is taken as an info frame without fields, so the beacon has neither time
    // text nor a time.
    EXPECT_EQ(sink.store.Record(1).time_text, c.time_text != nullptr ? c.time_text : "");
    // The time a record is placed at is the stamp's, to the second.
    EXPECT_EQ(sink.store.Record(1).unix_time,
              c.time_text != nullptr ? std::optional<int64_t>(c.ms / 1000) : std::nullopt);
  }
}

// Builds a beacon whose header carries the given call and SSID, with an all-zero information
// field, to show which headers make a frame a beacon.
Bytes BeaconWithHeader(std::string_view call, int ssid) {
  Bytes frame = EncodeAx25Header(call, ssid, "CQ", 0);
  const Bytes info = EncodeInfoField(BeaconRawValues{});
  frame.insert(frame.end(), info.begin(), info.end());
  return frame;
}

struct BeaconCase {
  const char* name;
  Bytes stream;
  std::vector<int> frame_ends;  // of the frames handed to the decoder
};

// Where the values come from: a beacon is 16 header bytes plus the 229-byte information field at
// positions 2..246; byte 24 is the 7th byte of the information field.
TEST(KissLogReaderTest, BeaconTest) {
  // A beacon that differs from a valid one only in byte index 22.
  Bytes wrong_mark = BeaconFrame(1);
  wrong_mark[22] = 2;
  const Bytes beacon = BeaconFrame(1);
  // The first 23 bytes of a beacon, which reach byte 24 of the frame; to_byte_22 stops short of
  // it.
  const Bytes to_byte_24(beacon.begin(), beacon.begin() + 23);
  const Bytes to_byte_22(beacon.begin(), beacon.begin() + 21);
  const Bytes second = KissBeacon(2);
  // A beacon sent with command byte 9 is not decoded. Frames with a wrong header, a wrong mark
  // byte or no closing FEND are not handed on either. An empty frame, a stray escape, a frame that
  // is too long or a FEND shared by two frames does not hide the beacon that follows.
  const BeaconCase cases[] = {
      {"Beacon", KissBeacon(1), {246}},
      {"OtherCommandByteThanNine", EncodeKissFrame(beacon, 0x10), {246}},
      {"CommandByteNine", EncodeKissFrame(beacon, 9), {}},
      {"DestinationSsid3", EncodeKissFrame(BeaconWithHeader("QT4VRS", 3)), {}},
      {"LowerCaseCall", EncodeKissFrame(BeaconWithHeader("qt4vrs", 0)), {}},
      {"ShorterCall", EncodeKissFrame(BeaconWithHeader("QT4VR", 0)), {}},
      {"MarkByteNot3", EncodeKissFrame(wrong_mark), {}},
      {"CutOffByTheEnd", WithoutClosingFend(KissBeacon(1)), {}},
      {"FrameEndingAtByte24", EncodeKissFrame(to_byte_24), {24}},
      {"Byte24OfAnEarlierFrame", Concat({KissBeacon(1), EncodeKissFrame(to_byte_22)}), {246}},
      {"EmptyFrameAfterABeacon", Concat({KissBeacon(1), {0xC0, 0xC0}}), {246}},
      {"EscapedFendAsTheWholeFrame", Concat({{0xC0, 0xC0, 0xDB, 0xC0}, KissBeacon(1)}), {246}},
      {"BeaconAfterAFrameTooLong", Concat({EncodeKissFrame(Bytes(600, 0x41)), KissBeacon(1)}), {246}},
      {"SharedFendBetweenBeacons", Concat({KissBeacon(1), Bytes(second.begin() + 1, second.end())}), {246}},
  };
  for (const BeaconCase& c : cases) {
    SCOPED_TRACE(c.name);
    DecodingSink sink;
    const FileReadSummary summary = ReadKissBytes(c.stream, sink);
    EXPECT_EQ(sink.frame_ends, c.frame_ends);
    EXPECT_EQ(summary.beacons, static_cast<int>(c.frame_ends.size()));
    EXPECT_EQ(sink.store.RecordCount(), static_cast<int>(c.frame_ends.size()));
  }
}

TEST(KissLogReaderTest, CountsFaultsOfTheStream) {
  DecodingSink sink;
  // The two bytes before the first FEND lie outside any frame. The 600-byte frame is over the
  // length limit, and the two FENDs enclose an empty frame before the beacon.
  const Bytes stream =
      Concat({{0x01, 0x02, 0xC0}, EncodeKissFrame(Bytes(600, 0x41)), {0xC0, 0xC0}, KissBeacon(1)});
  const FileReadSummary summary = ReadKissBytes(stream, sink);
  EXPECT_EQ(summary.bytes_skipped, 3);
  EXPECT_EQ(summary.frames_too_long, 1);
  EXPECT_EQ(summary.frames, 2);
  EXPECT_EQ(summary.beacons, 1);
}

// A sink that refuses every frame: the beacons are still counted, and each refusal counts as a
// dropped record.
TEST(KissLogReaderTest, FullStoreCountsDroppedBeacons) {
  class FullStore : public FrameSink {
   public:
    FrameVerdict OnFrame(const ReceivedFrame&) override { return FrameVerdict::kDropped; }
    bool Takes(const ReceivedFrame&) const override { return true; }
  } sink;
  const FileReadSummary summary = ReadKissBytes(Concat({KissBeacon(1), KissBeacon(2)}), sink);
  EXPECT_EQ(summary.beacons, 2);
  EXPECT_EQ(summary.records_dropped, 2);
}

// A stream with 600 beacons, each with its own time stamp and an info frame every 50 beacons, must
// decode from the file exactly as from memory.
TEST(KissLogReaderTest, FileReadInBlocksGivesTheSameRecordsAsTheBytes) {
  Bytes stream;
  for (int n = 1; n <= 600; ++n) {
    if (n % 50 == 1) stream = Concat({stream, EncodeKissInfoFrame("st;" + std::to_string(n) + ";1;2")});
    stream = Concat({stream, EncodeKissTimeStamp(1700000000000 + n * 1000), KissBeacon(n)});
  }
  // The stream must be larger than two 64 KiB blocks, so that frames cross block borders.
  ASSERT_GT(stream.size(), 2 * 64 * 1024u);
  TempFolder folder;
  const std::string path = folder.Write("pass.kss", stream);

  DecodingSink from_file;
  ProgressLog progress;
  const FileReadSummary summary = ReadKissLog(path, from_file, &progress);
  DecodingSink from_bytes;
  ReadKissBytes(stream, from_bytes);

  EXPECT_TRUE(summary.opened);
  EXPECT_TRUE(summary.error.empty());
  EXPECT_EQ(summary.path, path);
  EXPECT_EQ(summary.bytes, static_cast<int64_t>(stream.size()));
  EXPECT_EQ(summary.beacons, 600);
  ASSERT_EQ(from_file.store.RecordCount(), 600);
  ASSERT_EQ(from_bytes.store.RecordCount(), 600);
  for (int n = 1; n <= 600; ++n) {
    EXPECT_EQ(from_file.store.Record(n).time_text, from_bytes.store.Record(n).time_text);
    EXPECT_EQ(from_file.store.Record(n).sat_az, from_bytes.store.Record(n).sat_az);
    ExpectSameValues(from_file.store.Record(n), from_bytes.store.Record(n));
  }
  ASSERT_GE(progress.progress.size(), 3u);
  // Progress is reported several times, and the last report has the read count equal to the total.
  EXPECT_EQ(progress.progress.back(), std::make_pair(summary.bytes, summary.bytes));
}

// Each file starts as the first of a run: outside a frame, no time and position 0, never the values
// of the file before it.
TEST(KissLogReaderTest, EachFileStartsOutsideAFrameWithoutTimeOrPosition) {
  // The first file ends inside an unfinished frame on an escape byte. Its time and position must
  // not reach the beacon of the second file, nor may its open frame swallow that beacon.
  TempFolder folder;
  const std::string first = folder.Write("a.kss", Concat({EncodeKissTimeStamp(1700000000000),
                                                          EncodeKissInfoFrame("st;1;2;3"),
                                                          {0xC0, 0x00, 0x41, 0xDB}}));
  const std::string second = folder.Write("b.kss", KissBeacon(5));
  DecodingSink sink;
  ReadKissLog(first, sink);
  const FileReadSummary summary = ReadKissLog(second, sink);
  EXPECT_EQ(summary.beacons, 1);
  ASSERT_EQ(sink.store.RecordCount(), 1);
  EXPECT_EQ(sink.store.Record(1).value[0], 5);
  EXPECT_EQ(sink.store.Record(1).sat_illum, 0);
  EXPECT_EQ(sink.store.Record(1).time_text, "");
}

// A missing file, a folder and an empty path all fail to open. The error names the path when there
// is one, and nothing is stored.
TEST(KissLogReaderTest, FileThatCannotBeOpenedIsReported) {
  TempFolder folder;
  for (const std::string& path : {folder.File("missing.kss"), folder.Path().string(), std::string()}) {
    SCOPED_TRACE(path);
    DecodingSink sink;
    const FileReadSummary summary = ReadKissLog(path, sink);
    EXPECT_FALSE(summary.opened);
    EXPECT_EQ(summary.path, path);
    EXPECT_NE(summary.error.find("cannot open"), std::string::npos) << summary.error;
    if (!path.empty()) {
      EXPECT_NE(summary.error.find(path), std::string::npos) << summary.error;
    }
    EXPECT_EQ(sink.store.RecordCount(), 0);
  }
}

}  // namespace
}  // namespace vorsta
