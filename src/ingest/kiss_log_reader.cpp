#include "ingest/kiss_log_reader.h"

#include <string_view>

#include "ingest/block_file.h"
#include "ingest/civil_time.h"
#include "ingest/field_readers.h"
#include "ingest/number_rule.h"

namespace vorsta {

namespace {

constexpr uint8_t kInfoCommand = 9;

// gr-satellites writes the reception time before each frame as a command-9 frame of 8 bytes:
// milliseconds since 1970 UTC, big-endian. Only times of this range are taken as time stamps;
// an info frame's text, whose first byte is printable, lies far beyond it.
constexpr int kTimeStampBytes = 8;
constexpr uint64_t kTimeStampFirstMs = 631152000000;  // 1990-01-01 00:00:00 UTC
constexpr uint64_t kTimeStampEndMs = 4102444800000;   // 2100-01-01 00:00:00 UTC

// DestinationCall(buffer) == "QT4VRS" without building the text: six characters and no blank
// leave nothing to trim, and SSID 0 adds no suffix.
bool IsAddressedToVorsta(const FrameBuffer& buffer) {
  static constexpr std::string_view kCall = "QT4VRS";
  for (size_t i = 0; i < kCall.size(); ++i) {
    const uint8_t character = ShiftRightBits(buffer.At(static_cast<int>(i) + 2), 1);
    if (character != static_cast<uint8_t>(kCall[i])) return false;
  }
  return Ssid(buffer.At(8)) == 0;
}

// The text of positions first..last of the frame buffer, one character per byte.
std::string_view BufferText(const FrameBuffer& buffer, int first, int last) {
  if (last < first) return {};
  const auto* data = reinterpret_cast<const char*>(buffer.Bytes().data());
  return {data + (first - 1), static_cast<size_t>(last - first + 1)};
}

// Fields 1..3 of "station;azimuth;elevation;illumination"; a field the text lacks keeps its value.
void ApplyInfoText(std::string_view text, IngestState& state) {
  double* const targets[] = {&state.pending_sat_az, &state.pending_sat_el, &state.pending_sat_illum};
  size_t start = text.find(';');
  for (double* target : targets) {
    if (start == std::string_view::npos) return;
    text.remove_prefix(start + 1);
    start = text.find(';');
    *target = NumberRule(text.substr(0, start));
  }
}

}  // namespace

KissStreamReader::KissStreamReader(IngestState& state, ReadListener& listener)
    : state_(state),
      listener_(listener),
      deframer_(state.frame_buffer, [this](const KissFrame& frame) { OnFrame(frame); }) {}

void KissStreamReader::Feed(std::span<const uint8_t> bytes) { deframer_.Feed(bytes); }

void KissStreamReader::Finish() { deframer_.Finish(); }

FileReadSummary KissStreamReader::Summary() const {
  FileReadSummary summary = summary_;
  summary.frames_too_long = deframer_.Counts().frames_too_long;
  summary.frames += summary.frames_too_long;
  summary.bytes_skipped = deframer_.Counts().bytes_skipped;
  return summary;
}

void KissStreamReader::OnFrame(const KissFrame& frame) {
  ++summary_.frames;
  const FrameBuffer& buffer = state_.frame_buffer;
  if (buffer.At(1) == kInfoCommand) {
    const int last_data = frame.length - 1;
    if (last_data - 1 == kTimeStampBytes) {
      uint64_t ms = 0;
      for (int i = 2; i <= last_data; ++i) ms = (ms << 8) | buffer.At(i);
      if (ms >= kTimeStampFirstMs && ms < kTimeStampEndMs) {
        state_.frame_time_text = UtcFrameTimeText(static_cast<int64_t>(ms / 1000));
        time_stamp_pending_ = true;
        ++summary_.time_stamps;
        return;
      }
    }
    ++summary_.info_frames;
    ApplyInfoText(BufferText(buffer, 2, last_data), state_);
    return;
  }
  // A beacon needs its closing FEND and byte 24 of its own, not one an earlier frame left behind.
  if (frame.cut || frame.length <= FrameBuffer::kBeaconMarkIndex) return;
  if (buffer.At(FrameBuffer::kBeaconMarkIndex) != 3 || !IsAddressedToVorsta(buffer)) return;
  ++summary_.beacons;
  if (frame_time_source_ && !time_stamp_pending_) state_.frame_time_text = frame_time_source_();
  time_stamp_pending_ = false;
  if (!listener_.OnBeacon(state_, frame.length - 1)) ++summary_.records_dropped;
}

bool IsKissTimeStampTime(int64_t unix_milliseconds) {
  return unix_milliseconds >= static_cast<int64_t>(kTimeStampFirstMs) &&
         unix_milliseconds < static_cast<int64_t>(kTimeStampEndMs);
}

FileReadSummary ReadKissLog(const std::string& path, IngestState& state, ReadListener& listener) {
  BlockFile file(path);
  if (!file.IsOpen()) {
    FileReadSummary summary;
    summary.path = path;
    summary.error = file.Error();
    return summary;
  }
  KissStreamReader reader(state, listener);
  for (auto block = file.NextBlock(); !block.empty(); block = file.NextBlock()) {
    reader.Feed(block);
    listener.OnProgress(file.BytesRead(), file.Size());
  }
  // After a read error the frame in progress is incomplete, not cut by the end of the file.
  if (file.Error().empty()) reader.Finish();
  FileReadSummary summary = reader.Summary();
  summary.path = path;
  summary.opened = true;
  summary.error = file.Error();
  summary.bytes = file.BytesRead();
  return summary;
}

FileReadSummary ReadKissBytes(std::span<const uint8_t> bytes, IngestState& state, ReadListener& listener) {
  KissStreamReader reader(state, listener);
  reader.Feed(bytes);
  reader.Finish();
  FileReadSummary summary = reader.Summary();
  summary.opened = true;
  summary.bytes = static_cast<int64_t>(bytes.size());
  return summary;
}

}  // namespace vorsta
