#include "ingest/kiss_log_reader.h"

#include <string_view>

#include "ingest/block_file.h"
#include "ingest/civil_time.h"
#include "ingest/kiss_encoding.h"
#include "ingest/number_rule.h"

namespace vorsta {

namespace {

// gr-satellites writes the reception time before each frame as a command-9 frame of 8 bytes:
// milliseconds since 1970 UTC, big-endian. Only times of this range are taken as time stamps;
// an info frame's text, whose first byte is printable, lies far beyond it.
constexpr size_t kTimeStampBytes = 8;
constexpr uint64_t kTimeStampFirstMs = 631152000000;  // 1990-01-01 00:00:00 UTC
constexpr uint64_t kTimeStampEndMs = 4102444800000;   // 2100-01-01 00:00:00 UTC

std::optional<uint64_t> TimeStampMs(std::span<const uint8_t> data) {
  if (data.size() != kTimeStampBytes) return std::nullopt;
  uint64_t ms = 0;
  for (const uint8_t b : data) ms = (ms << 8) | b;
  if (ms < kTimeStampFirstMs || ms >= kTimeStampEndMs) return std::nullopt;
  return ms;
}

}  // namespace

KissStreamReader::KissStreamReader(FrameSink& sink, std::string source, SourceKind kind)
    : sink_(sink),
      source_(std::move(source)),
      kind_(kind),
      deframer_([this](const KissFrame& frame) { OnFrame(frame); }) {}

void KissStreamReader::Feed(std::span<const uint8_t> bytes) { deframer_.Feed(bytes); }

void KissStreamReader::Finish() { deframer_.Finish(); }

KissDeframer::CutResult KissStreamReader::Cut() {
  const KissDeframer::CutResult result = deframer_.Cut();
  if (result.frame_dropped) ++summary_.frames_cut;
  return result;
}

FileReadSummary KissStreamReader::Summary() const {
  FileReadSummary summary = summary_;
  summary.frames_too_long = deframer_.Counts().frames_too_long;
  summary.frames += summary.frames_too_long;
  summary.bytes_skipped = deframer_.Counts().bytes_skipped;
  return summary;
}

// Fields 1..3 of "station;azimuth;elevation;illumination"; a field the text lacks keeps its value.
void KissStreamReader::ApplyInfoText(std::string_view text) {
  double* const targets[] = {&position_.az, &position_.el, &position_.illum};
  size_t start = text.find(';');
  for (double* target : targets) {
    if (start == std::string_view::npos) return;
    text.remove_prefix(start + 1);
    start = text.find(';');
    *target = NumberRule(text.substr(0, start));
    position_.source = PositionSource::kReceived;
  }
}

void KissStreamReader::OnFrame(const KissFrame& frame) {
  ++summary_.frames;
  // FESC FEND right after the opening FEND ends a frame that holds not even a command byte.
  if (frame.bytes.empty()) return;
  const std::span<const uint8_t> data = frame.bytes.subspan(1);
  if (frame.bytes[0] == kKissInfoCommand) {
    if (const auto ms = TimeStampMs(data)) {
      unix_time_ = static_cast<int64_t>(*ms / 1000);
      time_text_ = UtcFrameTimeText(*unix_time_);
      time_stamp_pending_ = true;
      ++summary_.time_stamps;
      return;
    }
    ++summary_.info_frames;
    ApplyInfoText({reinterpret_cast<const char*>(data.data()), data.size()});
    return;
  }
  // A frame cut off by the end of the stream may lack any of its bytes: never handed on.
  if (frame.cut) return;
  ReceivedFrame received{data, time_text_, unix_time_, position_, source_, kind_};
  if (frame_clock_ && !time_stamp_pending_) {
    if (!sink_.Takes(received)) return;
    // The clock's reading stays the time of the frames after it, as a time stamp's would.
    unix_time_ = frame_clock_();
    time_text_ = UtcFrameTimeText(*unix_time_);
    received.time_text = time_text_;
    received.unix_time = unix_time_;
  }
  const FrameVerdict verdict = sink_.OnFrame(received);
  if (verdict == FrameVerdict::kNotBeacon) return;
  time_stamp_pending_ = false;
  ++summary_.beacons;
  if (verdict == FrameVerdict::kDropped) ++summary_.records_dropped;
}

bool IsKissTimeStampTime(int64_t unix_milliseconds) {
  return unix_milliseconds >= static_cast<int64_t>(kTimeStampFirstMs) &&
         unix_milliseconds < static_cast<int64_t>(kTimeStampEndMs);
}

FileReadSummary ReadKissLog(const std::string& path, FrameSink& sink, ReadObserver* observer) {
  BlockFile file(path, FileKinds::kAny, observer);
  if (!file.IsOpen()) {
    FileReadSummary summary;
    summary.path = path;
    summary.error = file.Error();
    return summary;
  }
  return ReadKissLogFrom(file, {}, sink, observer);
}

FileReadSummary ReadKissLogFrom(BlockFile& file, std::span<const uint8_t> head, FrameSink& sink,
                                ReadObserver* observer) {
  KissStreamReader reader(sink, file.Path());
  const bool stopped = FeedBlocks(
      file, head, [&reader](std::span<const uint8_t> block) { reader.Feed(block); }, observer);
  // After a read error the frame in progress is incomplete, not cut by the end of the file.
  if (file.Error().empty() && !stopped) reader.Finish();
  FileReadSummary summary = reader.Summary();
  summary.path = file.Path();
  summary.opened = true;
  summary.kind = LogKind::kKiss;
  summary.error = file.Error();
  summary.bytes = file.BytesRead();
  summary.stopped = stopped;
  return summary;
}

FileReadSummary ReadKissBytes(std::span<const uint8_t> bytes, FrameSink& sink) {
  KissStreamReader reader(sink, {});
  reader.Feed(bytes);
  reader.Finish();
  FileReadSummary summary = reader.Summary();
  summary.opened = true;
  summary.bytes = static_cast<int64_t>(bytes.size());
  return summary;
}

}  // namespace vorsta
