// A frame as every source hands it on: the AX.25 frame's bytes (destination address first; no KISS
// command byte, no FCS), when and where it was received, and the satellite position pending for it.
// The bytes and texts are views, valid for the call that receives the frame only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vorsta {

enum class SourceKind { kKissLog, kServerLog, kKissTcp, kArchive };

// Where a beacon's satellite position came from: none known (the values are 0), or received in a
// station program's KISS info frame (which may well say 0).
enum class PositionSource { kNone, kReceived };

// Azimuth and elevation in degrees, illumination in percent: the last KISS info frame's values.
struct SatellitePosition {
  double az = 0;
  double el = 0;
  double illum = 0;
  PositionSource source = PositionSource::kNone;
};

struct ReceivedFrame {
  std::span<const uint8_t> bytes;
  // "YYYY-MM-DD hh:nn:ss UTC" as the records show it; empty when the source knows no time.
  std::string_view time_text;
  // The reception time in seconds since 1970-01-01 00:00:00 UTC, when the source knows it.
  std::optional<int64_t> unix_time;
  SatellitePosition position;
  std::string_view source;  // the file's path, or "host:port" of the TNC
  SourceKind kind = SourceKind::kKissLog;
};

// What became of a frame handed to a sink.
enum class FrameVerdict { kNotBeacon, kKept, kDropped };

// Where sources hand their frames: the beacon sink of a load, a live session, or the archive.
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  virtual FrameVerdict OnFrame(const ReceivedFrame& frame) = 0;
  // Whether OnFrame would keep or drop the frame rather than pass it over, without doing so: a live
  // source reads its clock for such frames only.
  virtual bool Takes(const ReceivedFrame& frame) const = 0;
};

}  // namespace vorsta
