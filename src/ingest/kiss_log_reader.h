// Reads one KISS log (the byte stream of a TNC or soundmodem) into the frame buffer frame by frame:
// info frames set the pending satellite position, time-stamp frames the frame time, and every
// frame to QT4VRS that passes the beacon test goes to the listener. A file that cannot be opened
// gives a summary with opened = false and an error text.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "ingest/ingest_state.h"
#include "ingest/kiss_deframer.h"
#include "ingest/read_listener.h"

namespace vorsta {

FileReadSummary ReadKissLog(const std::string& path, IngestState& state, ReadListener& listener);

// The same reading over a stream fed in blocks of any size (a file, a socket, a test's bytes).
// Summary() counts what has been fed so far; its path, opened and bytes are the caller's to set.
class KissStreamReader {
 public:
  KissStreamReader(IngestState& state, ReadListener& listener);
  KissStreamReader(const KissStreamReader&) = delete;
  KissStreamReader& operator=(const KissStreamReader&) = delete;

  void Feed(std::span<const uint8_t> bytes);
  // End of the stream: a frame without its closing FEND is still read, but never as a beacon.
  void Finish();

  // Live reception: the frame time ("YYYY-MM-DD hh:nn:ss UTC") of a beacon that no time stamp has
  // preceded since the last beacon. Without one (a file), a beacon keeps the last time stamp's time.
  using FrameTimeSource = std::function<std::string()>;
  void SetFrameTimeSource(FrameTimeSource source) { frame_time_source_ = std::move(source); }
  // A time stamp of the stream waits for the next beacon, which takes its time instead of the source's.
  bool TimeStampPending() const { return time_stamp_pending_; }

  // Where frames open and end in the blocks fed (see KissDeframer), for a live session's log.
  void SetFrameBoundaryHandler(KissDeframer::BoundaryHandler handler) {
    deframer_.SetBoundaryHandler(std::move(handler));
  }

  FileReadSummary Summary() const;

 private:
  void OnFrame(const KissFrame& frame);

  IngestState& state_;
  ReadListener& listener_;
  KissDeframer deframer_;
  FileReadSummary summary_;
  FrameTimeSource frame_time_source_;
  bool time_stamp_pending_ = false;  // a time stamp waits for the beacon it belongs to
};

// Whether a reception time (milliseconds since 1970 UTC) written as a gr-satellites time stamp is
// read back as one: 1990 up to 2100. Outside that range the frame would be taken as an info frame.
bool IsKissTimeStampTime(int64_t unix_milliseconds);

// A KISS log held in memory, read as a whole file.
FileReadSummary ReadKissBytes(std::span<const uint8_t> bytes, IngestState& state, ReadListener& listener);

}  // namespace vorsta
