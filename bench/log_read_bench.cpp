// Log reading from disk: a 10000-beacon KISS log and a 10000-line server log, each read and
// decoded into a fresh store, beside the time to merely read the same file into memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "decode/beacon_format.h"
#include "decode/log_load.h"
#include "ingest/kiss_log_reader.h"
#include "ingest/server_log_reader.h"
#include "support/beacon_encoder.h"

namespace vorsta {
namespace {

// Equal to the store's capacity, so each load fills the store exactly; LoadLog and
// ReadWithoutDecoding fail a run whose count differs from it.
constexpr int kBeacons = RecordStore::kCapacity;

struct BenchFiles {
  std::filesystem::path folder;
  std::string kiss;
  std::string server_log;
};

// One shared set of paths: WriteFiles fills it before any benchmark runs, the benchmarks read it,
// and RemoveFiles deletes its folder afterwards.
BenchFiles& Files() {
  static BenchFiles files;
  return files;
}

// Each channel gets 16 random bits; channel 0 then carries the beacon's number n, so no two
// beacons in a file are the same.
std::vector<uint8_t> Beacon(std::mt19937& random, int n) {
  BeaconRawValues raw{};
  for (auto& value : raw) value = static_cast<int64_t>(random() & 0xFFFF);
  raw[0] = n;
  return EncodeBeaconFrame(raw);
}

// A pass as gr-satellites logs it: a time stamp before every frame, an info frame now and then.
void WriteFiles() {
  BenchFiles& files = Files();
  std::random_device seed;
  // A random suffix gives every run its own folder, so two runs at once do not write over each
  // other's files.
  files.folder = std::filesystem::temp_directory_path() / ("vorsta-log-bench-" + std::to_string(seed()));
  std::filesystem::create_directories(files.folder);
  files.kiss = (files.folder / "pass.kss").string();
  files.server_log = (files.folder / "71146.log").string();

  // The fixed seed makes the file contents the same on every run, even though the folder name
  // changes.
  std::mt19937 random(1);
  std::ofstream kiss(files.kiss, std::ios::binary);
  std::ofstream server(files.server_log, std::ios::binary);
  auto write = [&kiss](const std::vector<uint8_t>& bytes) {
    kiss.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  for (int n = 1; n <= kBeacons; ++n) {
    const std::vector<uint8_t> frame = Beacon(random, n);
    // An info frame goes before beacons 1, 101, 201 and so on, which is 100 info frames for 10000
    // beacons.
    if (n % 100 == 1) write(EncodeKissInfoFrame("DL0ABC;" + std::to_string(n % 360) + ";12.5;100"));
    // Time stamps are in milliseconds and 10 s apart: beacon 1 gets 1700000010000 and beacon 2
    // gets 1700000020000.
    write(EncodeKissTimeStamp(1700000000000 + int64_t{n} * 10000));
    write(EncodeKissFrame(frame));
    // The server log holds the same frames with one fixed time text, one CRLF-ended line per
    // beacon.
    server << EncodeServerLogLine("2024-03-05 06:07:08", frame) << "\r\n";
  }
}

void RemoveFiles() {
  // The error_code overload reports a failed removal in ignored instead of throwing at the end of
  // the program.
  std::error_code ignored;
  std::filesystem::remove_all(Files().folder, ignored);
}

int64_t FileSize(const std::string& path) { return static_cast<int64_t>(std::filesystem::file_size(path)); }

void Rates(benchmark::State& bench, const std::string& path, int beacons_per_run) {
  // The bytes processed are iterations times the file size, which gives the bytes/s figure; a
  // ReadIntoMemory run passes 0 beacons, so its beacons/s is 0.
  bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations()) * FileSize(path));
  bench.counters["beacons/s"] = benchmark::Counter(static_cast<double>(bench.iterations()) * beacons_per_run,
                                                   benchmark::Counter::kIsRate);
}

// The floor: the file's bytes into memory in 64 KiB blocks, nothing done with them.
void ReadIntoMemory(benchmark::State& bench, const std::string& path) {
  // The buffer is sized and allocated once, outside the timed loop, so only the reads themselves
  // are measured.
  std::vector<char> content(static_cast<size_t>(FileSize(path)));
  for (auto _ : bench) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    size_t at = 0;
    while (at < content.size()) {
      const size_t n =
          std::fread(content.data() + at, 1, std::min<size_t>(64 * 1024, content.size() - at), file);
      // A zero-byte read ends the loop, so a file that is shorter than expected cannot spin
      // forever.
      if (n == 0) break;
      at += n;
    }
    std::fclose(file);
    benchmark::DoNotOptimize(content.data());
  }
  Rates(bench, path, 0);
}

void LoadLog(benchmark::State& bench, const std::string& path, LogKind kind) {
  RecordStore store;
  for (auto _ : bench) {
    const LoadSummary load = LoadLogs(store, {{path, kind}});
    if (load.record_count != kBeacons) bench.SkipWithError("not every beacon was decoded");
  }
  Rates(bench, path, kBeacons);
}

// Framing and the beacon test alone: the sink takes each beacon without decoding it.
template <typename Reader>
void ReadWithoutDecoding(benchmark::State& bench, const std::string& path, Reader read) {
  // Both methods answer with the beacon test alone and decode nothing, so a run measures the
  // reader's framing plus IsVorstaBeacon.
  class Counting : public FrameSink {
   public:
    FrameVerdict OnFrame(const ReceivedFrame& frame) override {
      return IsVorstaBeacon(frame) ? FrameVerdict::kKept : FrameVerdict::kNotBeacon;
    }
    bool Takes(const ReceivedFrame& frame) const override { return IsVorstaBeacon(frame); }
  } sink;
  for (auto _ : bench) {
    const FileReadSummary summary = read(path, sink, nullptr);
    if (summary.beacons != kBeacons) bench.SkipWithError("not every beacon was found");
  }
  Rates(bench, path, kBeacons);
}

void BM_ReadKissFileIntoMemory(benchmark::State& bench) { ReadIntoMemory(bench, Files().kiss); }
BENCHMARK(BM_ReadKissFileIntoMemory)->Unit(benchmark::kMillisecond);

void BM_LoadKissLog(benchmark::State& bench) { LoadLog(bench, Files().kiss, LogKind::kKiss); }
BENCHMARK(BM_LoadKissLog)->Unit(benchmark::kMillisecond);

void BM_ReadKissLogWithoutDecoding(benchmark::State& bench) {
  ReadWithoutDecoding(bench, Files().kiss, ReadKissLog);
}
BENCHMARK(BM_ReadKissLogWithoutDecoding)->Unit(benchmark::kMillisecond);

void BM_ReadServerLogIntoMemory(benchmark::State& bench) { ReadIntoMemory(bench, Files().server_log); }
BENCHMARK(BM_ReadServerLogIntoMemory)->Unit(benchmark::kMillisecond);

void BM_LoadServerLog(benchmark::State& bench) { LoadLog(bench, Files().server_log, LogKind::kServerLog); }
BENCHMARK(BM_LoadServerLog)->Unit(benchmark::kMillisecond);

void BM_ReadServerLogWithoutDecoding(benchmark::State& bench) {
  ReadWithoutDecoding(bench, Files().server_log, ReadServerLog);
}
BENCHMARK(BM_ReadServerLogWithoutDecoding)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorsta

// Files are written after Initialize has parsed the flags and are removed after Shutdown, so every
// benchmark sees the same files.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vorsta::WriteFiles();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vorsta::RemoveFiles();
  return 0;
}
