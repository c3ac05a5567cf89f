// Beacon decoding speed: one beacon into one record, a whole store of 10000 beacons through the
// beacon sink, the beacon test of a frame, and the two-decimal text the CSV files write for every value.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "decode/beacon_format.h"
#include "decode/beacon_sink.h"
#include "export/value_text.h"
#include "support/beacon_encoder.h"

namespace vorsta {
namespace {

std::vector<uint8_t> BeaconBytes() {
  BeaconRawValues raw{};
  for (size_t ch = 0; ch < raw.size(); ++ch) raw[ch] = static_cast<int64_t>(1000 + 37 * ch);
  return EncodeBeaconFrame(raw);
}

ReceivedFrame FrameOf(const std::vector<uint8_t>& bytes) {
  ReceivedFrame frame;
  frame.bytes = bytes;
  frame.time_text = "2015-02-25 13:25:10 UTC";
  return frame;
}

void BM_DecodeBeacon(benchmark::State& bench) {
  const std::vector<uint8_t> bytes = BeaconBytes();
  const ReceivedFrame frame = FrameOf(bytes);
  TelemetryRecord record;
  for (auto _ : bench) {
    DecodeVorstaBeacon(frame, record);
    benchmark::DoNotOptimize(record);
  }
  bench.counters["beacons/s"] =
      benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeBeacon);

void BM_DecodeWholeStore(benchmark::State& bench) {
  const std::vector<uint8_t> bytes = BeaconBytes();
  const ReceivedFrame frame = FrameOf(bytes);
  RecordStore store;
  BeaconSink sink(store);
  for (auto _ : bench) {
    store.Reset();
    for (int i = 0; i < RecordStore::kCapacity; ++i) sink.OnFrame(frame);
    benchmark::DoNotOptimize(store.Record(RecordStore::kCapacity));
  }
  bench.counters["records/s"] = benchmark::Counter(
      static_cast<double>(bench.iterations()) * RecordStore::kCapacity, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeWholeStore)->Unit(benchmark::kMillisecond);

// The beacon test alone, as a reader runs it on every frame of a log: a beacon of a KISS log, one of
// a server log, and a frame of another station that fails at the header.
void BM_BeaconTest(benchmark::State& bench) {
  std::vector<uint8_t> bytes = BeaconBytes();
  ReceivedFrame frame = FrameOf(bytes);
  if (bench.range(0) == 1) frame.kind = SourceKind::kServerLog;
  if (bench.range(0) == 2) bytes[0] = 0x86;  // addressed to CT4VRS
  bench.SetLabel(bench.range(0) == 0   ? "KISS beacon"
                 : bench.range(0) == 1 ? "server-log beacon"
                                       : "other station");
  for (auto _ : bench) benchmark::DoNotOptimize(IsVorstaBeacon(frame));
  bench.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BeaconTest)->DenseRange(0, 2);

// Values as channels hold them: voltages, temperatures, counters, and now and then a negative one.
void BM_TwoDecimalText(benchmark::State& bench) {
  std::vector<double> values;
  for (int i = 0; i < 4096; ++i) values.push_back((i % 7 == 0 ? -1 : 1) * (i * 0.37 + (i % 13) * 101.3));
  std::string out;
  out.reserve(values.size() * 12);
  for (auto _ : bench) {
    out.clear();
    for (const double value : values) AppendTwoDecimals(out, value, '.');
    benchmark::DoNotOptimize(out.data());
  }
  bench.counters["values/s"] = benchmark::Counter(static_cast<double>(bench.iterations() * values.size()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TwoDecimalText);

}  // namespace
}  // namespace vorsta

BENCHMARK_MAIN();
