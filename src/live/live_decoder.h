// Decodes the bytes of a live KISS session into the session's record store: info frames and time
// stamps act as in a log file; a beacon takes its frame time from the clock at reception, unless a
// time stamp of the stream precedes it. The bytes of all connections form one stream, as they do in
// the recorded log, and the log gets a time stamp before each beacon timed by the clock, so that log
// read later gives the same records, times included. Records are appended to the store.
// While the session is recorded, its beacons name the log as their source, as a KISS log: the archive
// then holds one reception of each, whether it kept them live or from the log imported later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "decode/beacon_sink.h"
#include "decode/record_store.h"
#include "ingest/kiss_log_reader.h"
#include "live/kiss_log_recorder.h"
#include "live/live_observer.h"

namespace vorsta {

// Seconds since 1970-01-01 00:00:00 UTC.
using UnixClock = std::function<int64_t()>;
int64_t SystemUnixSeconds();

class LiveDecoder {
 public:
  // recorder and observer may be null; both must outlive the decoder. source names the TNC: the
  // source of the beacons when no log is recorded, or once recording has stopped.
  LiveDecoder(RecordStore& store, KissLogRecorder* recorder, LiveObserver* observer,
              UnixClock clock = SystemUnixSeconds, std::string source = {});
  LiveDecoder(const LiveDecoder&) = delete;
  LiveDecoder& operator=(const LiveDecoder&) = delete;

  // Bytes as they came from the TNC: decoded, and recorded frame by frame as each one ends.
  void Receive(std::span<const uint8_t> bytes);
  // A connection ended and the session goes on: a frame cut off by it is dropped and counted, never
  // joined to the next connection's bytes, live and in the log alike (see KissLogRecorder::CutStream).
  void ConnectionDropped();
  // End of the session: a frame cut off by it is still read, never as a beacon, and the log ends on a
  // frame boundary (see KissLogRecorder::CutStream). Once only.
  void Finish();

  // Hears of every beacon decoded (see BeaconSink::SetTap): the archive of a live session.
  void SetBeaconTap(BeaconSink::BeaconTap tap) { sink_.SetTap(std::move(tap)); }

  int64_t BytesReceived() const { return bytes_received_; }
  // Frames, beacons, info frames, time stamps and faults of the stream so far.
  FileReadSummary Summary() const { return reader_.Summary(); }

 private:
  int64_t FrameClock();
  void OnFrameBoundary(KissBoundary boundary, size_t offset);
  // Hands the bytes of the block being fed up to `end` to the recorder.
  void RecordUpTo(size_t end);
  bool Recording() const { return recorder_ != nullptr && recorder_->IsOpen(); }
  // Tells the observer when the recorder failed (it has then closed the log).
  void RecordingDone(bool ok);

  KissLogRecorder* recorder_;
  LiveObserver* observer_;
  std::string endpoint_;
  UnixClock clock_;
  BeaconSink sink_;
  KissStreamReader reader_;
  int64_t bytes_received_ = 0;
  bool finished_ = false;
  std::span<const uint8_t> block_;      // the block being decoded
  size_t block_recorded_ = 0;           // bytes of it handed to the recorder
  std::optional<int64_t> frame_clock_;  // the clock time the frame just ended took
};

}  // namespace vorsta
