#include "live/live_decoder.h"

#include <chrono>
#include <utility>

#include "decode/beacon_decoder.h"
#include "ingest/civil_time.h"

namespace vorsta {

int64_t SystemUnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool LiveDecoder::Listener::OnBeacon(const IngestState& /*state*/, int frame_end) {
  const bool stored = DecodeBeacon(session_, frame_end);
  if (observer_ != nullptr) {
    if (stored) {
      observer_->OnBeaconDecoded(session_.store.RecordCount());
    } else {
      observer_->OnBeaconDropped(session_.store.DroppedCount());
    }
  }
  return stored;
}

LiveDecoder::LiveDecoder(Session& session, KissLogRecorder* recorder, LiveObserver* observer, UnixClock clock)
    : recorder_(recorder),
      observer_(observer),
      listener_(session, observer),
      reader_(session.ingest, listener_) {
  reader_.SetFrameTimeSource([clock = std::move(clock)] { return UtcFrameTimeText(clock()); });
}

void LiveDecoder::Receive(std::span<const uint8_t> bytes) {
  if (bytes.empty() || finished_) return;
  if (recorder_ != nullptr && recorder_->IsOpen() && !recorder_->Append(bytes) && observer_ != nullptr) {
    observer_->OnRecordingFailed(recorder_->Error());
  }
  bytes_received_ += static_cast<int64_t>(bytes.size());
  if (observer_ != nullptr) observer_->OnBytesReceived(bytes_received_);
  reader_.Feed(bytes);
}

void LiveDecoder::Finish() {
  if (finished_) return;
  finished_ = true;
  reader_.Finish();
}

}  // namespace vorsta
