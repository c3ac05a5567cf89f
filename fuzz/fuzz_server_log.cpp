// Server logs from any telemetry server: arbitrary text read whole and again split in two at a
// point drawn from the input. Both must give the same frames and counts; every beacon kept must
// carry the VORSTA header, and every time text a valid UTC date and time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "decode/beacon_format.h"
#include "ingest/civil_time.h"
#include "ingest/frame_buffer.h"
#include "ingest/server_log_reader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

class FrameLog : public vorsta::FrameSink {
 public:
  vorsta::FrameVerdict OnFrame(const vorsta::ReceivedFrame& frame) override {
    Check(frame.bytes.size() < vorsta::FrameBuffer::kSize);
    if (!frame.time_text.empty()) {
      Check(frame.time_text.size() == 19 + 4 && frame.time_text.ends_with(" UTC"));
      Check(vorsta::ParseUtcDateTime(frame.time_text.substr(0, 19)) == frame.unix_time);
    }
    frames.emplace_back(frame.bytes.begin(), frame.bytes.end());
    if (!vorsta::IsVorstaBeacon(frame)) return vorsta::FrameVerdict::kNotBeacon;
    Check(frame.bytes[0] == 0xA2 && frame.bytes[14] == 0x03 && frame.bytes[22] == 3);
    return vorsta::FrameVerdict::kKept;
  }
  bool Takes(const vorsta::ReceivedFrame& frame) const override { return vorsta::IsVorstaBeacon(frame); }
  std::vector<std::vector<uint8_t>> frames;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t split = size == 0 ? 0 : data[0] % (size + 1);

  FrameLog whole_sink;
  const vorsta::FileReadSummary whole = vorsta::ReadServerLogText(text, whole_sink);

  FrameLog split_sink;
  vorsta::ServerLogStreamReader reader(split_sink, "fuzz");
  reader.Feed(text.substr(0, split));
  reader.Feed(text.substr(split));
  reader.Finish();

  Check(whole_sink.frames == split_sink.frames);
  Check(whole.frames == reader.Summary().frames);
  Check(whole.beacons == reader.Summary().beacons);
  Check(whole.times_not_valid == reader.Summary().times_not_valid);
  Check(static_cast<size_t>(whole.frames) <= size);
  return 0;
}
