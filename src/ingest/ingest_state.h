// What the log readers share between frames, files and loads: the frame buffer, the time text of the
// frame being read, and the satellite position of the last KISS info frame (0 until one is read).
#pragma once

#include <string>

#include "ingest/frame_buffer.h"

namespace vorsta {

struct IngestState {
  FrameBuffer frame_buffer;
  std::string frame_time_text;
  double pending_sat_az = 0;
  double pending_sat_el = 0;
  double pending_sat_illum = 0;
};

}  // namespace vorsta
