// Decodes the bytes of a live KISS session into the session's record store: info frames and time
// stamps act as in a log file; a beacon takes its frame time from the clock at reception, unless a
// time stamp of the stream precedes it. The bytes of all connections form one stream, as they do in
// the recorded log, so that log read later gives the same frames. Records are appended to the store.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "decode/session.h"
#include "ingest/kiss_log_reader.h"
#include "live/kiss_log_recorder.h"
#include "live/live_observer.h"

namespace vorsta {

// Seconds since 1970-01-01 00:00:00 UTC.
using UnixClock = std::function<int64_t()>;
int64_t SystemUnixSeconds();

class LiveDecoder {
 public:
  // recorder and observer may be null; both must outlive the decoder.
  LiveDecoder(Session& session, KissLogRecorder* recorder, LiveObserver* observer,
              UnixClock clock = SystemUnixSeconds);
  LiveDecoder(const LiveDecoder&) = delete;
  LiveDecoder& operator=(const LiveDecoder&) = delete;

  // Bytes as they came from the TNC: appended to the log first, then decoded.
  void Receive(std::span<const uint8_t> bytes);
  // End of the session: a frame cut off by it is still read, never as a beacon. Once only.
  void Finish();

  int64_t BytesReceived() const { return bytes_received_; }
  // Frames, beacons, info frames, time stamps and faults of the stream so far.
  FileReadSummary Summary() const { return reader_.Summary(); }

 private:
  class Listener : public ReadListener {
   public:
    Listener(Session& session, LiveObserver* observer) : session_(session), observer_(observer) {}
    bool OnBeacon(const IngestState& state, int frame_end) override;

   private:
    Session& session_;
    LiveObserver* observer_;
  };

  KissLogRecorder* recorder_;
  LiveObserver* observer_;
  Listener listener_;
  KissStreamReader reader_;
  int64_t bytes_received_ = 0;
  bool finished_ = false;
};

}  // namespace vorsta
