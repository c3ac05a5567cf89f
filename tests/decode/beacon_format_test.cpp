/*
 * Checks VORSTA beacon decoding. EncodeBeaconFrame packs raw channel values into a frame,
 * DecodeVorstaBeacon decodes it into a TelemetryRecord, and the values are compared with reference
 * numbers. Further tests cover frames cut short, whose missing channels become NaN, and the
 * copying of the frame's time and position. They also cover IsVorstaBeacon's address test, which
 * is looser for KISS sources than for server logs, the beacon counts of the sample logs, and
 * BeaconSink's verdicts once the RecordStore is full.
 */
#include "decode/beacon_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "decode/beacon_sink.h"
#include "ingest/kiss_log_reader.h"
#include "ingest/server_log_reader.h"
#include "support/beacon_encoder.h"
#include "support/decoding_sink.h"

namespace vorsta {
namespace {

// Channels whose all-zero raw value decodes to 154.06768862209174; channels 18 and 85 below show
// this conversion turning an impossible voltage into NaN. The next list decodes zero to 159.6493.
constexpr int kSensorTemperatureChannels[] = {18, 19, 68, 69, 70, 85, 86, 87, 88, 89, 90, 91, 92};
constexpr int kLinearTemperatureChannels[] = {28, 37, 46, 47, 52, 53, 58, 59, 64, 65};

// Only the bytes are set; kind, time and position stay at their defaults.
ReceivedFrame FrameOf(const std::vector<uint8_t>& bytes) {
  ReceivedFrame frame;
  frame.bytes = bytes;
  return frame;
}

// A round trip through the test encoder, so cases give raw values instead of bytes.
TelemetryRecord Decode(const BeaconRawValues& raw) {
  const std::vector<uint8_t> frame = EncodeBeaconFrame(raw);
  TelemetryRecord record;
  DecodeVorstaBeacon(FrameOf(frame), record);
  return record;
}

bool Contains(const int* begin, const int* end, int channel) { return std::find(begin, end, channel) != end; }

// Reference values of the beacon documentation for an information field of zeros.
TEST(DecodeBeacon, InformationFieldOfZeros) {
  const TelemetryRecord record = Decode(BeaconRawValues{});
  // Channels in neither list, apart from 27 and 106, must decode zero to exactly 0, so the lists
  // must name every channel whose conversion adds an offset.
  for (int ch = 0; ch < kBeaconChannelCount; ++ch) {
    const double v = record.value[static_cast<size_t>(ch)];
    if (Contains(std::begin(kSensorTemperatureChannels), std::end(kSensorTemperatureChannels), ch)) {
      EXPECT_EQ(v, 154.06768862209174) << ch;
    } else if (Contains(std::begin(kLinearTemperatureChannels), std::end(kLinearTemperatureChannels), ch)) {
      EXPECT_EQ(v, 159.6493) << ch;
    } else if (ch == 27) {
      EXPECT_EQ(v, -3) << ch;
    } else if (ch == 106) {
      EXPECT_EQ(v, -62.52100840336134) << ch;
    } else {
      EXPECT_EQ(v, 0) << ch;
    }
  }
}

// Each case sets one channel and leaves the rest at zero. Channel 73 reads 65535 as signed -1 and
// divides it by 219. Channels 0 and 16 keep 4294967295 positive, so they are read unsigned.
// Channel 11 divides by 1000 and channel 2 by 100. Channel 26 turns 3700 into 3.7 * 2.2.
TEST(DecodeBeacon, ConversionsOfRawValues) {
  struct Case {
    int channel;
    int64_t raw;
    double value;
  };
  // Reference values of the beacon documentation; the rest follow its formulas left to right.
  const Case cases[] = {
      {18, 1000, 73.30674212986946},
      {19, 1000, 73.30674212986946},
      {68, 1000, 73.30674212986946},
      {70, 1000, 73.30674212986946},
      {28, 1000, 74.10611000000002},
      {65, 1000, 74.10611000000002},
      {104, 1000, 2.1052631578947367},
      {106, 1000, 21.512605042016805},
      {18, 10385, -1475.6191652310815},
      {73, 65535, -1.0 / 219},
      {84, 32767, 32767.0 / 219},
      {102, 65535, 65535},
      {0, 1424870710, 1424870710},
      {0, 2147483648, 2147483648},
      {16, 4294967295, 4294967295},
      {11, 123456, 123.456},
      {2, 150, 1.5},
      {8, 1000, 4000},
      {24, 1000, 1000 * 2.2 / 1000},
      {26, 3700, 3.7 * 2.2},
      {27, 2000, 1},
      {93, 4096, 2.5},
      {21, 5, 0.5},
      {15, 200, 200},
  };
  // Exact equality: a change in the order of the floating-point steps can alter the last bit and
  // fail a case.
  for (const Case& c : cases) {
    BeaconRawValues raw{};
    raw[static_cast<size_t>(c.channel)] = c.raw;
    EXPECT_EQ(Decode(raw).value[static_cast<size_t>(c.channel)], c.value) << "channel " << c.channel;
  }
}

TEST(DecodeBeacon, SignedMagnetometerAxisOfAllOnes) {
  BeaconRawValues raw{};
  raw[73] = 0xFFFF;  // FF FF at a signed index: raw -1
  // DOUBLE_EQ allows a few units in the last place, because the literal is -1/219 written to 16
  // places.
  EXPECT_DOUBLE_EQ(Decode(raw).value[73], -0.0045662100456621);
}

TEST(DecodeBeacon, ImpossibleSensorVoltageIsMissing) {
  BeaconRawValues raw{};
  // 10385 on channel 18 still converts (see the conversions test); one more is out of range.
  // Channel 85 has its own limit: 17016 is refused, while 17015 on channel 86 converts.
  raw[18] = 10386;
  raw[85] = 17016;
  raw[86] = 17015;
  const TelemetryRecord record = Decode(raw);
  EXPECT_TRUE(std::isnan(record.value[18]));
  EXPECT_TRUE(std::isnan(record.value[85]));
  EXPECT_FALSE(std::isnan(record.value[86]));
  EXPECT_EQ(record.value[19], 154.06768862209174);  // the next step is not affected
}

TEST(DecodeBeacon, FailedStepNeverShowsTheSlotsEarlierBeacon) {
  RecordStore store;
  BeaconSink sink(store);
  BeaconRawValues first{};
  first[18] = 1000;
  BeaconRawValues second{};
  second[18] = 20000;
  for (const auto& raw : {first, second}) {
    // Reset empties the store, so the second beacon lands in the slot the first one used; its
    // out-of-range channel 18 must read NaN, not the earlier 73.3.
    store.Reset();
    const std::vector<uint8_t> frame = EncodeBeaconFrame(raw);
    ASSERT_EQ(sink.OnFrame(FrameOf(frame)), FrameVerdict::kKept);
  }
  EXPECT_EQ(store.RecordCount(), 1);
  // Records are numbered from 1.
  EXPECT_TRUE(std::isnan(store.Record(1).value[18]));
}

TEST(DecodeBeacon, ChannelsBeyondTheReceivedFrameAreMissing) {
  BeaconRawValues raw{};
  raw[108] = 1000;
  raw[109] = 7;
  const std::vector<uint8_t> whole = EncodeBeaconFrame(raw);
  TelemetryRecord record;
  // The frame ends in the middle of channel 108 (index 244..245).
  const std::vector<uint8_t> to_244(whole.begin(), whole.begin() + 243);
  // 243 bytes keep channel 107 whole (raw 0 decodes to 0) and cut channel 108 short; it and
  // channel 109 become NaN. The same record is decoded into again below, and that call must
  // overwrite it.
  DecodeVorstaBeacon(FrameOf(to_244), record);
  EXPECT_EQ(record.value[107], 0);
  EXPECT_TRUE(std::isnan(record.value[108]));
  EXPECT_TRUE(std::isnan(record.value[109]));

  const std::vector<uint8_t> to_110(whole.begin(), whole.begin() + 109);
  DecodeVorstaBeacon(FrameOf(to_110), record);
  EXPECT_FALSE(std::isnan(record.value[36]));  // index 109..110
  EXPECT_TRUE(std::isnan(record.value[37]));
  for (int ch = 110; ch <= 113; ++ch) EXPECT_TRUE(std::isnan(record.value[static_cast<size_t>(ch)])) << ch;
  for (int ch = 117; ch <= 124; ++ch) EXPECT_TRUE(std::isnan(record.value[static_cast<size_t>(ch)])) << ch;
}

// A whole beacon is read straight from its bytes, a cut one field by field within the frame: both
// give the same value for every channel the cut frame still holds.
TEST(DecodeBeacon, WholeAndCutBeaconsAgreeOnTheirCommonChannels) {
  BeaconRawValues raw{};
  for (size_t ch = 0; ch < raw.size(); ++ch)
    raw[ch] = static_cast<int64_t>(0x9E3779B97F4A7C15ull * (ch + 1) >> 20);
  const std::vector<uint8_t> whole = EncodeBeaconFrame(raw);
  // Dropping only the last byte makes the decoder take its field-by-field path while almost every
  // channel is still present.
  const std::vector<uint8_t> cut(whole.begin(), whole.end() - 1);
  TelemetryRecord from_whole;
  TelemetryRecord from_cut;
  DecodeVorstaBeacon(FrameOf(whole), from_whole);
  DecodeVorstaBeacon(FrameOf(cut), from_cut);
  int compared = 0;
  for (size_t ch = 0; ch < from_cut.value.size(); ++ch) {
    if (std::isnan(from_cut.value[ch])) continue;
    EXPECT_EQ(from_cut.value[ch], from_whole.value[ch]) << ch;
    ++compared;
  }
  // Without this bound, a cut frame that decoded nearly everything as NaN would pass the loop with
  // nothing compared.
  EXPECT_GT(compared, 100);
}

TEST(DecodeBeacon, CopiesFrameTimeAndSatellitePosition) {
  const std::vector<uint8_t> bytes = EncodeBeaconFrame(BeaconRawValues{});
  ReceivedFrame frame = FrameOf(bytes);
  frame.time_text = "2015-02-25 13:25:10 UTC";
  frame.unix_time = 1424870710;
  frame.position = {123.5, 45.25, 80, PositionSource::kReceived};
  TelemetryRecord record;
  // Besides the record's own time and position fields, the decoder writes azimuth, elevation and
  // illumination into the value channels kSatAzChannel, kSatElChannel and kSatIllumChannel.
  DecodeVorstaBeacon(frame, record);
  EXPECT_EQ(record.time_text, "2015-02-25 13:25:10 UTC");
  EXPECT_EQ(record.unix_time, 1424870710);
  EXPECT_EQ(record.position_source, PositionSource::kReceived);
  EXPECT_EQ(record.sat_az, 123.5);
  EXPECT_EQ(record.value[kSatAzChannel], 123.5);
  EXPECT_EQ(record.value[kSatElChannel], 45.25);
  EXPECT_EQ(record.value[kSatIllumChannel], 80);
}

// The address tests of the format: where the frame came from decides how much of the header counts.
TEST(DecodeBeacon, AddressTestOfEachSource) {
  // Index 0 is the destination's first call byte, 6 its SSID byte, 7 the source's first call byte
  // and 13 the source's SSID byte; the information field starts at 16.
  const std::vector<uint8_t> beacon = EncodeBeaconFrame(BeaconRawValues{});
  std::vector<uint8_t> other_source = beacon;
  other_source[7] = 0x88;  // source call DQ
  std::vector<uint8_t> call_low_bit = beacon;
  call_low_bit[0] = 0xA3;  // the bit below the shifted character is no part of the call
  std::vector<uint8_t> ends_after_destination = beacon;
  ends_after_destination[6] = 0x61;  // the address field's end bit on the destination
  std::vector<uint8_t> destination_bits = beacon;
  destination_bits[6] = 0xE0;  // the C bit: no part of the SSID
  std::vector<uint8_t> destination_ssid = beacon;
  destination_ssid[6] = 0x62;  // QT4VRS-1
  std::vector<uint8_t> repeated = beacon;
  // 0x60 clears the end bit that closed the address field at CQ, so the inserted RELAY address,
  // whose E1 ends the field, becomes a repeater.
  repeated[13] = 0x60;  // CQ is followed by RELAY
  const uint8_t relay[] = {0xA4, 0x8A, 0x98, 0x82, 0xB2, 0x40, 0xE1};
  repeated.insert(repeated.begin() + 14, std::begin(relay), std::end(relay));
  repeated[22] = 3;  // the mark stays at frame index 24
  // 22 bytes stop just before the mark at information index 6, which is frame index 22.
  std::vector<uint8_t> short_of_mark(beacon.begin(), beacon.begin() + 22);
  // KISS and live sources accept every variation here except a destination SSID of 1 and a frame
  // short of the mark; a server log accepts none of them.
  const struct {
    const char* name;
    const std::vector<uint8_t>& bytes;
    SourceKind kind;
    bool beacon;
  } cases[] = {
      {"KissBeacon", beacon, SourceKind::kKissLog, true},
      {"LiveBeacon", beacon, SourceKind::kKissTcp, true},
      {"ServerLogBeacon", beacon, SourceKind::kServerLog, true},
      {"KissOtherSource", other_source, SourceKind::kKissLog, true},
      {"ServerLogOtherSource", other_source, SourceKind::kServerLog, false},
      {"KissCallLowBit", call_low_bit, SourceKind::kKissLog, true},
      {"ServerLogCallLowBit", call_low_bit, SourceKind::kServerLog, false},
      {"KissEndsAfterDestination", ends_after_destination, SourceKind::kKissLog, true},
      {"ServerLogEndsAfterDestination", ends_after_destination, SourceKind::kServerLog, false},
      {"KissDestinationBits", destination_bits, SourceKind::kKissLog, true},
      {"ServerLogDestinationBits", destination_bits, SourceKind::kServerLog, false},
      {"KissDestinationSsid", destination_ssid, SourceKind::kKissLog, false},
      {"ServerLogDestinationSsid", destination_ssid, SourceKind::kServerLog, false},
      {"KissRepeated", repeated, SourceKind::kKissLog, true},
      {"ServerLogRepeated", repeated, SourceKind::kServerLog, false},
      {"KissShortOfMark", short_of_mark, SourceKind::kKissLog, false},
      {"ServerLogShortOfMark", short_of_mark, SourceKind::kServerLog, false},
  };
  for (const auto& c : cases) {
    ReceivedFrame frame = FrameOf(c.bytes);
    frame.kind = c.kind;
    EXPECT_EQ(IsVorstaBeacon(frame), c.beacon) << c.name;
  }
}

// The samples' README says which frames are beacons: 60 in each log; the KISS log's frame for QT4VRX
// and the server log's two frames of packet type 5 and the QT4VRX frame are not.
TEST(DecodeBeacon, VerdictsOnTheSamples) {
  const std::string folder = VORSTA_SAMPLES_DIR;
  DecodingSink kiss;
  const FileReadSummary kiss_read = ReadKissLog(folder + "/pass.kss", kiss);
  EXPECT_EQ(kiss_read.beacons, 60) << kiss_read.error;
  // The sink receives every frame read, while the beacons count keeps only those that pass the
  // address test.
  EXPECT_EQ(kiss.frames.size(), 61u);
  DecodingSink server;
  const FileReadSummary server_read = ReadServerLog(folder + "/pass_71146.log", server);
  EXPECT_EQ(server_read.beacons, 60) << server_read.error;
  EXPECT_EQ(server.frames.size(), 63u);
}

TEST(DecodeBeacon, FullStoreDropsAndCounts) {
  RecordStore store;
  BeaconSink sink(store);
  const std::vector<uint8_t> bytes = EncodeBeaconFrame(BeaconRawValues{});
  // Fills the store to exactly kCapacity records.
  for (int i = 0; i < RecordStore::kCapacity; ++i)
    ASSERT_EQ(sink.OnFrame(FrameOf(bytes)), FrameVerdict::kKept);
  // Once the store is full, each further beacon is refused as kDropped and adds one to
  // DroppedCount.
  EXPECT_EQ(sink.OnFrame(FrameOf(bytes)), FrameVerdict::kDropped);
  EXPECT_EQ(sink.OnFrame(FrameOf(bytes)), FrameVerdict::kDropped);
  EXPECT_EQ(store.RecordCount(), RecordStore::kCapacity);
  EXPECT_EQ(store.DroppedCount(), 2);
  const std::vector<uint8_t> not_beacon = {1, 2, 3};
  EXPECT_EQ(sink.OnFrame(FrameOf(not_beacon)), FrameVerdict::kNotBeacon);
  EXPECT_EQ(store.DroppedCount(), 2) << "a frame that is no beacon is not dropped";
}

}  // namespace
}  // namespace vorsta
