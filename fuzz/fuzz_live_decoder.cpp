// A live KISS session from any TNC: the input's bytes arrive in chunks whose sizes and connection drops
// are drawn from its first bytes, while the session records its log. Read back, the log must give
// exactly the records of the live view, reception times included.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "decode/log_load.h"
#include "live/kiss_log_recorder.h"
#include "live/live_decoder.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool SameNumber(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

bool SameRecord(const vorsta::TelemetryRecord& a, const vorsta::TelemetryRecord& b) {
  for (size_t c = 0; c < a.value.size(); ++c) {
    if (!SameNumber(a.value[c], b.value[c])) return false;
  }
  return a.time_text == b.time_text;
}

const std::string& LogPath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("vorsta-fuzz-live-" + std::to_string(::getpid()) + ".kss"))
          .string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t chunk_seed = data[0];
  const uint8_t drop_seed = data[1];
  const std::span<const uint8_t> stream(data + 2, size - 2);
  std::filesystem::remove(LogPath());

  vorsta::RecordStore live;
  {
    vorsta::KissLogRecorder recorder(LogPath());
    Check(recorder.IsOpen());
    int64_t clock = 1718000000;
    vorsta::LiveDecoder decoder(live, &recorder, nullptr, [&clock] { return clock += 7; });
    size_t at = 0;
    size_t step = 0;
    while (at < stream.size()) {
      ++step;
      const size_t chunk = 1 + (chunk_seed * step * 7919) % 61;
      const size_t n = chunk < stream.size() - at ? chunk : stream.size() - at;
      decoder.Receive(stream.subspan(at, n));
      at += n;
      if (drop_seed != 0 && (step * drop_seed) % 17 == 0) decoder.ConnectionDropped();
    }
    decoder.Finish();
    Check(recorder.Close());
  }

  vorsta::RecordStore opened_later;
  vorsta::LoadLogs(opened_later, {{LogPath(), vorsta::LogKind::kKiss}});
  Check(opened_later.RecordCount() == live.RecordCount());
  for (int n = 1; n <= live.RecordCount(); ++n) Check(SameRecord(opened_later.Record(n), live.Record(n)));
  std::filesystem::remove(LogPath());
  return 0;
}
