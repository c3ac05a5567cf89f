// The archive over a generated mission: N beacons (default 1,000,000), 60 a pass 10 s apart, a pass
// every 100 minutes, written beforehand as KISS logs of ten passes (a time stamp before each beacon, the
// satellite position before each pass). Import reads and decodes each log and keeps it in one
// transaction, as `vorsta-archive import` does. Prints the import rate, the size per beacon, a trend
// of one channel over everything in 2000 buckets (warm cache), opening a pass, and listing passes.
// `--layouts` also measures the layouts not chosen: a row of 125 numbers, and one packed row a beacon.
// `--postgres` measures the same on a PostgreSQL server the benchmark starts on this machine (or the
// database LOCATION names), and the dashboard's queries through vorsta.channel_series and the view.
// `--memory MB` measures the peak memory of `vorsta-archive import` of a KISS log and a server log of
// MB megabytes each (`--memory-decode MB`: of `vorsta-decode --archive`).
//
//   vorsta_bench_archive [--beacons N] [--folder DIR] [--layouts] [--postgres [LOCATION]]
//   vorsta_bench_archive --memory MB | --memory-decode MB [--folder DIR] [--postgres [LOCATION]]
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_sink.h"
#include "archive/pg_location.h"
#include "bench_postgres.h"
#include "ingest/kiss_log_reader.h"
#include "support/beacon_encoder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBeaconsPerPass = 60;
constexpr int64_t kBeaconSpacing = 10;
constexpr int64_t kPassSpacing = 100 * 60;
constexpr int kPassesPerFile = 10;
constexpr int64_t kMissionStart = 1420070400;  // 2015-01-01

// Time on this process's CPU: the figure that does not depend on what else the machine runs.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int64_t BeaconTime(int64_t n) {
  return kMissionStart + (n / kBeaconsPerPass) * kPassSpacing + (n % kBeaconsPerPass) * kBeaconSpacing;
}

// Raw fields drifting from beacon to beacon with a little noise; channel 0 is the satellite clock.
vorsta::BeaconRawValues RawValues(int64_t n, std::mt19937& random) {
  std::uniform_int_distribution<int> noise(-3, 3);
  vorsta::BeaconRawValues raw{};
  for (size_t c = 0; c < raw.size(); ++c)
    raw[c] = 1000 + static_cast<int64_t>(c) * 7 + (n % 500) + noise(random);
  raw[0] = BeaconTime(n) - 1;
  return raw;
}

// Values of the kinds the beacon conversions give: whole counts, hundredths, fractions of an ADC's
// 2.5 V and calibrated temperatures that no short form holds.
vorsta::BeaconToKeep MakeBeacon(int64_t n, std::mt19937& random) {
  const vorsta::BeaconRawValues raw = RawValues(n, random);
  vorsta::BeaconToKeep beacon;
  beacon.frame = vorsta::EncodeBeaconFrame(raw);
  for (int c = 0; c < vorsta::kChannelCount; ++c) {
    const auto r = static_cast<double>(raw[static_cast<size_t>(c) % raw.size()]);
    switch (c % 4) {
      case 0:
        beacon.value[static_cast<size_t>(c)] = r;
        break;
      case 1:
        beacon.value[static_cast<size_t>(c)] = r / 100;
        break;
      case 2:
        beacon.value[static_cast<size_t>(c)] = r * 2.5 / 4096;
        break;
      default:
        beacon.value[static_cast<size_t>(c)] = (r - 744) / 11.9;
    }
  }
  beacon.value[0] = static_cast<double>(raw[0]);
  beacon.reception = {BeaconTime(n),
                      "QZ9XQ",
                      "mission_" + std::to_string(n / (kBeaconsPerPass * kPassesPerFile)) + ".kss",
                      vorsta::SourceKind::kKissLog,
                      {120, 30, 100}};
  return beacon;
}

int64_t FolderSize(const std::filesystem::path& file) {
  int64_t size = 0;
  for (const char* suffix : {"", "-wal"}) {
    std::error_code ec;
    const auto s = std::filesystem::file_size(file.string() + suffix, ec);
    if (!ec) size += static_cast<int64_t>(s);
  }
  return size;
}

template <typename F>
double MedianMs(int runs, F&& f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    f();
    times.push_back(Ms(Clock::now() - start));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void Append(std::string& log, const std::vector<uint8_t>& bytes) {
  log.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The mission as KISS logs of kPassesPerFile passes each, written before any time is taken.
std::vector<std::filesystem::path> WriteLogs(int64_t count, const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> logs;
  std::mt19937 random(7);
  const int64_t per_file = kBeaconsPerPass * kPassesPerFile;
  std::string log;
  for (int64_t first = 0; first < count; first += per_file) {
    log.clear();
    for (int64_t n = first; n < std::min(count, first + per_file); ++n) {
      if (n % kBeaconsPerPass == 0) {
        const int64_t pass = n / kBeaconsPerPass;
        Append(log, vorsta::EncodeKissInfoFrame("QZ9XQ;" + std::to_string(pass % 360) + ";" +
                                                std::to_string(pass % 90) + ";100"));
      }
      Append(log, vorsta::EncodeKissTimeStamp(BeaconTime(n) * 1000));
      Append(log, vorsta::EncodeKissFrame(vorsta::EncodeBeaconFrame(RawValues(n, random))));
    }
    logs.push_back(folder / ("mission_" + std::to_string(first / per_file) + ".kss"));
    std::FILE* file = std::fopen(logs.back().string().c_str(), "wb");
    if (file == nullptr || std::fwrite(log.data(), 1, log.size(), file) != log.size()) {
      std::fprintf(stderr, "cannot write %s\n", logs.back().string().c_str());
      std::exit(1);
    }
    std::fclose(file);
  }
  return logs;
}

// The size of a PostgreSQL archive's database.
int64_t DatabaseSize(const std::string& location) {
  PGconn* conn = PQconnectdb(location.c_str());
  PGresult* result = PQexec(conn, "SELECT pg_database_size(current_database())");
  const int64_t size = PQresultStatus(result) == PGRES_TUPLES_OK ? std::atoll(PQgetvalue(result, 0, 0)) : 0;
  PQclear(result);
  PQfinish(conn);
  return size;
}

// The queries a dashboard runs on the view of a server archive: a week of one channel with its pass
// and stations, a month of one channel averaged per hour, and a week's beacons counted per day. A
// query that runs past two minutes is cut off and reported as such.
void RunDashboards(const std::string& location, int64_t count) {
  PGconn* conn = PQconnectdb(location.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    std::fprintf(stderr, "dashboard: %s", PQerrorMessage(conn));
    PQfinish(conn);
    return;
  }
  PQclear(PQexec(conn, "SET statement_timeout = 120000"));
  // The server's statistics of the new rows, as its autovacuum gathers them within a minute or so of
  // an import: without them the planner takes the tables for empty.
  PQclear(PQexec(conn, "ANALYZE"));
  const int64_t middle = BeaconTime(count / 2);
  const auto at = [](int64_t t) { return "to_timestamp(" + std::to_string(t) + ")"; };
  const auto series = [&](int64_t days) {
    return "vorsta.channel_series('Battery Volt', " + at(middle) + ", " + at(middle + days * 86400) + ")";
  };
  const struct {
    const char* name;
    std::string sql;
  } queries[] = {
      {"a week of one channel with pass and stations",
       "SELECT s.utc, s.value, b.pass, b.stations FROM " + series(7) +
           " s JOIN vorsta.beacons b ON b.beacon = s.beacon ORDER BY s.utc"},
      {"a month of one channel averaged per hour",
       "SELECT date_trunc('hour', utc) AS hour, avg(value) FROM " + series(30) + " GROUP BY 1 ORDER BY 1"},
      {"a week of one channel (the dashboard's chart)",
       "SELECT utc AS \"time\", value AS \"Battery Volt\" FROM " + series(7) + " ORDER BY utc"},
      {"the view: a week of one channel with pass and stations",
       "SELECT utc, \"Battery Volt\", pass, stations FROM vorsta.beacons WHERE utc >= " + at(middle) +
           " AND utc < " + at(middle + 7 * 86400) + " ORDER BY utc"},
      {"the view: a month of one channel averaged per hour",
       "SELECT date_trunc('hour', utc) AS hour, avg(\"Battery Volt\") FROM vorsta.beacons WHERE utc >= " +
           at(middle) + " AND utc < " + at(middle + 30 * 86400) + " GROUP BY 1 ORDER BY 1"},
      {"a week of beacons counted per day (no channel)",
       "SELECT date_trunc('day', utc) AS day, count(*) FROM vorsta.beacons WHERE utc >= " + at(middle) +
           " AND utc < " + at(middle + 7 * 86400) + " GROUP BY 1 ORDER BY 1"},
  };
  for (const auto& query : queries) {
    // Three runs, the median; a query slower than ten seconds is run once.
    std::vector<double> times;
    int rows = 0;
    std::string error;
    while (times.size() < 3 && error.empty() && (times.empty() || times.back() < 10000)) {
      const auto start = Clock::now();
      PGresult* result = PQexec(conn, query.sql.c_str());
      times.push_back(Ms(Clock::now() - start));
      if (PQresultStatus(result) == PGRES_TUPLES_OK) {
        rows = PQntuples(result);
      } else {
        error = PQresultErrorMessage(result);
      }
      PQclear(result);
    }
    std::sort(times.begin(), times.end());
    if (!error.empty()) {
      std::printf("dashboard: %s: failed after %.0f ms: %s", query.name, times.back(), error.c_str());
    } else {
      std::printf("dashboard: %s: %d rows in %.1f ms (median of %zu)\n", query.name, rows,
                  times[times.size() / 2], times.size());
    }
  }
  PQfinish(conn);
}

// The import reads the mission's logs, written beforehand into log_folder.
int RunArchive(int64_t count, const std::string& location, const std::function<int64_t()>& size_of,
               const std::filesystem::path& log_folder) {
  std::filesystem::remove_all(log_folder);
  std::filesystem::create_directories(log_folder);
  const std::vector<std::filesystem::path> logs = WriteLogs(count, log_folder);
  vorsta::ArchiveOpenResult opened = vorsta::OpenArchive(location);
  if (!opened.store) {
    std::fprintf(stderr, "%s\n", opened.error.c_str());
    return 1;
  }
  vorsta::ArchiveStore& store = *opened.store;
  vorsta::ArchiveSink sink("QZ9XQ");
  int64_t imported = 0;
  const auto start = Clock::now();
  const double start_cpu = CpuSeconds();
  for (const std::filesystem::path& log : logs) {
    const vorsta::FileReadSummary read = vorsta::ReadKissLog(log.string(), sink);
    const vorsta::KeepResult kept = sink.Flush(store);
    if (!read.opened || !read.error.empty() || !kept.ok) {
      std::fprintf(stderr, "%s: %s%s\n", log.string().c_str(), read.error.c_str(), kept.error.c_str());
      return 1;
    }
    imported += kept.summary.beacons_new;
  }
  const double keeping_cpu = CpuSeconds() - start_cpu;
  const Clock::duration keeping = Clock::now() - start;
  std::filesystem::remove_all(log_folder);
  if (imported != count) {
    std::fprintf(stderr, "%lld beacons imported, not %lld\n", static_cast<long long>(imported),
                 static_cast<long long>(count));
    return 1;
  }
  std::printf(
      "import: %lld beacons from KISS logs in %.1f s: %.0f beacons/s; on the CPU %.1f s: %.0f beacons/s "
      "(logs of %d beacons, one transaction each)\n",
      static_cast<long long>(count), Seconds(keeping), static_cast<double>(count) / Seconds(keeping),
      keeping_cpu, static_cast<double>(count) / keeping_cpu, kBeaconsPerPass * kPassesPerFile);

  const vorsta::TimeRange all{kMissionStart, BeaconTime(count - 1) + 1};
  vorsta::TrendResult trend;
  const double trend_cpu_start = CpuSeconds();
  const double trend_ms = MedianMs(5, [&] { trend = vorsta::Trend(store, 26, all, 2000); });
  const double trend_cpu_ms = (CpuSeconds() - trend_cpu_start) * 1000 / 5;
  int64_t values = 0;
  for (const auto& bucket : trend.buckets) values += bucket.count;
  std::printf(
      "trend: channel 26 over all in 2000 buckets: %.1f ms (warm, median of 5; %.1f ms on the CPU on "
      "average; %lld values)\n",
      trend_ms, trend_cpu_ms, static_cast<long long>(values));

  vorsta::PassesResult passes;
  const double passes_ms = MedianMs(3, [&] { passes = vorsta::ListPasses(store, all); });
  std::printf("passes: all %zu listed in %.0f ms\n", passes.passes.size(), passes_ms);

  std::vector<vorsta::TelemetryRecord> records;
  std::mt19937 pick(11);
  std::vector<double> opens;
  for (int i = 0; i < 50 && !passes.passes.empty(); ++i) {
    const auto& pass = passes.passes[pick() % passes.passes.size()];
    opens.push_back(MedianMs(1, [&] { vorsta::LoadPass(store, pass, records); }));
  }
  std::sort(opens.begin(), opens.end());
  if (!opens.empty()) {
    std::printf("open pass: %zu records, median %.2f ms, slowest %.2f ms (50 random passes)\n",
                records.size(), opens[opens.size() / 2], opens.back());
  }

  opened.store.reset();
  if (vorsta::IsPostgresLocation(location)) RunDashboards(location, count);
  const int64_t size = size_of();
  std::printf("size: %.1f MB, %.0f bytes a beacon\n", static_cast<double>(size) / 1e6,
              static_cast<double>(size) / static_cast<double>(count));
  return 0;
}

int RunSqlite(int64_t count, const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / "bench_archive.sqlite";
  // A stopped run's write-ahead log would be taken for the new archive's.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  const int status = RunArchive(
      count, file.string(), [&] { return FolderSize(file); }, folder / "bench_archive_logs");
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  return status;
}

int RunPostgres(int64_t count, const std::string& given_location) {
  const vorsta::BenchPostgres archive = vorsta::BenchPostgresArchive(given_location);
  if (archive.location.empty()) return 1;
  const std::string& location = archive.location;
  std::printf("PostgreSQL archive:\n");
  return RunArchive(
      count, location, [&] { return DatabaseSize(location); },
      std::filesystem::temp_directory_path() / "vorsta_bench_archive_logs");
}

// The layouts not chosen, in plain SQL over the same values.
void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), error);
    sqlite3_free(error);
  }
}

void RunLayout(const char* name, int64_t count, const std::filesystem::path& folder, bool wide) {
  const std::filesystem::path file = folder / "bench_layout.sqlite";
  std::filesystem::remove(file);
  sqlite3* db = nullptr;
  sqlite3_open(file.string().c_str(), &db);
  Exec(db, "PRAGMA journal_mode = WAL");
  std::string create =
      "CREATE TABLE beacon(id INTEGER PRIMARY KEY, time INTEGER NOT NULL, frame BLOB NOT NULL";
  std::string insert = "INSERT INTO beacon VALUES (NULL, ?1, ?2";
  if (wide) {
    for (int c = 0; c < vorsta::kChannelCount; ++c) {
      create += ", c" + std::to_string(c) + " REAL";
      insert += ", ?" + std::to_string(c + 3);
    }
  } else {
    create += ", channels BLOB NOT NULL";
    insert += ", ?3";
  }
  Exec(db, create + "); CREATE INDEX beacon_by_time ON beacon(time)");
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &stmt, nullptr);
  std::mt19937 random(7);
  Clock::duration keeping{};
  for (int64_t first = 0; first < count; first += 600) {
    std::vector<vorsta::BeaconToKeep> batch;
    for (int64_t n = first; n < std::min(count, first + 600); ++n) batch.push_back(MakeBeacon(n, random));
    const auto start = Clock::now();
    Exec(db, "BEGIN");
    for (const auto& beacon : batch) {
      sqlite3_bind_int64(stmt, 1, *beacon.reception.unix_time);
      sqlite3_bind_blob(stmt, 2, beacon.frame.data(), static_cast<int>(beacon.frame.size()), SQLITE_STATIC);
      if (wide) {
        for (int c = 0; c < vorsta::kChannelCount; ++c)
          sqlite3_bind_double(stmt, c + 3, beacon.value[static_cast<size_t>(c)]);
      } else {
        sqlite3_bind_blob(stmt, 3, beacon.value.data(), static_cast<int>(sizeof beacon.value), SQLITE_STATIC);
      }
      sqlite3_step(stmt);
      sqlite3_reset(stmt);
    }
    Exec(db, "COMMIT");
    keeping += Clock::now() - start;
  }
  sqlite3_finalize(stmt);
  const std::string query =
      wide ? "SELECT time, c26 FROM beacon ORDER BY time" : "SELECT time, channels FROM beacon ORDER BY time";
  sqlite3_prepare_v2(db, query.c_str(), -1, &stmt, nullptr);
  double sum = 0;
  const double trend_ms = MedianMs(3, [&] {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      if (wide) {
        sum += sqlite3_column_double(stmt, 1);
      } else {
        double value = 0;
        std::memcpy(&value, static_cast<const char*>(sqlite3_column_blob(stmt, 1)) + 26 * sizeof(double),
                    sizeof value);
        sum += value;
      }
    }
    sqlite3_reset(stmt);
  });
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  std::printf("layout %s: import %.0f beacons/s, one channel over all %.0f ms, %.0f bytes a beacon\n", name,
              static_cast<double>(count) / Seconds(keeping), trend_ms,
              static_cast<double>(FolderSize(file)) / static_cast<double>(count));
  std::filesystem::remove(file);
}

}  // namespace

// Peak memory of `vorsta-archive import` (or `vorsta-decode --archive`) of one big log, measured on
// the child process: the log (KISS with a time stamp before each beacon, or a server log) is written
// in the folder first, MB megabytes of it.
int RunMemory(int64_t megabytes, const std::filesystem::path& folder, const std::string& location,
              bool decode) {
  std::filesystem::create_directories(folder);
  std::mt19937 random(7);
  const std::filesystem::path kiss = folder / "big.kss";
  const std::filesystem::path server = folder / "big.log";
  {
    std::FILE* kiss_file = std::fopen(kiss.string().c_str(), "wb");
    std::FILE* server_file = std::fopen(server.string().c_str(), "wb");
    std::string kiss_block;
    std::string server_block;
    const auto limit = static_cast<size_t>(megabytes) << 20;
    size_t kiss_size = 0;
    size_t server_size = 0;
    for (int64_t n = 0; kiss_size < limit || server_size < limit; ++n) {
      const std::vector<uint8_t> frame = vorsta::EncodeBeaconFrame(RawValues(n, random));
      if (kiss_size < limit) {
        Append(kiss_block, vorsta::EncodeKissTimeStamp(BeaconTime(n) * 1000));
        Append(kiss_block, vorsta::EncodeKissFrame(frame));
      }
      if (server_size < limit) {
        char stamp[32];
        const std::time_t t = BeaconTime(n);
        std::tm utc{};
        gmtime_r(&t, &utc);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &utc);
        server_block += stamp;
        for (const uint8_t byte : frame) {
          constexpr char kHex[] = "0123456789ABCDEF";
          server_block += kHex[byte >> 4];
          server_block += kHex[byte & 0xF];
        }
        server_block += "\r\n";
      }
      if (kiss_block.size() > (1 << 20) || server_block.size() > (1 << 20)) {
        kiss_size += std::fwrite(kiss_block.data(), 1, kiss_block.size(), kiss_file);
        server_size += std::fwrite(server_block.data(), 1, server_block.size(), server_file);
        kiss_block.clear();
        server_block.clear();
      }
    }
    std::fclose(kiss_file);
    std::fclose(server_file);
  }
  for (const auto& log : {kiss, server}) {
    const std::string archive = location.empty() ? (folder / "memory.sqlite").string() : location;
    if (location.empty()) {
      for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(archive + suffix);
    }
    const auto start = Clock::now();
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
      if (decode) {
        execl(VORSTA_DECODE_EXE, VORSTA_DECODE_EXE, "--archive", archive.c_str(), log.string().c_str(),
              nullptr);
      } else {
        execl(VORSTA_ARCHIVE_EXE, VORSTA_ARCHIVE_EXE, "--archive", archive.c_str(), "import",
              log.string().c_str(), nullptr);
      }
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::printf("memory: %s of %lld MB by %s: peak %.1f MB (exit status %d, %.0f s)\n",
                log.filename().string().c_str(), static_cast<long long>(megabytes),
                decode ? "vorsta-decode --archive" : "vorsta-archive import",
                static_cast<double>(usage.ru_maxrss) / 1024, WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                Seconds(Clock::now() - start));
    if (location.empty()) {
      for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(archive + suffix);
    }
  }
  std::filesystem::remove(kiss);
  std::filesystem::remove(server);
  return 0;
}

// The storage layouts compared before one was chosen (see src/archive/period_columns.h), with the
// figures they gave at 1,000,000 beacons; --layouts measures the two SQLite alternatives again.
constexpr const char* kLayoutsCompared =
    "layouts compared (1,000,000 beacons unless said):\n"
    "  SQLite, days in pieces, a packed column a channel (chosen): see the figures above\n"
    "  SQLite, a row of 125 REAL columns a beacon: 1,384 bytes a beacon, one channel of all 1,679 ms\n"
    "  SQLite, 125 doubles in one BLOB a beacon: 1,384 bytes a beacon, one channel of all 2,113 ms\n"
    "  PostgreSQL, an hour a row of float8[] a channel (1.5): 1,911 bytes a beacon, trend 862 ms,\n"
    "    listing passes 9.6 s, a month of one channel through the view 274 ms\n"
    "  PostgreSQL, days in pieces, a float8[] column a channel compressed by the server (chosen):\n"
    "    see the figures above; at 100,000 beacons its values take 567 bytes a beacon, and the view\n"
    "    reads a month of one channel in 520 ms when it searches each beacon's place in its piece's\n"
    "    list instead of keeping it\n";

int main(int argc, char** argv) {
  int64_t count = 1000000;
  std::filesystem::path folder = std::filesystem::temp_directory_path();
  bool layouts = false;
  bool postgres = false;
  int64_t memory_megabytes = 0;
  bool memory_decode = false;
  std::string postgres_location;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--beacons" && i + 1 < argc) {
      count = std::max<int64_t>(1, std::atoll(argv[++i]));
    } else if (arg == "--folder" && i + 1 < argc) {
      folder = argv[++i];
    } else if (arg == "--layouts") {
      layouts = true;
    } else if ((arg == "--memory" || arg == "--memory-decode") && i + 1 < argc) {
      memory_megabytes = std::max<int64_t>(1, std::atoll(argv[++i]));
      memory_decode = arg == "--memory-decode";
    } else if (arg == "--postgres") {
      postgres = true;
      if (i + 1 < argc && argv[i + 1][0] != '-') postgres_location = argv[++i];
    } else {
      std::fprintf(
          stderr,
          "usage: vorsta_bench_archive [--beacons N] [--folder DIR] [--layouts] [--postgres [LOCATION]]\n"
          "       vorsta_bench_archive --memory MB | --memory-decode MB [--folder DIR] [--postgres "
          "[LOCATION]]\n");
      return 2;
    }
  }
  if (memory_megabytes > 0) {
    if (!postgres) return RunMemory(memory_megabytes, folder / "vorsta_bench_memory", "", memory_decode);
    const vorsta::BenchPostgres archive = vorsta::BenchPostgresArchive(postgres_location);
    if (archive.location.empty()) return 1;
    return RunMemory(memory_megabytes, folder / "vorsta_bench_memory", archive.location, memory_decode);
  }
  if (postgres) {
    const int status = RunPostgres(count, postgres_location);
    std::printf("%s", kLayoutsCompared);
    return status;
  }
  const int status = RunSqlite(count, folder);
  std::printf("%s", kLayoutsCompared);
  if (status == 0 && layouts) {
    RunLayout("row of 125 REAL columns", count, folder, true);
    RunLayout("125 doubles in one BLOB a beacon", count, folder, false);
  }
  return status;
}
