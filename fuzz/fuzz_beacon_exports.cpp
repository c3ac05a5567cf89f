// Beacons from any source through every export: the first byte picks a KISS stream or a server log,
// the rest is that log. Whatever the frames hold, each all_vorsta.csv row keeps its 126 fields, the
// TLM report its 66 lines, and each magnetometer file one line per record and its header.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "decode/beacon_sink.h"
#include "export/channel_csv.h"
#include "export/magnetometer_files.h"
#include "export/tlm_report.h"
#include "ingest/kiss_log_reader.h"
#include "ingest/server_log_reader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

size_t Count(std::string_view text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  vorsta::RecordStore store;
  vorsta::BeaconSink sink(store);
  const std::span<const uint8_t> log(data + 1, size - 1);
  if (data[0] % 2 == 0) {
    vorsta::ReadKissBytes(log, sink);
  } else {
    vorsta::ReadServerLogText({reinterpret_cast<const char*>(log.data()), log.size()}, sink);
  }
  const char separator = data[0] % 4 < 2 ? '.' : ',';

  const std::string csv = vorsta::BuildAllChannelsCsv(store, separator);
  Check(Count(csv, "\r\n") == static_cast<size_t>(store.RecordCount()) + 1);
  size_t line_start = 0;
  for (size_t end = csv.find("\r\n"); end != std::string::npos; end = csv.find("\r\n", line_start)) {
    const std::string_view line(csv.data() + line_start, end - line_start);
    Check(Count(line, ";") == vorsta::kChannelCount + 1);
    Check(line.find('\n') == std::string_view::npos && line.find('\r') == std::string_view::npos);
    line_start = end + 2;
  }

  if (store.RecordCount() > 0) {
    const vorsta::ValueTextStyle style{separator};
    const std::string report = vorsta::BuildTlmReport(store.Record(store.RecordCount()), style);
    Check(Count(report, "\r\n") == 66);
  }

  for (const vorsta::MagnetometerFile& file : vorsta::BuildMagnetometerFiles(store, "fuzz", separator)) {
    Check(Count(file.content, "\r\n") == static_cast<size_t>(store.RecordCount()) + 1);
  }
  return 0;
}
