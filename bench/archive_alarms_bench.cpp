// `vorsta-archive alarms` over a generated mission (aim: 1,000,000 beacons in 1 s with the default
// limits): N beacons, 60 a pass 10 s apart, a pass every 100 minutes, each beacon holding the values
// of a beacon of the sample pass (so the default limits find them nominal) with planted violations: a
// battery at 6.2 V for five beacons every 100th pass (red after two: four red alarms) and a flight
// computer at 62 deg C for three beacons every 37th pass (two yellow alarms). Prints the wall and CPU
// time of the command run in-process (its output to a file), and for comparison one pass over whole
// beacons instead of the limited channels one by one, with the load average of the machine.
//
//   vorsta_bench_alarms [--beacons N] [--folder DIR] [--runs N] [--reuse] [--postgres]
//
// --reuse keeps the archive of the folder when it is there (SQLite only); --postgres measures an
// archive on a PostgreSQL server the benchmark starts (only this process's CPU time is counted).
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/pg_store.h"
#include "bench_postgres.h"
#include "cli/archive_commands.h"
#include "decode/log_load.h"
#include "limits/channel_watch.h"
#include "limits/limits_file.h"
#include "support/beacon_encoder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBeaconsPerPass = 60;
constexpr int64_t kBeaconSpacing = 10;
constexpr int64_t kPassSpacing = 100 * 60;
constexpr int64_t kMissionStart = 1420070400;  // 2015-01-01
constexpr int kBatch = 6000;                   // beacons a transaction, as a log of 100 passes

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

int64_t BeaconTime(int64_t n) {
  return kMissionStart + (n / kBeaconsPerPass) * kPassSpacing + (n % kBeaconsPerPass) * kBeaconSpacing;
}

bool Generate(vorsta::ArchiveStore& store, int64_t count) {
  vorsta::RecordStore sample;
  vorsta::LoadLogs(sample, {{std::string(VORSTA_SAMPLES_DIR) + "/pass.kss", vorsta::LogKind::kKiss}});
  if (sample.RecordCount() == 0) {
    std::fprintf(stderr, "the sample pass gave no records\n");
    return false;
  }
  const auto battery = static_cast<size_t>(vorsta::ChannelByNameIgnoringCase("Battery Volt"));
  const auto computer = static_cast<size_t>(vorsta::ChannelByNameIgnoringCase("FCPU TEMP 0"));
  const auto start = Clock::now();
  std::vector<vorsta::BeaconToKeep> batch;
  for (int64_t first = 0; first < count; first += kBatch) {
    batch.clear();
    for (int64_t n = first; n < std::min(count, first + kBatch); ++n) {
      const int64_t pass = n / kBeaconsPerPass;
      const int64_t in_pass = n % kBeaconsPerPass;
      vorsta::BeaconRawValues raw{};
      raw[0] = BeaconTime(n) - 1;
      raw[1] = n;  // every frame differs: one beacon each
      vorsta::BeaconToKeep beacon;
      beacon.frame = vorsta::EncodeBeaconFrame(raw);
      beacon.value = sample.Record(static_cast<int>(in_pass % sample.RecordCount()) + 1).value;
      beacon.value[0] = static_cast<double>(raw[0]);
      if (pass % 100 == 50 && in_pass >= 20 && in_pass < 25) beacon.value[battery] = 6.2;
      if (pass % 37 == 5 && in_pass >= 30 && in_pass < 33) beacon.value[computer] = 62;
      beacon.reception = {BeaconTime(n),
                          "QZ9XQ",
                          "mission_" + std::to_string(n / kBatch) + ".kss",
                          vorsta::SourceKind::kKissLog,
                          {120, 30, 100}};
      batch.push_back(std::move(beacon));
    }
    const vorsta::KeepResult kept = store.Keep(batch);
    if (!kept.ok) {
      std::fprintf(stderr, "%s\n", kept.error.c_str());
      return false;
    }
  }
  std::printf("archive: %lld beacons generated in %.1f s\n", static_cast<long long>(count),
              Seconds(Clock::now() - start));
  return true;
}

// The alarms command as a user runs it, its list written to a file.
void MeasureCommand(const std::string& location, const std::filesystem::path& folder, int runs) {
  const std::string list = (folder / "alarms_bench_list.txt").string();
  std::vector<double> walls;
  std::vector<double> cpus;
  int status = -1;
  std::string summary;
  const std::string load_before = LoadAverage();
  for (int run = 0; run < runs; ++run) {
    std::ofstream out(list, std::ios::binary | std::ios::trunc);
    std::ostringstream err;
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    status = vorsta::RunArchiveCommand(
        {"--archive", location, "--limits", VORSTA_DEFAULT_LIMITS_FILE, "--decimal", ".", "alarms"},
        {location, '.', ""}, out, err);
    out.close();
    walls.push_back(Seconds(Clock::now() - start));
    cpus.push_back(CpuSeconds() - cpu);
    summary = err.str();
  }
  std::sort(walls.begin(), walls.end());
  std::sort(cpus.begin(), cpus.end());
  std::ifstream written(list);
  const auto lines =
      std::count(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>(), '\n');
  std::printf(
      "alarms (default limits), %d runs: wall median %.3f s (best %.3f, worst %.3f), CPU median %.3f s; "
      "exit status %d, %lld alarm lines\n  %s",
      runs, walls[walls.size() / 2], walls.front(), walls.back(), cpus[cpus.size() / 2], status,
      static_cast<long long>(lines - 1), summary.c_str());
  std::printf("load average before: %s, after: %s (2 cores shared)\n", load_before.c_str(),
              LoadAverage().c_str());
  std::filesystem::remove(list);
}

// The other way to read the archive: each beacon whole once, every limited channel watched together.
void MeasureWholeBeacons(const std::string& location) {
  const vorsta::LimitsRead read = vorsta::ReadLimitsFile(VORSTA_DEFAULT_LIMITS_FILE);
  vorsta::ArchiveOpenOptions options;
  options.access = vorsta::ArchiveAccess::kRead;
  vorsta::ArchiveOpenResult opened = vorsta::OpenArchive(location, options);
  if (!read.limits || !opened.store) return;
  const vorsta::LimitSet& set = read.limits->Active();
  vorsta::SetWatch watch(set);
  std::array<vorsta::LimitState, vorsta::kChannelCount> states{};
  int64_t beacons = 0;
  int64_t alarms = 0;
  const double cpu = CpuSeconds();
  const auto start = Clock::now();
  const vorsta::StoreStatus status = opened.store->ForEachBeacon(
      {kMissionStart / 2, kMissionStart * 2}, [&](const vorsta::ArchivedBeacon& beacon) {
        if (beacon.time_source == vorsta::TimeSource::kNone) return true;
        ++beacons;
        watch.Push(beacon.value, states);
        for (const vorsta::LimitState state : states)
          alarms += state == vorsta::LimitState::kYellow || state == vorsta::LimitState::kRed ? 1 : 0;
        return true;
      });
  std::printf(
      "for comparison, every beacon whole once (ForEachBeacon): wall %.3f s, CPU %.3f s, %lld beacons, "
      "%lld alarms%s\n",
      Seconds(Clock::now() - start), CpuSeconds() - cpu, static_cast<long long>(beacons),
      static_cast<long long>(alarms), status.ok ? "" : (" FAILED: " + status.error).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int64_t count = 1'000'000;
  int runs = 5;
  bool reuse = false;
  bool postgres = false;
  std::filesystem::path folder = std::filesystem::temp_directory_path();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--beacons" && i + 1 < argc) {
      count = std::atoll(argv[++i]);
    } else if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--folder" && i + 1 < argc) {
      folder = argv[++i];
    } else if (arg == "--reuse") {
      reuse = true;
    } else if (arg == "--postgres") {
      postgres = true;
    } else {
      std::fprintf(
          stderr,
          "usage: vorsta_bench_alarms [--beacons N] [--folder DIR] [--runs N] [--reuse] [--postgres]\n");
      return 2;
    }
  }
  if (count < 1) count = 1;

  vorsta::BenchPostgres server;
  std::string location;
  if (postgres) {
    server = vorsta::BenchPostgresArchive("");
    if (server.location.empty()) return 1;
    location = server.location;
    std::printf("PostgreSQL archive\n");
  } else {
    location = (folder / "alarms_bench.sqlite").string();
    if (!reuse || !std::filesystem::exists(location)) {
      for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(location + suffix);
    } else {
      count = 0;  // kept from an earlier run
    }
    std::printf("SQLite archive %s\n", location.c_str());
  }
  if (count > 0) {
    vorsta::ArchiveOpenResult opened = vorsta::OpenArchive(location);
    if (!opened.store) {
      std::fprintf(stderr, "%s\n", opened.error.c_str());
      return 1;
    }
    if (!Generate(*opened.store, count)) return 1;
  }
  MeasureCommand(location, folder, runs);
  MeasureWholeBeacons(location);
  if (!postgres && !reuse) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(location + suffix);
  }
  return 0;
}
