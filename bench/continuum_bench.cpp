// Continuum speed: a 100000-line file of one level a second merged into an empty store and into a
// store that already holds it, a file of nothing but empty lines, and the RF chart rows for 10000
// beacons against those 100000 rows. Continuum memory: the most the heap holds while a file of a
// million distinct time stamps is merged and written back as cont.csv, per time stamp.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "chart/rf_chart_data.h"
#include "decode/record_store.h"
#include "export/continuum_csv.h"
#include "ingest/civil_time.h"
#include "ingest/continuum_store.h"

// Every allocation of the program is counted, so that the memory benchmark sees what the store holds
// at its largest, whatever container or buffer holds it.
namespace {
std::atomic<int64_t> heap_bytes{0};
std::atomic<int64_t> heap_peak{0};

void* Counted(std::size_t size) {
  void* block = std::malloc(size + sizeof(std::max_align_t));
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  const int64_t now = heap_bytes += static_cast<int64_t>(size);
  int64_t peak = heap_peak.load();
  while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(block) + sizeof(std::max_align_t);
}

void Uncounted(void* pointer) {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - sizeof(std::max_align_t);
  heap_bytes -= static_cast<int64_t>(*static_cast<std::size_t*>(block));
  std::free(block);
}
}  // namespace

void* operator new(std::size_t size) { return Counted(size); }
void* operator new[](std::size_t size) { return Counted(size); }
void operator delete(void* pointer) noexcept { Uncounted(pointer); }
void operator delete[](void* pointer) noexcept { Uncounted(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Uncounted(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Uncounted(pointer); }

namespace vorsta {
namespace {

constexpr int kLines = 100000;
constexpr int kBeacons = 10000;

std::string TwoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

// "2015-02-25 13:25:10" plus the given seconds.
std::string TimeStamp(int seconds) {
  const int day = 25 + seconds / 86400;
  const int of_day = seconds % 86400;
  return "2015-02-" + TwoDigits(day) + " " + TwoDigits(of_day / 3600) + ":" + TwoDigits(of_day / 60 % 60) +
         ":" + TwoDigits(of_day % 60);
}

class PassFile {
 public:
  PassFile() : path_((std::filesystem::temp_directory_path() / "vorsta_continuum_bench.csv").string()) {
    std::ofstream out(path_, std::ios::binary);
    for (int i = 0; i < kLines; ++i) {
      out << TimeStamp(i) << ",-" << 80 + i % 17 << '.' << i % 100 << "\r\n";
    }
  }
  ~PassFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

const PassFile& Pass() {
  static const PassFile pass;
  return pass;
}

void BM_MergeFileIntoEmptyStore(benchmark::State& bench) {
  const std::string& path = Pass().Path();
  for (auto _ : bench) {
    ContinuumStore store;
    const ContinuumMergeSummary summary = MergeContinuumFile(path, store);
    if (summary.rows_added != kLines) bench.SkipWithError("the pass did not merge");
    benchmark::DoNotOptimize(store);
  }
  bench.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(bench.iterations()) * kLines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MergeFileIntoEmptyStore)->Unit(benchmark::kMillisecond);

void BM_MergeFileIntoStoreHoldingIt(benchmark::State& bench) {
  const std::string& path = Pass().Path();
  ContinuumStore store;
  MergeContinuumFile(path, store);
  for (auto _ : bench) {
    const ContinuumMergeSummary summary = MergeContinuumFile(path, store);
    if (summary.rows_added != 0) bench.SkipWithError("the second merge added rows");
    benchmark::DoNotOptimize(store);
  }
  bench.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(bench.iterations()) * kLines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MergeFileIntoStoreHoldingIt)->Unit(benchmark::kMillisecond);

// Ten million empty lines: skipped as they stream past, with no row and no memory per line.
void BM_MergeFileOfEmptyLines(benchmark::State& bench) {
  constexpr int64_t kEmptyLines = 10'000'000;
  const std::string path =
      (std::filesystem::temp_directory_path() / "vorsta_continuum_empty_bench.csv").string();
  {
    std::ofstream out(path, std::ios::binary);
    const std::string block(1 << 20, '\n');
    for (int64_t written = 0; written < kEmptyLines; written += static_cast<int64_t>(block.size())) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
  }
  for (auto _ : bench) {
    ContinuumStore store;
    const ContinuumMergeSummary summary = MergeContinuumFile(path, store);
    if (summary.empty_lines < kEmptyLines || !store.IsEmpty())
      bench.SkipWithError("the empty lines made rows");
    benchmark::DoNotOptimize(store);
  }
  std::remove(path.c_str());
  bench.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(bench.iterations()) * kEmptyLines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MergeFileOfEmptyLines)->Unit(benchmark::kMillisecond);

// A million distinct time stamps, one a second from 2015-02-25 00:00:00 (more than eleven days), with
// levels of three to five characters as receivers write them.
void BM_MemoryPerDistinctTimeStamp(benchmark::State& bench) {
  constexpr int kStamps = 1'000'000;
  const std::string path = (std::filesystem::temp_directory_path() / "vorsta_continuum_stamps.csv").string();
  const std::string output = (std::filesystem::temp_directory_path() / "vorsta_continuum_cont.csv").string();
  {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < kStamps; ++i) {
      const std::string time = UtcFrameTimeText(1424822400 + i);
      out << time.substr(0, 19) << ",-" << 80 + i % 17 << (i % 3 == 0 ? "" : "." + std::to_string(i % 10))
          << "\r\n";
    }
  }
  for (auto _ : bench) {
    const int64_t before = heap_bytes.load();
    heap_peak = before;
    {
      ContinuumStore store;
      const ContinuumMergeSummary summary = MergeContinuumFile(path, store);
      if (summary.rows_added != kStamps) bench.SkipWithError("the stamps did not merge");
      if (!WriteContinuumCsv(store, output).ok) bench.SkipWithError("cont.csv not written");
    }
    bench.counters["peak bytes/stamp"] = static_cast<double>(heap_peak.load() - before) / kStamps;
  }
  std::remove(path.c_str());
  std::remove(output.c_str());
}
BENCHMARK(BM_MemoryPerDistinctTimeStamp)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RfChartBeaconTimes(benchmark::State& bench) {
  ContinuumStore store;
  MergeContinuumFile(Pass().Path(), store);
  RecordStore records;
  // A beacon every ten seconds of the pass, received as server-log lines.
  for (int i = 0; i < kBeacons; ++i) {
    TelemetryRecord* record = records.Append();
    record->time_text = TimeStamp(i * 10) + " UTC";
    record->unix_time = ParseUtcDateTime(record->time_text.substr(0, 19));
  }
  for (auto _ : bench) {
    const RfChartData data = BuildRfChartData(store, records, RfChartMode::kBeaconTimes, 30);
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(BM_RfChartBeaconTimes)->Unit(benchmark::kMillisecond);

void BM_RfChartCompletePass(benchmark::State& bench) {
  ContinuumStore store;
  MergeContinuumFile(Pass().Path(), store);
  const RecordStore no_records;
  for (auto _ : bench) {
    const RfChartData data = BuildRfChartData(store, no_records, RfChartMode::kCompletePass, 30);
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(BM_RfChartCompletePass)->Unit(benchmark::kMillisecond);

void BM_BuildContinuumCsv(benchmark::State& bench) {
  ContinuumStore store;
  MergeContinuumFile(Pass().Path(), store);
  for (auto _ : bench) {
    const std::string text = BuildContinuumCsv(store);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_BuildContinuumCsv)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorsta

BENCHMARK_MAIN();
