// Beacon decoding speed: one beacon into one record, a whole store of 10000 beacons through the
// beacon sink, and the two-decimal text the CSV files write for every value.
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
