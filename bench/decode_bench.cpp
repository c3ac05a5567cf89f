// Beacon decoding speed: one beacon into one record, and a whole store of 10000 beacons.
#include <benchmark/benchmark.h>

#include <vector>

#include "decode/beacon_decoder.h"
#include "support/beacon_encoder.h"

namespace vorsta {
namespace {

IngestState StateWithBeacon() {
  BeaconRawValues raw{};
  for (size_t ch = 0; ch < raw.size(); ++ch) raw[ch] = static_cast<int64_t>(1000 + 37 * ch);
  const std::vector<uint8_t> frame = EncodeBeaconFrame(raw);
  IngestState state;
  for (size_t i = 0; i < frame.size(); ++i) state.frame_buffer.Store(static_cast<int>(i) + 2, frame[i]);
  state.frame_time_text = "2015-02-25 13:25:10 UTC";
  return state;
}

void BM_DecodeBeacon(benchmark::State& bench) {
  const IngestState state = StateWithBeacon();
  TelemetryRecord record;
  for (auto _ : bench) {
    DecodeBeaconInto(state, 247, record);
    benchmark::DoNotOptimize(record);
  }
  bench.counters["beacons/s"] =
      benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeBeacon);

void BM_DecodeWholeStore(benchmark::State& bench) {
  Session session;
  session.ingest = StateWithBeacon();
  for (auto _ : bench) {
    session.store.Reset();
    for (int i = 0; i < RecordStore::kCapacity; ++i) DecodeBeacon(session, 247);
    benchmark::DoNotOptimize(session.store.Record(RecordStore::kCapacity));
  }
  bench.counters["records/s"] = benchmark::Counter(
      static_cast<double>(bench.iterations()) * RecordStore::kCapacity, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeWholeStore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorsta

BENCHMARK_MAIN();
