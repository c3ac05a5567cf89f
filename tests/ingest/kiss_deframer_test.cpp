/*
 * Drives KissDeframer with hand-made and encoded byte streams and checks the frames its handler
 * receives and the counts it keeps. Deframe feeds a stream in pieces through Feed, then calls
 * Finish and reads Counts, recording each frame as a list of positions so closed and cut frames
 * compare directly. Every table case runs both whole and one byte per Feed, and a mixed stream is
 * split at many points, showing that where the input is cut never changes the result.
 */
#include "ingest/kiss_deframer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/beacon_encoder.h"

namespace vorsta {
namespace {

using Bytes = std::vector<uint8_t>;

// A frame as the handler saw it, in frame positions: the command byte, the frame, and the closing
// FEND unless the frame was cut.
struct SeenFrame {
  Bytes positions;
  bool cut = false;
  bool operator==(const SeenFrame&) const = default;
};

struct Result {
  std::vector<SeenFrame> frames;
  KissDeframerCounts counts;
};

// Feeds the stream cut into pieces at the given offsets (ascending), then finishes it.
Result Deframe(const Bytes& stream, const std::vector<size_t>& cuts = {}) {
  Result result;
  // The handler copies the frame's bytes and appends kFend only to a closed frame, so a cut
  // frame's list ends at its last received byte.
  KissDeframer deframer([&](const KissFrame& frame) {
    SeenFrame seen;
    seen.cut = frame.cut;
    seen.positions.assign(frame.bytes.begin(), frame.bytes.end());
    if (!frame.cut) seen.positions.push_back(kFend);
    result.frames.push_back(seen);
  });
  size_t start = 0;
  for (const size_t cut : cuts) {
    // Cuts must be ascending and no greater than the stream size, since each piece is
    // subspan(start, cut - start).
    deframer.Feed(std::span(stream).subspan(start, cut - start));
    start = cut;
  }
  deframer.Feed(std::span(stream).subspan(start));
  // After Finish, a frame still open at the end of the stream is expected to have reached the
  // handler with cut set.
  deframer.Finish();
  result.counts = deframer.Counts();
  return result;
}

Result DeframeByteByByte(const Bytes& stream) {
  std::vector<size_t> cuts;
  // Cuts at 1..size-1 give every Feed exactly one byte, so state held between bytes, such as a
  // pending escape, must carry over between calls.
  for (size_t i = 1; i < stream.size(); ++i) cuts.push_back(i);
  return Deframe(stream, cuts);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes Repeat(uint8_t value, size_t n) { return Bytes(n, value); }

struct DeframeCase {
  std::string name;
  Bytes stream;
  std::vector<SeenFrame> frames;
  int64_t bytes_skipped = 0;
  int frames_too_long = 0;
  int empty_frames = 0;
};

// Framing rules of KISS logs, and how faulty streams are read: empty frames, bad escapes, long frames.
std::vector<DeframeCase> DeframeCases() {
  // Length counts the command byte, the frame bytes with each escaped pair as one, and the closing
  // FEND. A frame of 513 is dropped and counted in frames_too_long, and reading resumes after its
  // FEND. A cut frame is measured as though its FEND followed, so 511 received bytes fit and 512
  // do not.
  const Bytes max_frame = Concat({{0xC0, 0x00}, Repeat(0x41, 510), {0xC0}});  // 512 positions
  // Outside a frame a FEND opens one, but any other byte starts a skipped run that ends with, and
  // counts, the next FEND: in SharedFend, 00 42 C0 and 00 43 C0 add 6 to bytes_skipped. Two FENDs
  // in a row make an empty frame whose second FEND opens the next. DB DC stands for C0 and DB DD
  // for DB, a bad escape keeps its byte, and a FEND after DB still closes the frame.
  return {
      {"EachFrameInItsOwnFends",
       {0xC0, 0x00, 0x41, 0xC0, 0xC0, 0x00, 0x42, 0xC0},
       {{{0x00, 0x41, 0xC0}}, {{0x00, 0x42, 0xC0}}}},
      {"SharedFendReadsOnlyTheFirstFrame",
       {0xC0, 0x00, 0x41, 0xC0, 0x00, 0x42, 0xC0, 0x00, 0x43, 0xC0},
       {{{0x00, 0x41, 0xC0}}},
       6},
      {"BytesBeforeTheFirstFendSkipItsFrameToo",
       {0x11, 0x22, 0xC0, 0x00, 0x41, 0xC0, 0xC0, 0x00, 0x42, 0xC0},
       {{{0x00, 0x42, 0xC0}}},
       6},
      {"EscapesAndBareTransposedBytes",
       {0xC0, 0x00, 0xDB, 0xDC, 0xDB, 0xDD, 0xDC, 0xDD, 0xC0},
       {{{0x00, 0xC0, 0xDB, 0xDC, 0xDD, 0xC0}}}},
      {"EmptyFrameIsPassedOverAndItsFendOpensTheNext",
       {0xC0, 0x00, 0x41, 0xC0, 0xC0, 0xC0, 0x00, 0x42, 0xC0},
       {{{0x00, 0x41, 0xC0}}, {{0x00, 0x42, 0xC0}}},
       0,
       0,
       1},
      {"DoubleFendBeforeEachFrame",
       {0xC0, 0xC0, 0x00, 0x41, 0xC0, 0xC0, 0xC0, 0x00, 0x42, 0xC0},
       {{{0x00, 0x41, 0xC0}}, {{0x00, 0x42, 0xC0}}},
       0,
       0,
       2},
      {"BadEscapeKeepsTheByteInTheReservedPosition",
       {0xC0, 0x00, 0xDB, 0x41, 0x42, 0xC0},
       {{{0x00, 0x41, 0x42, 0xC0}}}},
      {"EscapeEndsAfterABadEscape", {0xC0, 0x00, 0xDB, 0xDB, 0xDC, 0xC0}, {{{0x00, 0xDB, 0xDC, 0xC0}}}},
      {"FendAfterFescEndsTheFrame",
       {0xC0, 0x00, 0x41, 0xDB, 0xC0, 0xC0, 0x00, 0x42, 0xC0},
       {{{0x00, 0x41, 0xC0}}, {{0x00, 0x42, 0xC0}}}},
      {"CutFrameAtTheEnd", {0xC0, 0x09, 0x41, 0x42}, {{{0x09, 0x41, 0x42}, true}}},
      {"DanglingFescAtTheEndStandsForNoByte", {0xC0, 0x09, 0x41, 0xDB}, {{{0x09, 0x41}, true}}},
      {"OpeningFendAtTheEndIsAnEmptyFrame", {0xC0, 0x00, 0x41, 0xC0, 0xC0}, {{{0x00, 0x41, 0xC0}}}, 0, 0, 1},
      {"FrameOf512PositionsFits", max_frame, {{Concat({{0x00}, Repeat(0x41, 510), {0xC0}})}}},
      {"EscapedPairTakesOnePosition",
       Concat({{0xC0, 0x00, 0xDB, 0xDC}, Repeat(0x41, 509), {0xC0}}),
       {{Concat({{0x00, 0xC0}, Repeat(0x41, 509), {0xC0}})}}},
      {"FrameOf513PositionsIsDroppedAndReadingGoesOn",
       Concat({{0xC0, 0x00}, Repeat(0x41, 511), {0xC0, 0xC0, 0x00, 0x42, 0xC0}}),
       {{{0x00, 0x42, 0xC0}}},
       0,
       1},
      {"TooLongFrameEndsAtFendAfterFesc",
       Concat({{0xC0, 0x00}, Repeat(0x41, 600), {0xDB, 0xC0, 0xC0, 0x00, 0xC0}}),
       {{{0x00, 0xC0}}},
       0,
       1},
      {"EscapeAtPosition513IsTooLong",
       Concat({{0xC0, 0x00}, Repeat(0x41, 511), {0xDB, 0xDC, 0xC0}}),
       {},
       0,
       1},
      {"CutFrameOf512PositionsFits",
       Concat({{0xC0, 0x00}, Repeat(0x41, 510)}),
       {{Concat({{0x00}, Repeat(0x41, 510)}), true}}},
      {"CutFrameOf513PositionsIsTooLong", Concat({{0xC0, 0x00}, Repeat(0x41, 511)}), {}, 0, 1},
  };
}

TEST(KissDeframerTest, FramesWholeAndByteByByte) {
  for (const DeframeCase& c : DeframeCases()) {
    for (const bool byte_by_byte : {false, true}) {
      SCOPED_TRACE(c.name + (byte_by_byte ? " byte by byte" : " whole"));
      const Result result = byte_by_byte ? DeframeByteByByte(c.stream) : Deframe(c.stream);
      EXPECT_EQ(result.frames, c.frames);
      EXPECT_EQ(result.counts.bytes_skipped, c.bytes_skipped);
      EXPECT_EQ(result.counts.frames_too_long, c.frames_too_long);
      EXPECT_EQ(result.counts.empty_frames, c.empty_frames);
    }
  }
}

// A stream with every kind of frame and fault: beacons with escaped bytes, info frames, time
// stamps, stray bytes, empty and over-long frames, a bad escape, a frame cut off at the end.
Bytes MixedStream() {
  BeaconRawValues raw{};
  raw[0] = 0xC0DBC0DB;  // escapes in the information field
  const Bytes beacon = EncodeKissFrame(EncodeBeaconFrame(raw));
  // Two stray bytes come first, and the over-long frame also opens with a bad escape.
  return Concat({{0x55, 0xAA},
                 {0xC0},
                 EncodeKissTimeStamp(1700000000123),
                 EncodeKissInfoFrame("DL0ABC;123.5;45;100"),
                 beacon,
                 {0xC0},
                 beacon,
                 Concat({{0xC0, 0x00}, Repeat(0xDB, 1), Repeat(0x41, 700), {0xC0}}),
                 {0xC0, 0x00, 0xDB, 0x41, 0xC0},
                 beacon,
                 {0xC0, 0x00, 0x41, 0xC0, 0x42, 0xC0},
                 {0xC0, 0x09},
                 Bytes(beacon.begin() + 2, beacon.end() - 40)});
}

TEST(KissDeframerTest, EveryChunkingGivesTheSameFrames) {
  const Bytes stream = MixedStream();
  const Result whole = Deframe(stream);
  // These counts fix the reference result that every chunked run must then match.
  ASSERT_EQ(whole.frames.size(), 8u);
  EXPECT_TRUE(whole.frames.back().cut);
  EXPECT_EQ(whole.counts.frames_too_long, 1);
  EXPECT_EQ(whole.counts.empty_frames, 1);

  for (size_t split = 1; split < stream.size(); ++split) {
    const Result pieces = Deframe(stream, {split});
    ASSERT_EQ(pieces.frames, whole.frames) << "split at " << split;
    ASSERT_EQ(pieces.counts.bytes_skipped, whole.counts.bytes_skipped) << "split at " << split;
  }
  // Pairs of splits step by 7 and 13, which bounds the number of runs while still moving both
  // boundaries across the whole stream.
  for (size_t first = 1; first + 1 < stream.size(); first += 7) {
    for (size_t second = first + 1; second < stream.size(); second += 13) {
      ASSERT_EQ(Deframe(stream, {first, second}).frames, whole.frames) << first << ", " << second;
    }
  }
  const Result bytes = DeframeByteByByte(stream);
  EXPECT_EQ(bytes.frames, whole.frames);
  EXPECT_EQ(bytes.counts.bytes_skipped, whole.counts.bytes_skipped);
  EXPECT_EQ(bytes.counts.frames_too_long, whole.counts.frames_too_long);
}

TEST(KissDeframerTest, ResetStartsOutsideAFrameWithoutEscape) {
  std::vector<Bytes> frames;
  KissDeframer deframer(
      [&](const KissFrame& frame) { frames.emplace_back(frame.bytes.begin(), frame.bytes.end()); });
  // This leaves the deframer inside a frame with an escape pending.
  deframer.Feed(Bytes{0xC0, 0x00, 0x41, 0xDB});
  deframer.Reset();
  // Without the reset, DC would be taken as an escaped FEND and 41 42 as part of the old frame.
  deframer.Feed(Bytes{0x41, 0x42, 0xC0, 0xC0, 0x00, 0xDC, 0xC0});
  deframer.Finish();
  EXPECT_EQ(frames, (std::vector<Bytes>{{0x00, 0xDC}}));
  // The three skipped bytes are 41 42 C0, a run ended by its FEND; the frame open before the reset
  // never reaches the handler.
  EXPECT_EQ(deframer.Counts().bytes_skipped, 3);
}

}  // namespace
}  // namespace vorsta
