#include "archive/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <numeric>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>

#include "decode/beacon_layout.h"
#include "ingest/field_readers.h"
#include "ingest/frame_buffer.h"

namespace vorsta {

namespace {

// Beacons are kept in day-long periods. Each import adds to a period a piece of its new beacons: one row
// listing them and one packed row per channel, so that keeping a log writes the new beacons only. The
// pieces of a period follow each other in time; a beacon that would fall between kept ones, or a change
// to a kept one, rewrites the period as one piece. A trend reads one channel's row of each piece; a pass
// reads the channel rows of the piece or two that hold it.
constexpr int64_t kPeriodSeconds = 86400;
// A period of this many pieces is merged into one when it grows again (a live session adds a piece a
// second while beacons come in).
constexpr size_t kMaxPieces = 8;
// A channel row's id is piece * kChunkStride + channel: the rows of a piece lie side by side in channel
// order, a new piece's at the end of the table, and a row is found without an index. A row of many
// beacons is kilobytes: a table keyed by its rowid spills it into overflow pages without gaps.
constexpr int64_t kChunkStride = 128;
static_assert(kChunkStride >= kChannelCount);

// Opening reads the header and the schema: another writer's transaction delays it only briefly.
constexpr int kOpenBusyTimeoutMs = 5000;
constexpr size_t kMaxProblems = 100;

constexpr std::string_view kFormatName = "VORSTA telemetry archive";

constexpr const char* kSchema = R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE beacon(
  id INTEGER PRIMARY KEY,
  time INTEGER NOT NULL,
  time_source INTEGER NOT NULL,
  hash INTEGER NOT NULL,
  frame BLOB NOT NULL);
CREATE INDEX beacon_by_hash ON beacon(hash);
CREATE INDEX beacon_by_time ON beacon(time);
CREATE TABLE station(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
CREATE TABLE source(id INTEGER PRIMARY KEY, name TEXT NOT NULL, kind INTEGER NOT NULL, UNIQUE(name, kind));
CREATE TABLE reception(
  id INTEGER PRIMARY KEY,
  beacon INTEGER NOT NULL,
  time INTEGER,
  station INTEGER NOT NULL,
  source INTEGER NOT NULL,
  az REAL NOT NULL,
  el REAL NOT NULL,
  illum REAL NOT NULL);
CREATE UNIQUE INDEX reception_once ON reception(beacon, source, station, ifnull(time, 'none'));
CREATE TABLE piece(
  id INTEGER PRIMARY KEY,
  period INTEGER NOT NULL,
  first_time INTEGER NOT NULL,
  last_time INTEGER NOT NULL,
  beacons BLOB NOT NULL);
CREATE INDEX piece_by_period ON piece(period, id);
CREATE TABLE channel_chunk(
  id INTEGER PRIMARY KEY,
  piece INTEGER NOT NULL,
  channel INTEGER NOT NULL,
  data BLOB NOT NULL);
)sql";

int64_t PeriodOf(int64_t time) {
  return time >= 0 ? time / kPeriodSeconds : -((-time - 1) / kPeriodSeconds) - 1;
}

// The key that finds earlier copies of a frame: the satellite clock's raw field (channel 0, 0 when the
// frame is too short) in the high half, a hash of the bytes in the low half; the bytes themselves
// decide. Beacons received one after another have neighbouring keys, so an import of a pass adds to a
// few pages of the key's index instead of one page a beacon.
int64_t FrameHash(std::span<const uint8_t> bytes) {
  // Eight bytes a step, each step multiplied and folded: the key of a beacon costs a few dozen steps.
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  uint64_t hash = bytes.size() * kMultiplier;
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    // Little-endian on every machine: the keys are kept in the archive file.
    uint64_t word = 0;
    for (size_t b = 8; b-- > 0;) word = (word << 8) | bytes[i + b];
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
  }
  for (; i < bytes.size(); ++i) {
    hash = (hash ^ bytes[i]) * kMultiplier;
    hash ^= hash >> 29;
  }
  constexpr BeaconField kClock = kBeaconLayout[0];
  static_assert(kClock.channel == 0 && kClock.reader == FieldReader::kU32);
  const uint64_t clock = ReadU32(FrameBuffer(bytes), kClock.index).value_or(0);
  return std::bit_cast<int64_t>((clock << 32) | ((hash ^ (hash >> 32)) & 0xFFFFFFFFu));
}

std::span<const uint8_t> AsBytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, const char* sql) {
    rc_ = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)), rc_(other.rc_) {}
  Statement& operator=(Statement&& other) noexcept {
    std::swap(stmt_, other.stmt_);
    rc_ = other.rc_;
    return *this;
  }

  bool Prepared() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }

  Statement& Bind(int index, int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  Statement& Bind(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
    return *this;
  }
  Statement& Bind(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // An empty blob is bound as one: a null pointer would bind SQL NULL.
  Statement& Bind(int index, std::span<const uint8_t> bytes) {
    if (bytes.empty()) {
      sqlite3_bind_zeroblob(stmt_, index, 0);
    } else {
      sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_STATIC);
    }
    return *this;
  }
  Statement& BindOptional(int index, const std::optional<int64_t>& value) {
    if (value) return Bind(index, *value);
    sqlite3_bind_null(stmt_, index);
    return *this;
  }

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return sqlite3_step(stmt_); }
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

  int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  double Real(int column) const { return sqlite3_column_double(stmt_, column); }
  bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text == nullptr ? std::string()
                           : std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
  }
  std::span<const uint8_t> Blob(int column) const {
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
    const auto size = static_cast<size_t>(sqlite3_column_bytes(stmt_, column));
    return data == nullptr ? std::span<const uint8_t>() : std::span<const uint8_t>(data, size);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

// Resets the statement when a use of it ends, however it ends.
class Use {
 public:
  explicit Use(Statement& statement) : statement_(statement) {}
  ~Use() { statement_.Reset(); }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  Statement* operator->() { return &statement_; }

 private:
  Statement& statement_;
};

std::string ErrorOf(sqlite3* db) { return sqlite3_errmsg(db); }

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message != nullptr ? message : ErrorOf(db);
  sqlite3_free(message);
  return false;
}

// What the first 100 bytes of an SQLite file say, read without SQLite so that nothing is written.
struct FileHeader {
  bool sqlite = false;
  uint32_t page_size = 0;
  uint32_t page_count = 0;  // 0 when the header does not vouch for it
  uint32_t application_id = 0;
  uint32_t user_version = 0;
};

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

std::optional<FileHeader> ReadHeader(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  unsigned char bytes[100] = {};
  size_t have = 0;
  while (have < sizeof bytes) {
    const ssize_t got = ::read(fd, bytes + have, sizeof bytes - have);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    have += static_cast<size_t>(got);
  }
  ::close(fd);
  FileHeader header;
  if (have < sizeof bytes || std::memcmp(bytes, "SQLite format 3", 16) != 0) return header;
  header.sqlite = true;
  const uint32_t size_field = (uint32_t{bytes[16]} << 8) | bytes[17];
  header.page_size = size_field == 1 ? 65536 : size_field;
  // The page count is valid only while the change counter and "version valid for" agree.
  if (BigEndian32(bytes + 24) == BigEndian32(bytes + 92)) header.page_count = BigEndian32(bytes + 28);
  header.user_version = BigEndian32(bytes + 60);
  header.application_id = BigEndian32(bytes + 68);
  return header;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

std::string NewerVersion(const std::string& path, int64_t version) {
  return Quoted(path) + " was written by a newer version of this program (archive version " +
         std::to_string(version) + "; this one reads up to " + std::to_string(kSqliteSchemaVersion) + ")";
}

// Archives of version 1 kept hour-long rows of every channel, rewritten whole by each import; their
// logs are imported again into a new archive.
std::string OlderVersion(const std::string& path, int64_t version) {
  return Quoted(path) + " was written by an earlier version of this program (archive version " +
         std::to_string(version) + "; this one reads version " + std::to_string(kSqliteSchemaVersion) +
         "): import its logs into a new archive";
}

// Refuses what is not an archive of ours before SQLite opens it for writing.
std::string CheckExistingFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Quoted(path) + ": " + std::strerror(errno);
  if (!S_ISREG(info.st_mode)) return Quoted(path) + " is not a file";
  std::string error;
  const auto header = ReadHeader(path, error);
  if (!header) return Quoted(path) + ": " + error;
  if (!header->sqlite) return Quoted(path) + " is not a VORSTA archive (not an SQLite database)";
  if (header->application_id != static_cast<uint32_t>(kSqliteApplicationId)) {
    return Quoted(path) + " is an SQLite database but not a VORSTA archive";
  }
  // Refused before SQLite opens it, which could leave its write-ahead files beside it.
  if (header->user_version > kSqliteSchemaVersion) return NewerVersion(path, header->user_version);
  if (header->user_version >= 1 && header->user_version < kSqliteSchemaVersion) {
    return OlderVersion(path, header->user_version);
  }
  // With a write-ahead log beside it, the log holds pages the file does not have yet.
  struct stat wal {};
  const bool has_wal = ::stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
  if (!has_wal && header->page_count != 0 &&
      static_cast<uint64_t>(info.st_size) < uint64_t{header->page_count} * header->page_size) {
    return Quoted(path) + " is truncated (a damaged VORSTA archive)";
  }

  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK)
    return Quoted(path) + ": " + (db ? ErrorOf(db.get()) : std::string(sqlite3_errstr(rc)));
  sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
  Statement version(db.get(), "PRAGMA user_version");
  if (!version.Prepared() || version.Step() != SQLITE_ROW) {
    return Quoted(path) + " cannot be read as a VORSTA archive: " + ErrorOf(db.get());
  }
  const int64_t schema = version.Int(0);
  if (schema > kSqliteSchemaVersion) return NewerVersion(path, schema);
  Statement format(db.get(), "SELECT value FROM meta WHERE key = 'format'");
  if (schema < 1 || !format.Prepared() || format.Step() != SQLITE_ROW || format.Text(0) != kFormatName) {
    return Quoted(path) + " is not a complete VORSTA archive";
  }
  if (schema < kSqliteSchemaVersion) return OlderVersion(path, schema);
  return {};
}

// A new archive is built under a temporary name and linked into place, so a process killed while
// creating it never leaves a half-made file under the real name, and two processes creating the same
// archive at once end up with one.
std::string CreateArchiveFile(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot create the folder '" + folder.string() + "': " + ec.message();

  const std::string temporary = path + ".new-" + std::to_string(::getpid());
  std::filesystem::remove(temporary, ec);
  std::string error;
  {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(temporary.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
      error = db ? ErrorOf(db.get()) : sqlite3_errstr(rc);
    } else {
      const std::string pragmas =
          "PRAGMA journal_mode = WAL; PRAGMA application_id = " + std::to_string(kSqliteApplicationId) +
          "; PRAGMA user_version = " + std::to_string(kSqliteSchemaVersion) + ";";
      const std::string meta = "INSERT INTO meta VALUES ('format', '" + std::string(kFormatName) + "');";
      if (Exec(db.get(), "BEGIN", error) && Exec(db.get(), kSchema, error) &&
          Exec(db.get(), meta.c_str(), error) && Exec(db.get(), "COMMIT", error)) {
        Exec(db.get(), pragmas.c_str(), error);
      }
    }
  }
  if (error.empty() && ::link(temporary.c_str(), path.c_str()) != 0 && errno != EEXIST) {
    error = std::strerror(errno);
  }
  std::filesystem::remove(temporary, ec);
  std::filesystem::remove(temporary + "-wal", ec);
  std::filesystem::remove(temporary + "-shm", ec);
  if (!error.empty()) return "cannot create the archive " + Quoted(path) + ": " + error;
  return {};
}

// Beacons in time order (then by id) and their channels, column by column.
struct Columns {
  std::vector<PeriodBeacon> beacons;
  std::array<std::vector<double>, kChannelCount> values;

  bool Empty() const { return beacons.empty(); }
  void Clear() {
    beacons.clear();
    for (std::vector<double>& column : values) column.clear();
  }
  std::optional<size_t> Find(int64_t id) const {
    for (size_t i = 0; i < beacons.size(); ++i) {
      if (beacons[i].id == id) return i;
    }
    return std::nullopt;
  }
  void Add(const PeriodBeacon& beacon, const std::array<double, kChannelCount>& value) {
    beacons.push_back(beacon);
    for (size_t c = 0; c < values.size(); ++c) values[c].push_back(value[c]);
  }
  void Append(const Columns& more) {
    beacons.insert(beacons.end(), more.beacons.begin(), more.beacons.end());
    for (size_t c = 0; c < values.size(); ++c)
      values[c].insert(values[c].end(), more.values[c].begin(), more.values[c].end());
  }
  std::array<double, kChannelCount> Remove(size_t index) {
    std::array<double, kChannelCount> value{};
    beacons.erase(beacons.begin() + static_cast<std::ptrdiff_t>(index));
    for (size_t c = 0; c < values.size(); ++c) {
      value[c] = values[c][index];
      values[c].erase(values[c].begin() + static_cast<std::ptrdiff_t>(index));
    }
    return value;
  }
  void Sort() {
    std::vector<size_t> order(beacons.size());
    std::iota(order.begin(), order.end(), size_t{0});
    const auto earlier = [this](size_t a, size_t b) {
      return beacons[a].time != beacons[b].time ? beacons[a].time < beacons[b].time
                                                : beacons[a].id < beacons[b].id;
    };
    if (std::is_sorted(order.begin(), order.end(), earlier)) return;
    std::sort(order.begin(), order.end(), earlier);
    std::vector<PeriodBeacon> sorted_beacons;
    sorted_beacons.reserve(order.size());
    for (const size_t i : order) sorted_beacons.push_back(beacons[i]);
    beacons = std::move(sorted_beacons);
    std::vector<double> column(order.size());
    for (std::vector<double>& values_of_channel : values) {
      for (size_t i = 0; i < order.size(); ++i) column[i] = values_of_channel[order[i]];
      values_of_channel.swap(column);
    }
  }
};

// A kept piece of a period, as its row in the piece table says.
struct PieceRow {
  int64_t id = 0;
  int64_t first_time = 0;
  int64_t last_time = 0;
};

// What a transaction does to one period: new beacons to add as a piece, or, once a kept beacon of it
// changes, the whole period loaded to be written again as one piece.
struct PeriodChange {
  std::vector<PieceRow> pieces;  // as kept, in order
  Columns added;                 // new beacons, while the period is not loaded
  bool loaded = false;
  Columns all;  // every beacon of the period, once loaded
};

// How long a writer waits for another writer's transaction, and what it tells meanwhile. SQLite
// calls OnBusy while the lock is taken; returning 0 gives up.
struct LockWait {
  int limit_seconds = 30;  // -1: no limit
  std::function<void(int64_t)> waiting;
  std::chrono::steady_clock::time_point since;
  int64_t told = 0;  // the last ten seconds told

  static int OnBusy(void* self, int count) {
    auto& wait = *static_cast<LockWait*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) {
      wait.since = now;
      wait.told = 0;
    }
    const int64_t waited = std::chrono::duration_cast<std::chrono::seconds>(now - wait.since).count();
    if (wait.limit_seconds >= 0 && waited >= wait.limit_seconds) return 0;
    if (waited / 10 > wait.told) {
      wait.told = waited / 10;
      if (wait.waiting) wait.waiting(waited);
    }
    // Short sleeps at first: most waits are for a transaction of a few milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(count < 10 ? 1 : count < 50 ? 10 : 50));
    return 1;
  }
};

class SqliteStore : public ArchiveStore {
 public:
  SqliteStore(std::string path, Db db, const ArchiveOpenOptions& options)
      : path_(std::move(path)), db_(std::move(db)) {
    wait_.limit_seconds = options.wait_seconds;
    wait_.waiting = options.waiting;
    sqlite3_busy_handler(db_.get(), &LockWait::OnBusy, &wait_);
  }

  std::string Prepare() {
    std::string error;
    // A write-ahead log of up to 64 MiB before its pages go into the archive file: the pages of the
    // latest day and of the frame keys, changed by import after import, are copied once, not every file.
    if (!Exec(db_.get(),
              "PRAGMA synchronous = NORMAL; PRAGMA cache_size = -65536; PRAGMA wal_autocheckpoint = 16384; "
              "PRAGMA foreign_keys = OFF;",
              error))
      return error;
    struct Entry {
      Statement* statement;
      const char* sql;
    };
    const Entry entries[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&find_frame_, "SELECT id, time, time_source, frame FROM beacon WHERE hash = ?1"},
        {&insert_beacon_, "INSERT INTO beacon(time, time_source, hash, frame) VALUES (?1, ?2, ?3, ?4)"},
        {&update_beacon_time_, "UPDATE beacon SET time = ?2, time_source = ?3 WHERE id = ?1"},
        {&find_station_, "SELECT id FROM station WHERE name = ?1"},
        {&insert_station_, "INSERT INTO station(name) VALUES (?1)"},
        {&find_source_, "SELECT id FROM source WHERE name = ?1 AND kind = ?2"},
        {&insert_source_, "INSERT INTO source(name, kind) VALUES (?1, ?2)"},
        {&insert_reception_,
         "INSERT OR IGNORE INTO reception(beacon, time, station, source, az, el, illum) "
         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"},
        {&period_pieces_, "SELECT id, first_time, last_time FROM piece WHERE period = ?1 ORDER BY id"},
        {&piece_beacons_, "SELECT beacons FROM piece WHERE id = ?1"},
        {&piece_chunks_, "SELECT channel, data FROM channel_chunk WHERE id BETWEEN ?1 AND ?2 ORDER BY id"},
        {&insert_piece_, "INSERT INTO piece(period, first_time, last_time, beacons) VALUES (?1, ?2, ?3, ?4)"},
        {&insert_chunk_, "INSERT INTO channel_chunk(id, piece, channel, data) VALUES (?1, ?2, ?3, ?4)"},
        {&delete_piece_, "DELETE FROM piece WHERE id = ?1"},
        {&delete_piece_chunks_, "DELETE FROM channel_chunk WHERE id BETWEEN ?1 AND ?2"},
        {&pieces_in_range_,
         "SELECT id FROM piece WHERE period BETWEEN ?1 AND ?2 AND last_time >= ?3 AND first_time < ?4 "
         "ORDER BY period, id"},
        {&channel_in_range_,
         "SELECT p.id, p.beacons, c.data FROM piece p LEFT JOIN channel_chunk c ON c.id = p.id * ?6 + ?1 "
         "WHERE p.period BETWEEN ?2 AND ?3 AND p.last_time >= ?4 AND p.first_time < ?5 "
         "ORDER BY p.period, p.id"},
        {&beacon_times_, "SELECT time FROM beacon WHERE time >= ?1 AND time < ?2 ORDER BY time"},
        {&time_before_, "SELECT max(time) FROM beacon WHERE time < ?1"},
        {&time_from_, "SELECT min(time) FROM beacon WHERE time >= ?1"},
        {&stations_,
         "SELECT DISTINCT s.name FROM beacon b JOIN reception r ON r.beacon = b.id JOIN station s ON s.id = "
         "r.station WHERE b.time >= ?1 AND b.time < ?2 AND s.name <> '' ORDER BY s.name"},
        {&receptions_,
         "SELECT r.time, s.name, src.name, src.kind, r.az, r.el, r.illum FROM reception r "
         "JOIN station s ON s.id = r.station JOIN source src ON src.id = r.source WHERE r.beacon = ?1 "
         "ORDER BY r.time IS NULL, r.time, r.id"},
    };
    for (const Entry& entry : entries) {
      *entry.statement = Statement(db_.get(), entry.sql);
      if (!entry.statement->Prepared()) return ErrorOf(db_.get());
    }
    return {};
  }

  const std::string& Location() const override { return path_; }

  KeepResult Keep(std::span<const BeaconToKeep> beacons) override {
    KeepResult result;
    if (std::string error = Begin(); !error.empty()) {
      result.error = error;
      return result;
    }
    periods_.clear();
    station_ids_.clear();
    source_ids_.clear();
    std::string error;
    for (const BeaconToKeep& beacon : beacons) {
      if (!KeepOne(beacon, result.summary, error)) break;
    }
    if (error.empty()) error = WritePeriods();
    periods_.clear();
    if (error.empty()) {
      Use commit(commit_);
      if (commit->Step() != SQLITE_DONE) error = ErrorOf(db_.get());
    }
    if (!error.empty()) {
      // After a failed COMMIT SQLite may have rolled back already; a second one then fails harmlessly.
      Use rollback(rollback_);
      rollback->Step();
      result.error = "cannot keep beacons in " + Quoted(path_) + ": " + error;
      result.summary = {};
      return result;
    }
    result.ok = true;
    return result;
  }

  StoreStatus ForEachBeaconTime(const TimeRange& range,
                                const std::function<bool(std::span<const int64_t>)>& block) override {
    Use times(beacon_times_);
    times->Bind(1, range.from).Bind(2, range.to);
    std::vector<int64_t> buffer;
    buffer.reserve(4096);
    int rc = 0;
    while ((rc = times->Step()) == SQLITE_ROW) {
      buffer.push_back(times->Int(0));
      if (buffer.size() == buffer.capacity()) {
        if (!block(buffer)) return {};
        buffer.clear();
      }
    }
    if (rc == SQLITE_DONE && !buffer.empty()) block(buffer);
    return Status(rc);
  }

  std::optional<int64_t> BeaconTimeBefore(int64_t t) override { return OneTime(time_before_, t); }
  std::optional<int64_t> BeaconTimeFrom(int64_t t) override { return OneTime(time_from_, t); }

  StoreStatus Stations(const TimeRange& range, std::vector<std::string>& stations) override {
    stations.clear();
    Use query(stations_);
    query->Bind(1, range.from).Bind(2, range.to);
    int rc = 0;
    while ((rc = query->Step()) == SQLITE_ROW) stations.push_back(query->Text(0));
    return Status(rc);
  }

  StoreStatus ForEachBeacon(const TimeRange& range,
                            const std::function<bool(const ArchivedBeacon&)>& callback) override {
    if (range.to <= range.from) return {};
    // The pieces are collected first: loading one uses the piece statements again.
    std::vector<int64_t> pieces;
    {
      Use query(pieces_in_range_);
      query->Bind(1, PeriodOf(range.from))
          .Bind(2, PeriodOf(range.to - 1))
          .Bind(3, range.from)
          .Bind(4, range.to);
      int rc = 0;
      while ((rc = query->Step()) == SQLITE_ROW) pieces.push_back(query->Int(0));
      if (rc != SQLITE_DONE) return Status(rc);
    }
    ArchivedBeacon beacon;
    Columns columns;
    for (const int64_t piece : pieces) {
      columns.Clear();
      if (std::string error = LoadPiece(piece, columns); !error.empty()) return {false, error};
      for (size_t i = 0; i < columns.beacons.size(); ++i) {
        const PeriodBeacon& kept = columns.beacons[i];
        if (kept.time < range.from || kept.time >= range.to) continue;
        beacon.id = kept.id;
        beacon.time = kept.time;
        beacon.time_source = kept.time_source;
        for (size_t c = 0; c < columns.values.size(); ++c) beacon.value[c] = columns.values[c][i];
        if (!callback(beacon)) return {};
      }
    }
    return {};
  }

  StoreStatus ForEachChannelValue(
      int channel, const TimeRange& range,
      const std::function<void(std::span<const int64_t>, std::span<const double>)>& block) override {
    if (!IsChannel(channel)) return {false, "no channel " + std::to_string(channel)};
    if (range.to <= range.from) return {};
    Use rows(channel_in_range_);
    rows->Bind(1, int64_t{channel})
        .Bind(2, PeriodOf(range.from))
        .Bind(3, PeriodOf(range.to - 1))
        .Bind(4, range.from)
        .Bind(5, range.to)
        .Bind(6, kChunkStride);
    std::vector<int64_t> times;
    std::vector<double> values;
    std::vector<double> selected;
    int rc = 0;
    while ((rc = rows->Step()) == SQLITE_ROW) {
      const auto beacons = UnpackBeacons(rows->Blob(1));
      if (rows->IsNull(2) || !beacons || !UnpackValues(rows->Blob(2), values) ||
          values.size() != beacons->size()) {
        return Damaged(rows->Int(0));
      }
      times.clear();
      selected.clear();
      for (size_t i = 0; i < beacons->size(); ++i) {
        const int64_t time = (*beacons)[i].time;
        if (time < range.from || time >= range.to) continue;
        times.push_back(time);
        selected.push_back(values[i]);
      }
      if (!times.empty()) block(times, selected);
    }
    return Status(rc);
  }

  StoreStatus Receptions(int64_t beacon_id, std::vector<Reception>& receptions) override {
    receptions.clear();
    Use query(receptions_);
    query->Bind(1, beacon_id);
    int rc = 0;
    while ((rc = query->Step()) == SQLITE_ROW) {
      Reception reception;
      if (!query->IsNull(0)) reception.unix_time = query->Int(0);
      reception.station = query->Text(1);
      reception.source = query->Text(2);
      reception.kind = static_cast<SourceKind>(query->Int(3));
      reception.position = {query->Real(4), query->Real(5), query->Real(6)};
      receptions.push_back(std::move(reception));
    }
    return Status(rc);
  }

  CheckReport Check() override;

 private:
  StoreStatus Status(int rc) const {
    if (rc == SQLITE_DONE || rc == SQLITE_OK) return {};
    return {false, Quoted(path_) + ": " + ErrorOf(db_.get())};
  }
  StoreStatus Damaged(int64_t piece) const {
    return {false,
            Quoted(path_) + ": the channels of the beacon piece " + std::to_string(piece) + " are damaged"};
  }

  std::optional<int64_t> OneTime(Statement& statement, int64_t t) {
    Use query(statement);
    query->Bind(1, t);
    if (query->Step() != SQLITE_ROW || query->IsNull(0)) return std::nullopt;
    return query->Int(0);
  }

  // The write lock up front: a transaction that only reads first could not take it later while
  // another writer holds it. The busy handler waits as long as the open options allow.
  std::string Begin() {
    Use begin(begin_);
    if (begin->Step() == SQLITE_DONE) return {};
    return "cannot write to " + Quoted(path_) + ": " + ErrorOf(db_.get());
  }

  bool NameId(Statement& find, Statement& insert, std::string_view name, std::optional<int64_t> kind,
              std::map<std::pair<std::string, int64_t>, int64_t>& cache, int64_t& id, std::string& error) {
    // The key is built in a buffer kept between beacons: a file's beacons all look up the same names.
    auto& key = name_key_;
    key.first.assign(name);
    key.second = kind.value_or(-1);
    if (const auto it = cache.find(key); it != cache.end()) {
      id = it->second;
      return true;
    }
    {
      Use query(find);
      query->Bind(1, name);
      if (kind) query->Bind(2, *kind);
      const int rc = query->Step();
      if (rc == SQLITE_ROW) {
        id = query->Int(0);
        cache.emplace(key, id);
        return true;
      }
      if (rc != SQLITE_DONE) {
        error = ErrorOf(db_.get());
        return false;
      }
    }
    Use add(insert);
    add->Bind(1, name);
    if (kind) add->Bind(2, *kind);
    if (add->Step() != SQLITE_DONE) {
      error = ErrorOf(db_.get());
      return false;
    }
    id = sqlite3_last_insert_rowid(db_.get());
    cache.emplace(key, id);
    return true;
  }

  bool KeepOne(const BeaconToKeep& beacon, KeepSummary& summary, std::string& error) {
    int64_t station = 0;
    int64_t source = 0;
    if (!NameId(find_station_, insert_station_, beacon.reception.station, std::nullopt, station_ids_, station,
                error) ||
        !NameId(find_source_, insert_source_, beacon.reception.source,
                static_cast<int64_t>(beacon.reception.kind), source_ids_, source, error)) {
      return false;
    }
    const int64_t hash = FrameHash(beacon.frame);
    std::optional<PeriodBeacon> known;
    {
      Use find(find_frame_);
      find->Bind(1, hash);
      int rc = 0;
      while ((rc = find->Step()) == SQLITE_ROW) {
        const std::span<const uint8_t> bytes = find->Blob(3);
        if (std::equal(bytes.begin(), bytes.end(), beacon.frame.begin(), beacon.frame.end())) {
          known = PeriodBeacon{find->Int(0), find->Int(1), static_cast<TimeSource>(find->Int(2))};
          break;
        }
      }
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        error = ErrorOf(db_.get());
        return false;
      }
    }

    if (!known) {
      PeriodBeacon placed = PlaceBeacon(beacon.reception, beacon.value);
      {
        Use insert(insert_beacon_);
        insert->Bind(1, placed.time)
            .Bind(2, static_cast<int64_t>(placed.time_source))
            .Bind(3, hash)
            .Bind(4, std::span<const uint8_t>(beacon.frame));
        if (insert->Step() != SQLITE_DONE) {
          error = ErrorOf(db_.get());
          return false;
        }
      }
      placed.id = sqlite3_last_insert_rowid(db_.get());
      PeriodChange* change = Period(PeriodOf(placed.time), error);
      if (change == nullptr) return false;
      (change->loaded ? change->all : change->added).Add(placed, beacon.value);
      ++summary.beacons_new;
      bool added = false;
      if (!AddReception(placed.id, beacon.reception, station, source, added, error)) return false;
      if (added) ++summary.receptions_added;
      return true;
    }

    ++summary.beacons_known;
    bool added = false;
    if (!AddReception(known->id, beacon.reception, station, source, added, error)) return false;
    if (!added) return true;
    ++summary.receptions_added;
    return Update(*known, beacon.reception, error);
  }

  bool AddReception(int64_t id, const Reception& reception, int64_t station, int64_t source, bool& added,
                    std::string& error) {
    Use insert(insert_reception_);
    insert->Bind(1, id)
        .BindOptional(2, reception.unix_time)
        .Bind(3, station)
        .Bind(4, source)
        .Bind(5, reception.position.az)
        .Bind(6, reception.position.el)
        .Bind(7, reception.position.illum);
    if (insert->Step() != SQLITE_DONE) {
      error = ErrorOf(db_.get());
      return false;
    }
    added = sqlite3_changes(db_.get()) > 0;
    return true;
  }

  // A further reception of a kept beacon: an earlier reception time moves the beacon, and the first
  // reception that knows the satellite position gives it to a beacon that had none.
  bool Update(const PeriodBeacon& known, const Reception& reception, std::string& error) {
    const SatellitePosition& position = reception.position;
    const bool has_position = position.az != 0 || position.el != 0 || position.illum != 0;
    const bool earlier = reception.unix_time &&
                         (known.time_source != TimeSource::kReception || *reception.unix_time < known.time);
    if (!has_position && !earlier) return true;
    PeriodChange* change = LoadedPeriod(PeriodOf(known.time), error);
    if (change == nullptr) return false;
    Columns& columns = change->all;
    const auto index = columns.Find(known.id);
    if (!index) {
      error = "beacon " + std::to_string(known.id) + " is missing from its day's channels";
      return false;
    }
    if (has_position) {
      const auto at = [&](int channel) -> double& {
        return columns.values[static_cast<size_t>(channel)][*index];
      };
      if (at(kSatAzChannel) == 0 && at(kSatElChannel) == 0 && at(kSatIllumChannel) == 0) {
        at(kSatAzChannel) = position.az;
        at(kSatElChannel) = position.el;
        at(kSatIllumChannel) = position.illum;
      }
    }
    if (!earlier) return true;

    const PeriodBeacon moved{known.id, *reception.unix_time, TimeSource::kReception};
    const auto value = columns.Remove(*index);
    PeriodChange* target = LoadedPeriod(PeriodOf(moved.time), error);
    if (target == nullptr) return false;
    target->all.Add(moved, value);
    Use update(update_beacon_time_);
    update->Bind(1, moved.id).Bind(2, moved.time).Bind(3, static_cast<int64_t>(moved.time_source));
    if (update->Step() != SQLITE_DONE) {
      error = ErrorOf(db_.get());
      return false;
    }
    return true;
  }

  // What this transaction does to a period; its kept pieces are listed on first use.
  PeriodChange* Period(int64_t period, std::string& error) {
    const auto it = periods_.find(period);
    if (it != periods_.end()) return &it->second;
    PeriodChange& change = periods_[period];
    Use query(period_pieces_);
    query->Bind(1, period);
    int rc = 0;
    while ((rc = query->Step()) == SQLITE_ROW)
      change.pieces.push_back({query->Int(0), query->Int(1), query->Int(2)});
    if (rc != SQLITE_DONE) {
      error = ErrorOf(db_.get());
      return nullptr;
    }
    return &change;
  }

  // The period with every beacon loaded, to be written again whole.
  PeriodChange* LoadedPeriod(int64_t period, std::string& error) {
    PeriodChange* change = Period(period, error);
    if (change == nullptr || change->loaded) return change;
    for (const PieceRow& piece : change->pieces) {
      error = LoadPiece(piece.id, change->all);
      if (!error.empty()) return nullptr;
    }
    change->all.Append(change->added);
    change->added.Clear();
    change->loaded = true;
    return change;
  }

  // Appends a kept piece's beacons and channels to columns.
  std::string LoadPiece(int64_t piece, Columns& columns) {
    const size_t first = columns.beacons.size();
    {
      Use load(piece_beacons_);
      load->Bind(1, piece);
      const int rc = load->Step();
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) return ErrorOf(db_.get());
      auto beacons = rc == SQLITE_ROW ? UnpackBeacons(load->Blob(0)) : std::nullopt;
      if (!beacons) return Damaged(piece).error;
      columns.beacons.insert(columns.beacons.end(), beacons->begin(), beacons->end());
    }
    const size_t count = columns.beacons.size() - first;
    Use load(piece_chunks_);
    load->Bind(1, piece * kChunkStride).Bind(2, piece * kChunkStride + kChunkStride - 1);
    int channel = 0;
    int rc = 0;
    while ((rc = load->Step()) == SQLITE_ROW) {
      if (load->Int(0) != channel || channel >= kChannelCount) return Damaged(piece).error;
      std::vector<double>& values = columns.values[static_cast<size_t>(channel)];
      if (!UnpackValues(load->Blob(1), unpacked_) || unpacked_.size() != count) return Damaged(piece).error;
      values.insert(values.end(), unpacked_.begin(), unpacked_.end());
      ++channel;
    }
    if (rc != SQLITE_DONE) return ErrorOf(db_.get());
    if (channel != kChannelCount) return Damaged(piece).error;
    return {};
  }

  std::string WritePeriods() {
    for (auto& [period, change] : periods_) {
      if (!change.loaded) {
        if (change.added.Empty()) continue;
        change.added.Sort();
        // New beacons after every kept one (ties go by id, and theirs are the highest) follow as a piece
        // of their own; otherwise, or when the period has pieces enough, it is merged into one.
        const bool follows =
            change.pieces.empty() || change.added.beacons.front().time >= change.pieces.back().last_time;
        if (follows && change.pieces.size() < kMaxPieces) {
          if (std::string error = WritePiece(period, change.added); !error.empty()) return error;
          continue;
        }
        std::string error;
        if (LoadedPeriod(period, error) == nullptr) return error;
      }
      for (const PieceRow& piece : change.pieces) {
        Use chunks(delete_piece_chunks_);
        chunks->Bind(1, piece.id * kChunkStride).Bind(2, piece.id * kChunkStride + kChunkStride - 1);
        Use row(delete_piece_);
        row->Bind(1, piece.id);
        if (chunks->Step() != SQLITE_DONE || row->Step() != SQLITE_DONE) return ErrorOf(db_.get());
      }
      if (change.all.Empty()) continue;
      change.all.Sort();
      if (std::string error = WritePiece(period, change.all); !error.empty()) return error;
    }
    return {};
  }

  // Writes sorted columns as a new piece of the period.
  std::string WritePiece(int64_t period, const Columns& columns) {
    packed_.clear();
    PackBeacons(columns.beacons, packed_);
    {
      Use insert(insert_piece_);
      insert->Bind(1, period)
          .Bind(2, columns.beacons.front().time)
          .Bind(3, columns.beacons.back().time)
          .Bind(4, AsBytes(packed_));
      if (insert->Step() != SQLITE_DONE) return ErrorOf(db_.get());
    }
    const int64_t piece = sqlite3_last_insert_rowid(db_.get());
    for (int channel = 0; channel < kChannelCount; ++channel) {
      packed_.clear();
      PackValues(columns.values[static_cast<size_t>(channel)], packed_);
      Use insert(insert_chunk_);
      insert->Bind(1, piece * kChunkStride + channel)
          .Bind(2, piece)
          .Bind(3, int64_t{channel})
          .Bind(4, AsBytes(packed_));
      if (insert->Step() != SQLITE_DONE) return ErrorOf(db_.get());
    }
    return {};
  }

  std::string path_;
  Db db_;
  LockWait wait_;
  Statement begin_, commit_, rollback_;
  Statement find_frame_, insert_beacon_, update_beacon_time_;
  Statement find_station_, insert_station_, find_source_, insert_source_, insert_reception_;
  Statement period_pieces_, piece_beacons_, piece_chunks_, insert_piece_, insert_chunk_, delete_piece_,
      delete_piece_chunks_, pieces_in_range_, channel_in_range_;
  Statement beacon_times_, time_before_, time_from_, stations_, receptions_;
  std::map<int64_t, PeriodChange> periods_;
  std::map<std::pair<std::string, int64_t>, int64_t> station_ids_;
  std::map<std::pair<std::string, int64_t>, int64_t> source_ids_;
  std::pair<std::string, int64_t> name_key_;
  std::string packed_;
  std::vector<double> unpacked_;
};

CheckReport SqliteStore::Check() {
  CheckReport report;
  const auto problem = [&report](std::string text) {
    if (report.problems.size() < kMaxProblems) report.problems.push_back(std::move(text));
  };
  const auto fail = [&](const std::string& what) {
    report.ok = false;
    report.error = Quoted(path_) + ": " + what + ": " + ErrorOf(db_.get());
    return report;
  };
  // A read transaction: the check sees one state of the archive while writers go on.
  std::string error;
  if (!Exec(db_.get(), "BEGIN", error)) {
    report.error = Quoted(path_) + ": " + error;
    return report;
  }
  struct EndRead {
    sqlite3* db;
    ~EndRead() {
      std::string ignored;
      Exec(db, "ROLLBACK", ignored);
    }
  } end_read{db_.get()};

  {
    Statement integrity(db_.get(), "PRAGMA integrity_check");
    if (!integrity.Prepared()) return fail("integrity check");
    int rc = 0;
    while ((rc = integrity.Step()) == SQLITE_ROW) {
      if (integrity.Text(0) != "ok") problem("SQLite: " + integrity.Text(0));
    }
    if (rc != SQLITE_DONE) return fail("integrity check");
  }

  // Beacon by beacon: the hash of its bytes, a known way to its time, at least one reception, the
  // time rule, and its place in its day's piece.
  std::unordered_map<int64_t, PeriodBeacon> beacons;
  {
    Statement all(db_.get(),
                  "SELECT b.id, b.time, b.time_source, b.hash, b.frame, "
                  "(SELECT count(*) FROM reception r WHERE r.beacon = b.id), "
                  "(SELECT min(r.time) FROM reception r WHERE r.beacon = b.id) FROM beacon b");
    if (!all.Prepared()) return fail("beacons");
    int rc = 0;
    while ((rc = all.Step()) == SQLITE_ROW) {
      const int64_t id = all.Int(0);
      const std::string name = "beacon " + std::to_string(id);
      const int64_t source = all.Int(2);
      if (FrameHash(all.Blob(4)) != all.Int(3)) problem(name + ": the frame's hash does not match its bytes");
      if (source < 0 || source > static_cast<int64_t>(TimeSource::kNone))
        problem(name + ": unknown time source");
      if (all.Int(5) == 0) problem(name + ": no reception");
      const bool timed = !all.IsNull(6);
      if (source == static_cast<int64_t>(TimeSource::kReception) && (!timed || all.Int(6) != all.Int(1))) {
        problem(name + ": its time is not its earliest reception time");
      }
      if (source != static_cast<int64_t>(TimeSource::kReception) && timed) {
        problem(name + ": placed without a reception time although it has one");
      }
      beacons.emplace(id, PeriodBeacon{id, all.Int(1), static_cast<TimeSource>(source)});
    }
    if (rc != SQLITE_DONE) return fail("beacons");
    report.beacons = static_cast<int64_t>(beacons.size());
  }
  {
    Statement same(db_.get(),
                   "SELECT a.id, b.id FROM beacon a JOIN beacon b ON b.hash = a.hash AND b.id > a.id "
                   "AND b.frame = a.frame");
    if (!same.Prepared()) return fail("duplicate frames");
    int rc = 0;
    while ((rc = same.Step()) == SQLITE_ROW) {
      problem("beacons " + std::to_string(same.Int(0)) + " and " + std::to_string(same.Int(1)) +
              " have the same frame");
    }
    if (rc != SQLITE_DONE) return fail("duplicate frames");
  }
  {
    Statement receptions(db_.get(),
                         "SELECT count(*), "
                         "count(*) FILTER (WHERE beacon NOT IN (SELECT id FROM beacon)), "
                         "count(*) FILTER (WHERE station NOT IN (SELECT id FROM station)), "
                         "count(*) FILTER (WHERE source NOT IN (SELECT id FROM source)) FROM reception");
    if (!receptions.Prepared() || receptions.Step() != SQLITE_ROW) return fail("receptions");
    report.receptions = receptions.Int(0);
    if (receptions.Int(1) > 0) problem(std::to_string(receptions.Int(1)) + " receptions of no beacon");
    if (receptions.Int(2) + receptions.Int(3) > 0) problem("receptions of an unknown station or source");
  }
  {
    // Piece by piece: the beacon list must match the beacon table, lie in the piece's period and time
    // range and follow the piece before in time, and each channel hold as many values.
    Statement pieces(db_.get(),
                     "SELECT id, period, first_time, last_time, beacons FROM piece ORDER BY period, id");
    Statement strays(
        db_.get(),
        "SELECT count(*) FROM channel_chunk c WHERE c.channel < 0 OR c.channel >= ?1 OR "
        "c.id <> c.piece * ?2 + c.channel OR NOT EXISTS (SELECT 1 FROM piece p WHERE p.id = c.piece)");
    if (!pieces.Prepared() || !strays.Prepared()) return fail("channels");
    int64_t in_columns = 0;
    std::optional<int64_t> previous_period;
    bool after_previous = false;  // whether the period has a beacon before this one
    PeriodBeacon previous;
    std::vector<double> values;
    int rc = 0;
    while ((rc = pieces.Step()) == SQLITE_ROW) {
      const int64_t piece = pieces.Int(0);
      const int64_t period = pieces.Int(1);
      const std::string name = "piece " + std::to_string(piece);
      if (period != previous_period) after_previous = false;
      previous_period = period;
      const auto piece_beacons = UnpackBeacons(pieces.Blob(4));
      if (!piece_beacons || piece_beacons->empty()) {
        problem(name + ": damaged beacon list");
        continue;
      }
      if (piece_beacons->front().time != pieces.Int(2) || piece_beacons->back().time != pieces.Int(3)) {
        problem(name + ": its time range does not match its beacons");
      }
      for (const PeriodBeacon& beacon : *piece_beacons) {
        ++in_columns;
        const auto it = beacons.find(beacon.id);
        if (it == beacons.end() || it->second.time != beacon.time ||
            it->second.time_source != beacon.time_source || PeriodOf(beacon.time) != period) {
          problem(name + ": beacon " + std::to_string(beacon.id) + " does not match the beacon table");
        }
        if (after_previous && std::pair(previous.time, previous.id) >= std::pair(beacon.time, beacon.id)) {
          problem(name + ": beacon " + std::to_string(beacon.id) + " is out of time order");
        }
        previous = beacon;
        after_previous = true;
      }
      Use load(piece_chunks_);
      load->Bind(1, piece * kChunkStride).Bind(2, piece * kChunkStride + kChunkStride - 1);
      int channel = 0;
      int step = 0;
      while ((step = load->Step()) == SQLITE_ROW && channel < kChannelCount) {
        if (load->Int(0) != channel || !UnpackValues(load->Blob(1), values) ||
            values.size() != piece_beacons->size()) {
          problem(name + ": channel " + std::to_string(channel) + " missing or damaged");
          break;
        }
        ++channel;
      }
      if (step != SQLITE_ROW && step != SQLITE_DONE) return fail("channels");
      if (channel < kChannelCount && step == SQLITE_DONE) {
        problem(name + ": channel " + std::to_string(channel) + " missing");
      }
    }
    if (rc != SQLITE_DONE) return fail("channels");
    strays.Bind(1, int64_t{kChannelCount}).Bind(2, kChunkStride);
    if (strays.Step() != SQLITE_ROW) return fail("channels");
    if (strays.Int(0) > 0) problem(std::to_string(strays.Int(0)) + " channel rows of no beacon piece");
    if (in_columns != report.beacons) {
      problem(std::to_string(report.beacons) + " beacons, but " + std::to_string(in_columns) +
              " in the channel columns");
    }
  }
  report.ok = true;
  return report;
}

}  // namespace

SqliteOpenResult OpenSqliteArchive(const std::string& path, const ArchiveOpenOptions& options) {
  SqliteOpenResult result;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) {
      result.error = Quoted(path) + ": " + std::strerror(errno);
      return result;
    }
    result.error = CreateArchiveFile(path);
    if (!result.error.empty()) return result;
  }
  result.error = CheckExistingFile(path);
  if (!result.error.empty()) return result;

  sqlite3* raw = nullptr;
  // One connection per store, used by one thread at a time: SQLite need not lock around each call.
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) {
    result.error = Quoted(path) + ": " + (db ? ErrorOf(db.get()) : std::string(sqlite3_errstr(rc)));
    return result;
  }
  sqlite3_extended_result_codes(db.get(), 1);
  auto store = std::make_unique<SqliteStore>(path, std::move(db), options);
  if (std::string error = store->Prepare(); !error.empty()) {
    result.error = Quoted(path) + ": " + error;
    return result;
  }
  result.store = std::move(store);
  return result;
}

}  // namespace vorsta
