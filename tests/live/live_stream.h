// KISS streams of a pass as a TNC sends them, built with the beacon encoder; the log a live session
// must record from them; and the comparison of record stores, shared by the live tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "decode/record_store.h"
#include "ingest/kiss_deframer.h"
#include "support/beacon_encoder.h"

namespace vorsta {

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes& out, const Bytes& part) { out.insert(out.end(), part.begin(), part.end()); }

// Every channel a random raw value: FEND and FESC bytes turn up in most beacons.
inline Bytes RandomBeaconFrame(std::mt19937& random) {
  BeaconRawValues raw{};
  for (int64_t& value : raw) value = static_cast<int64_t>(random());
  return EncodeBeaconFrame(raw);
}

// One piece of a stream as sent. kLoneFend is a FEND of its own before the next frame (FEND FEND),
// kNoise bytes outside any frame up to and including the FEND that ends them.
enum class PieceKind { kInfo, kTimeStamp, kOther, kBeacon, kLoneFend, kNoise };

struct StreamPiece {
  PieceKind kind;
  Bytes bytes;
};

inline Bytes Joined(const std::vector<StreamPiece>& pieces) {
  Bytes stream;
  for (const StreamPiece& piece : pieces) Append(stream, piece.bytes);
  return stream;
}

// A pass of `beacons` beacons: an info frame first and every fifth beacon, a gr-satellites time
// stamp before each beacon (every one when stamp_all, else all but every third), and a frame to
// another station now and then, which the beacon test passes over.
inline std::vector<StreamPiece> RecordedPassPieces(uint32_t seed, int beacons, bool stamp_all) {
  std::mt19937 random(seed);
  std::vector<StreamPiece> pieces;
  int64_t ms = 1718000000000;
  for (int b = 0; b < beacons; ++b) {
    if (b % 5 == 0) {
      pieces.push_back(
          {PieceKind::kInfo, EncodeKissInfoFrame("DL0VRS;" + std::to_string(b * 7 % 360) + ";" +
                                                 std::to_string(b % 90) + ".5;" + std::to_string(b % 100))});
    }
    ms += 10000 + random() % 5000;
    if (stamp_all || b % 3 != 2) pieces.push_back({PieceKind::kTimeStamp, EncodeKissTimeStamp(ms)});
    if (b % 4 == 3) {
      Bytes other = EncodeAx25Header("APRS", 0, "DL1ABC", 0);
      other.insert(other.end(), 40, static_cast<uint8_t>('x'));
      pieces.push_back({PieceKind::kOther, EncodeKissFrame(other)});
    }
    pieces.push_back({PieceKind::kBeacon, EncodeKissFrame(RandomBeaconFrame(random))});
  }
  return pieces;
}

inline Bytes RecordedPass(uint32_t seed, int beacons, bool stamp_all) {
  return Joined(RecordedPassPieces(seed, beacons, stamp_all));
}

// A clock that moves one minute on each reading, from 2024-06-10 06:13:20 UTC; MinuteClockMs(k) is
// reading k as a time stamp.
inline std::function<int64_t()> MinuteClock(int& readings) {
  return [&readings] { return int64_t{1718000000} + 60 * int64_t{readings++}; };
}
inline int64_t MinuteClockMs(int reading) { return (int64_t{1718000000} + 60 * int64_t{reading}) * 1000; }

inline constexpr size_t kNoDrop = SIZE_MAX;

// What a dropped connection does to the pieces of a stream, live and in the log.
inline bool IsFramePiece(PieceKind kind) { return kind != PieceKind::kNoise && kind != PieceKind::kLoneFend; }

// The log a live session records from `pieces` when its first connection drops after `drop` bytes (or
// kNoDrop) and the next connection sends the rest, and reading k of its clock gives clock_ms(k): the
// bytes sent and a time stamp before each beacon that no time stamp of the stream precedes. A frame
// cut by the drop is lost: the log holds it without its opening FEND and with a FEND after it, so
// that it reads back as skipped bytes; a stretch of noise cut by the drop gets that FEND as well. A
// lone FEND (an empty frame) is not in the log. The end of the session cuts a last piece that lacks its
// closing FEND the same way, so that the log ends on a frame boundary.
// at_drop, when given, gets the length of the log as the drop leaves it. cut_piece, when given, gets
// the index of the piece cut by the drop (or SIZE_MAX).
inline Bytes ExpectedLiveLog(const std::vector<StreamPiece>& pieces, size_t drop,
                             const std::function<int64_t(int)>& clock_ms, size_t* at_drop = nullptr,
                             size_t* cut_piece = nullptr) {
  Bytes log;
  int readings = 0;
  bool stamp_pending = false;
  size_t start = 0;
  if (cut_piece != nullptr) *cut_piece = SIZE_MAX;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const StreamPiece& piece = pieces[i];
    const size_t end = start + piece.bytes.size();
    // A lone FEND is an empty frame with the next frame's FEND: the recorder leaves it out.
    if (piece.kind == PieceKind::kLoneFend) {
      if (start < drop && drop <= end) {
        if (cut_piece != nullptr) *cut_piece = i;
        if (at_drop != nullptr) *at_drop = log.size();
      }
      start = end;
      continue;
    }
    const bool cut_by_end = i + 1 == pieces.size() && !piece.bytes.empty() && piece.bytes.back() != kFend;
    if ((start < drop && drop < end) || cut_by_end) {
      if (cut_piece != nullptr && !cut_by_end) *cut_piece = i;
      const size_t k = cut_by_end && !(drop < end) ? piece.bytes.size() : drop - start;
      const size_t first = IsFramePiece(piece.kind) ? 1 : 0;
      if (k > first) {
        log.insert(log.end(), piece.bytes.begin() + static_cast<ptrdiff_t>(first),
                   piece.bytes.begin() + static_cast<ptrdiff_t>(k));
        log.push_back(kFend);
      }
      if (at_drop != nullptr) *at_drop = log.size();
      log.insert(log.end(), piece.bytes.begin() + static_cast<ptrdiff_t>(k), piece.bytes.end());
      start = end;
      continue;
    }
    if (piece.kind == PieceKind::kBeacon && !stamp_pending)
      Append(log, EncodeKissTimeStamp(clock_ms(readings++)));
    if (at_drop != nullptr && start < drop && drop <= end) *at_drop = log.size() + (drop - start);
    Append(log, piece.bytes);
    if (piece.kind == PieceKind::kTimeStamp) stamp_pending = true;
    if (piece.kind == PieceKind::kBeacon) stamp_pending = false;
    start = end;
  }
  return log;
}

inline void ExpectSameRecord(const TelemetryRecord& actual, const TelemetryRecord& expected, bool with_time) {
  for (size_t c = 0; c < actual.value.size(); ++c) {
    if (std::isnan(expected.value[c])) {
      EXPECT_TRUE(std::isnan(actual.value[c])) << "channel " << c;
    } else {
      EXPECT_EQ(actual.value[c], expected.value[c]) << "channel " << c;
    }
  }
  EXPECT_EQ(actual.sat_az, expected.sat_az);
  EXPECT_EQ(actual.sat_el, expected.sat_el);
  EXPECT_EQ(actual.sat_illum, expected.sat_illum);
  if (with_time) {
    EXPECT_EQ(actual.time_text, expected.time_text);
  }
}

inline void ExpectSameRecords(const RecordStore& actual, const RecordStore& expected) {
  ASSERT_EQ(actual.RecordCount(), expected.RecordCount());
  for (int n = 1; n <= actual.RecordCount(); ++n) {
    SCOPED_TRACE("record " + std::to_string(n));
    ExpectSameRecord(actual.Record(n), expected.Record(n), true);
  }
}

}  // namespace vorsta
