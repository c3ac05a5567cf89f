// Reads KISS logs (the byte stream of a TNC or soundmodem) frame by frame: info frames set the
// pending satellite position, gr-satellites time-stamp frames the reception time, and every other
// whole frame goes to the sink with them. Each stream starts with no time and position 0.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "ingest/block_file.h"
#include "ingest/kiss_deframer.h"
#include "ingest/read_summary.h"
#include "ingest/received_frame.h"

namespace vorsta {

// A file that cannot be opened gives a summary with opened = false and an error text. The path
// "-" reads standard input.
FileReadSummary ReadKissLog(const std::string& path, FrameSink& sink, ReadObserver* observer = nullptr);
// The same for a file already open, whose first bytes `head` have been taken from it already.
FileReadSummary ReadKissLogFrom(BlockFile& file, std::span<const uint8_t> head, FrameSink& sink,
                                ReadObserver* observer);

// The same reading over a stream fed in blocks of any size (a file, a socket, a test's bytes).
// Summary() counts what has been fed so far; its path, opened and bytes are the caller's to set.
class KissStreamReader {
 public:
  KissStreamReader(FrameSink& sink, std::string source, SourceKind kind = SourceKind::kKissLog);
  KissStreamReader(const KissStreamReader&) = delete;
  KissStreamReader& operator=(const KissStreamReader&) = delete;

  void Feed(std::span<const uint8_t> bytes);
  // End of the stream: a frame without its closing FEND is counted, but never handed on.
  void Finish();
  // A dropped connection: the frame in progress is dropped and counted, and the next bytes start
  // outside any frame (see KissDeframer::Cut).
  KissDeframer::CutResult Cut();

  // Live reception: the clock (seconds since 1970 UTC) read for a frame that no time stamp has
  // preceded since the last frame handed on. Without one (a file), a frame keeps the last time
  // stamp's time.
  using FrameClock = std::function<int64_t()>;
  void SetFrameClock(FrameClock clock) { frame_clock_ = std::move(clock); }

  // Where frames open and end in the blocks fed (see KissDeframer), for a live session's log.
  void SetFrameBoundaryHandler(KissDeframer::BoundaryHandler handler) {
    deframer_.SetBoundaryHandler(std::move(handler));
  }

  // Inside a frame or a stretch of skipped bytes (see KissDeframer::MidStream).
  bool MidStream() const { return deframer_.MidStream(); }

  // The source named in the frames handed on from now on.
  void SetSource(std::string source, SourceKind kind) {
    source_ = std::move(source);
    kind_ = kind;
  }

  FileReadSummary Summary() const;

 private:
  void OnFrame(const KissFrame& frame);
  void ApplyInfoText(std::string_view text);

  FrameSink& sink_;
  std::string source_;
  SourceKind kind_;
  KissDeframer deframer_;
  FileReadSummary summary_;
  FrameClock frame_clock_;
  std::string time_text_;
  std::optional<int64_t> unix_time_;
  SatellitePosition position_;
  bool time_stamp_pending_ = false;  // a time stamp waits for the frame it belongs to
};

// Whether a reception time (milliseconds since 1970 UTC) written as a gr-satellites time stamp is
// read back as one: 1990 up to 2100. Outside that range the frame would be taken as an info frame.
bool IsKissTimeStampTime(int64_t unix_milliseconds);

// A KISS log held in memory, read as a whole file.
FileReadSummary ReadKissBytes(std::span<const uint8_t> bytes, FrameSink& sink);

}  // namespace vorsta
