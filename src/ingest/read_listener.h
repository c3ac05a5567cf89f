// How a log reader reports to its caller: each beacon to decode, progress, and a summary of the
// file. Bad radio input is counted here, never thrown and never printed.
#pragma once

#include <cstdint>
#include <string>

#include "ingest/ingest_state.h"

namespace vorsta {

struct FileReadSummary {
  std::string path;
  bool opened = false;
  std::string error;                // why the file could not be opened or read; empty when it was read
  int64_t bytes = 0;                // bytes of the file
  int frames = 0;                   // KISS frames (empty ones not counted) or server-log lines
  int beacons = 0;                  // frames that passed the beacon test
  int info_frames = 0;              // KISS info frames (satellite position)
  int time_stamps = 0;              // KISS reception time stamps
  int frames_too_long = 0;          // KISS frames of more than 512 bytes, dropped
  int64_t bytes_skipped = 0;        // KISS bytes outside any frame
  int records_dropped = 0;          // beacons the full record store could not take
  bool line_ends_repaired = false;  // a server log whose LF line ends were rewritten as CR LF
  std::string repair_error;         // why a needed line-end repair could not be written
};

class ReadListener {
 public:
  virtual ~ReadListener() = default;
  // A frame passed the beacon test: the beacon lies in state.frame_buffer, frame_end is the last
  // index that holds one of its bytes. Returns false when the beacon could not be stored.
  virtual bool OnBeacon(const IngestState& state, int frame_end) = 0;
  // Called now and then while a file is read.
  virtual void OnProgress(int64_t /*bytes_done*/, int64_t /*bytes_total*/) {}
};

}  // namespace vorsta
