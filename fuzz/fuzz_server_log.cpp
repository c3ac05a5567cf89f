// Server logs from any telemetry server: arbitrary text read whole and again split in two at a
// point drawn from the input. Both must give the same beacons and counts, every beacon must carry
// the VORSTA header and end within the frame buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "ingest/server_log_reader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

class BeaconListener : public vorsta::ReadListener {
 public:
  bool OnBeacon(const vorsta::IngestState& state, int frame_end) override {
    Check(frame_end >= vorsta::FrameBuffer::kBeaconMarkIndex && frame_end <= vorsta::FrameBuffer::kSize);
    Check(state.frame_buffer.At(2) == 0xA2 && state.frame_buffer.At(16) == 0x03);
    Check(state.frame_buffer.At(vorsta::FrameBuffer::kBeaconMarkIndex) == 3);
    Check(state.frame_time_text.size() <= 19 + 4 && state.frame_time_text.ends_with(" UTC"));
    frame_ends.push_back(frame_end);
    return true;
  }
  std::vector<int> frame_ends;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t split = size == 0 ? 0 : data[0] % (size + 1);

  vorsta::IngestState whole_state;
  BeaconListener whole_listener;
  const vorsta::FileReadSummary whole = vorsta::ReadServerLogText(text, whole_state, whole_listener);

  vorsta::IngestState split_state;
  BeaconListener split_listener;
  vorsta::ServerLogStreamReader reader(split_state, split_listener);
  reader.Feed(text.substr(0, split));
  reader.Feed(text.substr(split));
  reader.Finish();

  Check(whole_listener.frame_ends == split_listener.frame_ends);
  Check(whole.frames == reader.Summary().frames);
  Check(whole.beacons == static_cast<int>(whole_listener.frame_ends.size()));
  Check(whole_state.frame_time_text == split_state.frame_time_text);
  Check(whole_state.frame_buffer.Bytes() == split_state.frame_buffer.Bytes());
  Check(static_cast<size_t>(whole.frames) <= size);
  return 0;
}
