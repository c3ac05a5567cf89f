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
      endpoint_(std::move(source)),
      clock_(std::move(clock)),
      sink_(store, observer),
      reader_(sink_, Recording() ? recorder_->Path() : endpoint_,
              Recording() ? SourceKind::kKissLog : SourceKind::kKissTcp) {
  reader_.SetFrameClock([this] { return FrameClock(); });
  if (recorder_ != nullptr) {
    reader_.SetFrameBoundaryHandler(
        [this](KissBoundary boundary, size_t offset) { OnFrameBoundary(boundary, offset); });
  }
}

int64_t LiveDecoder::FrameClock() {
  frame_clock_ = clock_();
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
    if (frame_clock_) stamp = TimeStampMs(*frame_clock_);
    if (Recording()) RecordingDone(recorder_->WriteFrame(stamp));
  }
  frame_clock_.reset();
}

void LiveDecoder::RecordUpTo(size_t end) {
  if (end > block_recorded_ && Recording()) {
    RecordingDone(recorder_->Append(block_.subspan(block_recorded_, end - block_recorded_)));
  }
  block_recorded_ = end;
}

void LiveDecoder::ConnectionDropped() {
  if (finished_) return;
  const KissDeframer::CutResult cut = reader_.Cut();
  if (Recording()) RecordingDone(recorder_->CutStream(cut.mid_stream));
}

void LiveDecoder::Finish() {
  if (finished_) return;
  finished_ = true;
  const bool mid_stream = reader_.MidStream();
  reader_.Finish();
  // A frame cut off by the end of the session is never a beacon: the log closes it so that it reads
  // back as skipped bytes, and whatever a later session appends starts on a frame boundary.
  if (Recording()) RecordingDone(recorder_->CutStream(mid_stream));
}

void LiveDecoder::RecordingDone(bool ok) {
  if (ok) return;
  // The beacons from here on are not in the log: they are the TNC's.
  reader_.SetSource(endpoint_, SourceKind::kKissTcp);
  if (observer_ != nullptr) observer_->OnRecordingFailed(recorder_->Error());
}

}  // namespace vorsta
