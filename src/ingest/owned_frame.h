// A received frame that outlives the call that handed it on: its bytes and texts copied, so that it
// can cross to another thread (a beacon on its way from the thread that decoded it to the archive's).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ingest/received_frame.h"

namespace vorsta {

struct OwnedFrame {
  std::vector<uint8_t> bytes;
  std::string time_text;
  std::optional<int64_t> unix_time;
  SatellitePosition position;
  std::string source;
  SourceKind kind = SourceKind::kKissLog;

  static OwnedFrame CopyOf(const ReceivedFrame& frame) {
    return {{frame.bytes.begin(), frame.bytes.end()},
            std::string(frame.time_text),
            frame.unix_time,
            frame.position,
            std::string(frame.source),
            frame.kind};
  }

  // The frame as sources hand it on; valid while this frame is neither changed nor destroyed.
  ReceivedFrame View() const { return {bytes, time_text, unix_time, position, source, kind}; }
};

}  // namespace vorsta
