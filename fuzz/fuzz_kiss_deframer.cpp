// KISS streams from any TNC: arbitrary bytes read whole and again in blocks of sizes drawn from
// the input. Every chunking must give the same frames with the same times and positions, the
// same counts, and every frame handed over must fit the frame layout.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "ingest/frame_buffer.h"
#include "ingest/kiss_deframer.h"
#include "ingest/kiss_log_reader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// NaN never equals itself, so two NaN positions count as the same here; otherwise plain ==, under
// which 0.0 and -0.0 also match.
bool SameNumber(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

struct SeenFrame {
  std::vector<uint8_t> bytes;
  std::string time_text;
  vorsta::SatellitePosition position;
  bool operator==(const SeenFrame& other) const {
    return bytes == other.bytes && time_text == other.time_text &&
           SameNumber(position.az, other.position.az) && SameNumber(position.el, other.position.el) &&
           SameNumber(position.illum, other.position.illum);
  }
};

class FrameLog : public vorsta::FrameSink {
 public:
  // Verdicts go by arrival order: the 3rd, 6th, 9th… frame gets kNotBeacon, the rest kKept. Whole
  // and chunked reads get the same verdicts only when they deliver frames in the same order.
  vorsta::FrameVerdict OnFrame(const vorsta::ReceivedFrame& frame) override {
    Check(frame.bytes.size() < vorsta::FrameBuffer::kSize);
    Check(frame.time_text.empty() == !frame.unix_time.has_value());
    frames.push_back(
        {{frame.bytes.begin(), frame.bytes.end()}, std::string(frame.time_text), frame.position});
    return frames.size() % 3 == 0 ? vorsta::FrameVerdict::kNotBeacon : vorsta::FrameVerdict::kKept;
  }
  // Accepting every frame means none is filtered out before OnFrame, so both reads record all
  // frames.
  bool Takes(const vorsta::ReceivedFrame&) const override { return true; }
  std::vector<SeenFrame> frames;
};

struct Outcome {
  std::vector<SeenFrame> frames;
  vorsta::FileReadSummary summary;
};

// A chunk_seed of 0 feeds the stream in one call. Otherwise chunk sizes are 1 + (seed·step·7919) %
// 97, from 1 to 97; seed 1 gives 63, then 28 bytes.
Outcome Read(std::span<const uint8_t> bytes, size_t chunk_seed) {
  Outcome outcome;
  FrameLog sink;
  vorsta::KissStreamReader reader(sink, "fuzz");
  size_t at = 0;
  size_t step = 0;
  while (at < bytes.size()) {
    const size_t size = chunk_seed == 0 ? bytes.size() : 1 + (chunk_seed * (++step) * 7919) % 97;
    // Clipping to the bytes left keeps the last chunk inside the span.
    const size_t n = size < bytes.size() - at ? size : bytes.size() - at;
    reader.Feed(bytes.subspan(at, n));
    at += n;
  }
  // The summary is read only after Finish, so both reads count whatever the stream's end leaves
  // open.
  reader.Finish();
  outcome.frames = sink.frames;
  outcome.summary = reader.Summary();
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte only seeds the chunking and is not part of the stream.
  const std::span<const uint8_t> stream(data + 1, size - 1);

  const Outcome whole = Read(stream, 0);
  // When data[0] is 0, this read is also whole, so the comparisons below must hold trivially.
  const Outcome pieces = Read(stream, data[0]);
  Check(whole.frames == pieces.frames);
  Check(whole.summary.frames == pieces.summary.frames);
  Check(whole.summary.beacons == pieces.summary.beacons);
  Check(whole.summary.info_frames == pieces.summary.info_frames);
  Check(whole.summary.time_stamps == pieces.summary.time_stamps);
  Check(whole.summary.frames_too_long == pieces.summary.frames_too_long);
  Check(whole.summary.bytes_skipped == pieces.summary.bytes_skipped);
  Check(whole.summary.bytes_skipped <= static_cast<int64_t>(stream.size()));

  // The deframer alone: every frame fits the 512 positions, the closing FEND counted.
  vorsta::KissDeframer deframer([](const vorsta::KissFrame& frame) {
    Check(frame.bytes.size() < vorsta::KissDeframer::kMaxPositions);
  });
  deframer.Feed(stream);
  deframer.Finish();
  return 0;
}
