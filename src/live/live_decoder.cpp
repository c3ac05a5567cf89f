#include "live/live_decoder.h"

#include <chrono>
#include <limits>
#include <utility>

#include "ingest/civil_time.h"

namespace vorsta {

namespace {

// The time stamp that gives back a clock reading; none for a reading that the log reader would not
// take as a time stamp (a clock far off), as it would read the frame as an info frame instead.
std::optional<int64_t> TimeStampMs(int64_t unix_seconds) {
  constexpr int64_t kMaxSeconds = std::numeric_limits<int64_t>::max() / 1000;
  if (unix_seconds < 0 || unix_seconds > kMaxSeconds) return std::nullopt;
  const int64_t ms = unix_seconds * 1000;
  if (!IsKissTimeStampTime(ms)) return std::nullopt;
  return ms;
}

}  // namespace

int64_t SystemUnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

LiveDecoder::LiveDecoder(RecordStore& store, KissLogRecorder* recorder, LiveObserver* observer,
                         UnixClock clock, std::string source)
    : recorder_(recorder),
      observer_(observer),
      clock_(std::move(clock)),
      sink_(store, observer),
      reader_(sink_, std::move(source), SourceKind::kKissTcp) {
  reader_.SetFrameClock([this] { return FrameClock(); });
  if (recorder_ != nullptr) {
    reader_.SetFrameBoundaryHandler(
        [this](KissBoundary boundary, size_t offset) { OnFrameBoundary(boundary, offset); });
  }
}

int64_t LiveDecoder::FrameClock() {
  frame_clock_ = dropped_frame_time_ ? *dropped_frame_time_ : clock_();
  return *frame_clock_;
}

void LiveDecoder::Receive(std::span<const uint8_t> bytes) {
  if (bytes.empty() || finished_) return;
  bytes_received_ += static_cast<int64_t>(bytes.size());
  if (observer_ != nullptr) observer_->OnProgress(bytes_received_, 0);
  block_ = bytes;
  block_recorded_ = 0;
  reader_.Feed(bytes);
  RecordUpTo(bytes.size());
  block_ = {};
}

void LiveDecoder::OnFrameBoundary(KissBoundary boundary, size_t offset) {
  if (boundary == KissBoundary::kFrameOpened) {
    // The time stamp of this frame must go before its opening FEND.
    RecordUpTo(offset);
    if (Recording()) RecordingDone(recorder_->OpenFrame());
  } else {
    RecordUpTo(offset + 1);
    std::optional<int64_t> stamp;
    // A frame recorded early got its time stamp when the connection dropped.
    if (frame_clock_ && !dropped_frame_time_) stamp = TimeStampMs(*frame_clock_);
    if (Recording()) RecordingDone(recorder_->WriteFrame(stamp));
  }
  frame_clock_.reset();
  dropped_frame_time_.reset();
}

void LiveDecoder::RecordUpTo(size_t end) {
  if (end > block_recorded_ && Recording()) {
    RecordingDone(recorder_->Append(block_.subspan(block_recorded_, end - block_recorded_)));
  }
  block_recorded_ = end;
}

void LiveDecoder::ConnectionDropped() {
  if (finished_ || !Recording() || !recorder_->HoldsFrame()) return;
  std::optional<int64_t> stamp;
  // A time stamp of the stream already waits for this frame, in the log as here.
  if (!reader_.TimeStampPending()) {
    dropped_frame_time_ = clock_();
    stamp = TimeStampMs(*dropped_frame_time_);
  }
  RecordingDone(recorder_->WriteFrame(stamp));
}

void LiveDecoder::Finish() {
  if (finished_) return;
  finished_ = true;
  reader_.Finish();
  // A frame cut off by the end of the session is never a beacon: recorded without a time stamp.
  if (Recording()) RecordingDone(recorder_->WriteFrame(std::nullopt));
}

void LiveDecoder::RecordingDone(bool ok) {
  if (!ok && observer_ != nullptr) observer_->OnRecordingFailed(recorder_->Error());
}

}  // namespace vorsta
