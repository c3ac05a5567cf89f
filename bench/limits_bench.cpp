// Alarm state speed: the states of a full load of 10000 records (aim: 5 ms) under the default limits
// of VORSTA and under a file that limits every channel, the alarm list of such a load, and one
// channel's stream of a million archived values (the archive's alarms aim: 1 s for a million
// beacons over every limited channel).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "decode/log_load.h"
#include "limits/channel_watch.h"
#include "limits/limits_file.h"
#include "limits/load_states.h"

namespace vorsta {
namespace {

// The sample pass, repeated until the store is full: real values, a few of them out of limits.
const RecordStore& FullLoad() {
  static const RecordStore* const store = [] {
    RecordStore pass;
    LoadLogs(pass, {{std::string(VORSTA_SAMPLES_DIR) + "/pass.kss", LogKind::kKiss}});
    auto* full = new RecordStore;
    for (int n = 0; n < RecordStore::kCapacity; ++n) {
      TelemetryRecord& record = *full->Append();
      record = pass.Record(n % pass.RecordCount() + 1);
      // A battery low for three beacons every 97, and a missing reading every 1000 beacons.
      if (n % 97 < 3) record.value[26] = 6.2;
      if (n % 1000 == 0) record.value[26] = std::nan("");
    }
    return full;
  }();
  return *store;
}

LimitSet DefaultSet() {
  const LimitsRead read = ReadLimitsFile(VORSTA_DEFAULT_LIMITS_FILE);
  if (!read.limits) return {};
  return read.limits->Active();
}

// Every channel limited about the sample pass's values, so that some records of each are yellow.
LimitSet EveryChannelLimited() {
  const RecordStore& load = FullLoad();
  LimitSet set;
  set.name = "all";
  for (size_t channel = 0; channel < kChannelCount; ++channel) {
    const double value = load.Record(2).value[channel];
    ChannelLimits limits;
    limits.red_low = value - 100;
    limits.yellow_low = value - 0.5;
    limits.yellow_high = value + 0.5;
    limits.red_high = value + 100;
    limits.persistence = 2;
    set.channels[channel] = limits;
  }
  return set;
}

void RunLoadStates(benchmark::State& bench, const LimitSet& set) {
  const RecordStore& load = FullLoad();
  LoadLimitStates states(set);
  for (auto _ : bench) {
    states.Reset();
    states.Update(load);
    benchmark::DoNotOptimize(states.AnyRed());
  }
  bench.counters["records"] = static_cast<double>(states.RecordCount());
  bench.counters["channels out"] = static_cast<double>(states.ChannelsOutOfLimits());
}

void BM_LoadStatesDefaultLimits(benchmark::State& bench) { RunLoadStates(bench, DefaultSet()); }
BENCHMARK(BM_LoadStatesDefaultLimits)->Unit(benchmark::kMillisecond);

void BM_LoadStatesEveryChannelLimited(benchmark::State& bench) {
  RunLoadStates(bench, EveryChannelLimited());
}
BENCHMARK(BM_LoadStatesEveryChannelLimited)->Unit(benchmark::kMillisecond);

void BM_AlarmListEveryChannelLimited(benchmark::State& bench) {
  const RecordStore& load = FullLoad();
  LoadLimitStates states(EveryChannelLimited());
  states.Update(load);
  size_t count = 0;
  for (auto _ : bench) {
    const std::vector<Alarm> alarms = states.Alarms(load);
    count = alarms.size();
    benchmark::DoNotOptimize(alarms.data());
  }
  bench.counters["alarms"] = static_cast<double>(count);
}
BENCHMARK(BM_AlarmListEveryChannelLimited)->Unit(benchmark::kMillisecond);

// One channel over a million beacons, a slow swing and three values beyond red_low every 50.
void BM_StreamOfAMillionValues(benchmark::State& bench) {
  const LimitSet set = DefaultSet();
  const ChannelLimits* limits = set.Limits(26);
  if (limits == nullptr) {
    bench.SkipWithError("the default limits give no battery limits");
    return;
  }
  std::vector<TimedValue> values(1'000'000);
  for (size_t i = 0; i < values.size(); ++i) {
    values[i].time = 1424870405 + static_cast<int64_t>(i) * 10;
    values[i].value = i % 50 < 3 ? 6.0 : 7.6 + 0.5 * std::sin(static_cast<double>(i) / 500.0);
  }
  size_t count = 0;
  for (auto _ : bench) {
    ChannelWatch watch(limits);
    std::vector<StreamAlarm> alarms;
    AppendStreamAlarms(watch, *limits, values, alarms);
    count = alarms.size();
    benchmark::DoNotOptimize(alarms.data());
  }
  bench.counters["alarms"] = static_cast<double>(count);
  bench.counters["values/s"] =
      benchmark::Counter(static_cast<double>(bench.iterations()) * 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StreamOfAMillionValues)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorsta

BENCHMARK_MAIN();
