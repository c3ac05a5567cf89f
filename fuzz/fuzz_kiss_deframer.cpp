// KISS streams from any TNC: arbitrary bytes read whole and again in blocks of sizes drawn from
// the input. Every chunking must give the same beacons, counts and pending values, and every
// frame handed over must lie within the frame buffer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "ingest/kiss_deframer.h"
#include "ingest/kiss_log_reader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

struct SeenBeacon {
  int frame_end;
  uint32_t checksum;
  bool operator==(const SeenBeacon&) const = default;
};

class BeaconListener : public vorsta::ReadListener {
 public:
  bool OnBeacon(const vorsta::IngestState& state, int frame_end) override {
    const vorsta::FrameBuffer& buffer = state.frame_buffer;
    Check(frame_end >= vorsta::FrameBuffer::kBeaconMarkIndex && frame_end < vorsta::FrameBuffer::kSize);
    Check(buffer.At(1) != 9 && buffer.At(vorsta::FrameBuffer::kBeaconMarkIndex) == 3);
    uint32_t checksum = 0;
    for (int i = 1; i <= frame_end; ++i) checksum = checksum * 31 + buffer.At(i);
    beacons.push_back({frame_end, checksum});
    return true;
  }
  std::vector<SeenBeacon> beacons;
};

struct Outcome {
  std::vector<SeenBeacon> beacons;
  vorsta::FileReadSummary summary;
  vorsta::IngestState state;
};

Outcome Read(std::span<const uint8_t> bytes, size_t chunk_seed) {
  Outcome outcome;
  BeaconListener listener;
  vorsta::KissStreamReader reader(outcome.state, listener);
  size_t at = 0;
  size_t step = 0;
  while (at < bytes.size()) {
    const size_t size = chunk_seed == 0 ? bytes.size() : 1 + (chunk_seed * (++step) * 7919) % 97;
    const size_t n = size < bytes.size() - at ? size : bytes.size() - at;
    reader.Feed(bytes.subspan(at, n));
    at += n;
  }
  reader.Finish();
  outcome.beacons = listener.beacons;
  outcome.summary = reader.Summary();
  return outcome;
}

bool SameNumber(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> stream(data + 1, size - 1);

  const Outcome whole = Read(stream, 0);
  const Outcome pieces = Read(stream, data[0]);
  Check(whole.beacons == pieces.beacons);
  Check(whole.summary.frames == pieces.summary.frames);
  Check(whole.summary.info_frames == pieces.summary.info_frames);
  Check(whole.summary.time_stamps == pieces.summary.time_stamps);
  Check(whole.summary.frames_too_long == pieces.summary.frames_too_long);
  Check(whole.summary.bytes_skipped == pieces.summary.bytes_skipped);
  Check(whole.state.frame_time_text == pieces.state.frame_time_text);
  Check(SameNumber(whole.state.pending_sat_az, pieces.state.pending_sat_az));
  Check(SameNumber(whole.state.pending_sat_el, pieces.state.pending_sat_el));
  Check(SameNumber(whole.state.pending_sat_illum, pieces.state.pending_sat_illum));
  Check(whole.state.frame_buffer.Bytes() == pieces.state.frame_buffer.Bytes());
  Check(whole.summary.beacons == static_cast<int>(whole.beacons.size()));
  Check(whole.summary.bytes_skipped <= static_cast<int64_t>(stream.size()));

  // The deframer alone: closed frames end in the FEND at their last position.
  vorsta::FrameBuffer buffer;
  vorsta::KissDeframer deframer(buffer, [&buffer](const vorsta::KissFrame& frame) {
    Check(frame.length >= 1 && frame.length <= vorsta::FrameBuffer::kSize);
    if (!frame.cut) Check(buffer.At(frame.length) == vorsta::kFend);
  });
  deframer.Feed(stream);
  deframer.Finish();
  return 0;
}
