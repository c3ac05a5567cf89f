#include "archive/sqlite_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>

#include "archive/pass_keeping.h"
#include "archive/period_columns.h"
#include "archive/schema_objects.h"
#include "archive/utc_time.h"
#include "decode/beacon_layout.h"
#include "ingest/field_readers.h"
#include "ingest/frame_buffer.h"

namespace vorsta {

namespace {

// A channel row's id is piece * kChunkStride + channel: the rows of a piece lie side by side in channel
// order, a new piece's at the end of the table, and a row is found without an index. A row of many
// beacons is kilobytes: a table keyed by its rowid spills it into overflow pages without gaps.
constexpr int64_t kChunkStride = 128;
static_assert(kChunkStride >= kChannelCount);

// Opening reads the header and the schema: another writer's transaction delays it only briefly.
constexpr int kOpenBusyTimeoutMs = 5000;
constexpr size_t kMaxProblems = 100;

// Version 2 (1.5) had every table but the passes.
constexpr const char* kVersion2Schema = R"sql(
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

// What version 3 adds: the passes, kept as they form.
constexpr const char* kVersion3Additions = R"sql(
CREATE TABLE pass(
  start INTEGER PRIMARY KEY,
  "end" INTEGER NOT NULL,
  beacons INTEGER NOT NULL,
  stations TEXT NOT NULL,
  sources INTEGER NOT NULL);
)sql";

// What version 4 adds: the share queue, one row a frame and server. state: 0 waiting, 1 sent, 2 refused,
// 3 given up; a claim (its owner, until when) holds a waiting frame for one sender. A settled row keeps
// the server's answer; a waiting row keeps in answer_line why its last attempt failed.
constexpr const char* kVersion4Additions = R"sql(
CREATE TABLE share(
  id INTEGER PRIMARY KEY,
  server TEXT NOT NULL,
  frame BLOB NOT NULL,
  received_ms INTEGER NOT NULL,
  azimuth REAL,
  elevation REAL,
  state INTEGER NOT NULL,
  attempts INTEGER NOT NULL,
  retry_at_ms INTEGER,
  claim_owner INTEGER,
  claimed_until_ms INTEGER,
  settled_ms INTEGER,
  answer_status INTEGER,
  answer_line TEXT);
CREATE UNIQUE INDEX share_once ON share(server, frame);
CREATE INDEX share_waiting ON share(server, received_ms, id) WHERE state = 0;
)sql";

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

// Never empty: an empty text is read as success by the callers. A trigger may refuse a statement with
// an empty message (RAISE(ABORT, '')); its code still says what happened.
std::string ErrorOf(sqlite3* db) {
  std::string message = sqlite3_errmsg(db);
  if (message.empty()) message = sqlite3_errstr(sqlite3_extended_errcode(db));
  return message.empty() ? std::string("unknown SQLite error") : message;
}

// A prepared statement whose bindings are checked: a binding that fails (out of memory, a text too
// long) makes the next Step fail with its code, so no statement runs with a value missing.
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

  Statement& Bind(int index, int64_t value) { return Checked(sqlite3_bind_int64(stmt_, index, value)); }
  Statement& Bind(int index, double value) { return Checked(sqlite3_bind_double(stmt_, index, value)); }
  Statement& Bind(int index, std::string_view text) {
    return Checked(
        sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  }
  // An empty blob is bound as one: a null pointer would bind SQL NULL.
  Statement& Bind(int index, std::span<const uint8_t> bytes) {
    if (bytes.empty()) return Checked(sqlite3_bind_zeroblob(stmt_, index, 0));
    return Checked(sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_STATIC));
  }
  Statement& BindOptional(int index, const std::optional<int64_t>& value) {
    if (value) return Bind(index, *value);
    return Checked(sqlite3_bind_null(stmt_, index));
  }

  // SQLITE_ROW, SQLITE_DONE or an error code (a failed binding's first).
  int Step() { return bind_rc_ != SQLITE_OK ? bind_rc_ : sqlite3_step(stmt_); }
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    bind_rc_ = SQLITE_OK;
  }

  int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  double Real(int column) const { return sqlite3_column_double(stmt_, column); }
  bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  std::string Text(int column) const { return std::string(TextView(column)); }
  std::string_view TextView(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text == nullptr ? std::string_view()
                           : std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
  }
  std::span<const uint8_t> Blob(int column) const {
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
    const auto size = static_cast<size_t>(sqlite3_column_bytes(stmt_, column));
    return data == nullptr ? std::span<const uint8_t>() : std::span<const uint8_t>(data, size);
  }

 private:
  Statement& Checked(int rc) {
    if (rc != SQLITE_OK && bind_rc_ == SQLITE_OK) bind_rc_ = rc;
    return *this;
  }

  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
  int bind_rc_ = SQLITE_OK;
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

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message != nullptr ? message : ErrorOf(db);
  sqlite3_free(message);
  return false;
}

// A transaction that rolls back unless it is committed, however its scope ends. A write transaction
// takes the write lock up front: one that only read first could not take it later while another
// writer holds it.
class Transaction {
 public:
  enum class Kind { kRead, kWrite };
  Transaction(sqlite3* db, Kind kind) : db_(db) {
    // A read inside a transaction already open on the connection (a log being kept while the window
    // asks for a trend) reads within it.
    if (kind == Kind::kRead && sqlite3_get_autocommit(db_) == 0) {
      begun_ = committed_ = true;
      return;
    }
    begun_ = Exec(db_, kind == Kind::kWrite ? "BEGIN IMMEDIATE" : "BEGIN", error_);
  }
  ~Transaction() {
    // After a failed COMMIT SQLite may have rolled back already; a second one then fails harmlessly.
    if (begun_ && !committed_) {
      std::string ignored;
      Exec(db_, "ROLLBACK", ignored);
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool Begun() const { return begun_; }
  const std::string& Error() const { return error_; }
  // Once COMMIT succeeds the transaction is durable (to the last synced write-ahead frame); when it
  // fails, nothing of it is kept.
  bool Commit() {
    committed_ = Exec(db_, "COMMIT", error_);
    return committed_;
  }

 private:
  sqlite3* db_;
  std::string error_;
  bool begun_ = false;
  bool committed_ = false;
};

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
         std::to_string(version) + "; this one reads up to " + std::to_string(kArchiveVersion) + ")";
}

// Archives of version 1 kept hour-long rows of every channel, rewritten whole by each import; their
// logs are imported again into a new archive. Version 2 is upgraded in place by a writing command.
std::string OlderVersion(const std::string& path, int64_t version) {
  if (version >= 2) {
    return Quoted(path) + " was written by an earlier version of this program (archive version " +
           std::to_string(version) + ") and needs upgrading to version " + std::to_string(kArchiveVersion) +
           ": a command that writes to it (import, forget, or copy into it) upgrades it";
  }
  return Quoted(path) + " was written by an earlier version of this program (archive version " +
         std::to_string(version) + "; this one reads version " + std::to_string(kArchiveVersion) +
         "): import its logs into a new archive";
}

struct ExistingFile {
  std::string error;
  int64_t version = 0;
};

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// The file as an SQLite URI: the characters a URI gives a meaning to, escaped.
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      uri += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      uri += c;
    }
  }
  return uri;
}

// Where the archive lies: on read-only media no writer can exist; in a folder this user may not write,
// SQLite cannot make a reader's -wal and -shm files.
struct ArchivePlace {
  bool read_only_media = false;
  bool writable = false;  // the folder and the file
};

ArchivePlace PlaceOf(const std::string& path) {
  const std::filesystem::path file(path);
  const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
  ArchivePlace place;
  struct statvfs media {};
  place.read_only_media = ::statvfs(folder.c_str(), &media) == 0 && (media.f_flag & ST_RDONLY) != 0;
  place.writable =
      !place.read_only_media && ::access(folder.c_str(), W_OK) == 0 && ::access(path.c_str(), W_OK) == 0;
  return place;
}

// Opens the archive for reading only, as one reader among writers: SQLite's write-ahead log gives each
// read transaction one state of the archive while another program imports or forgets. Where this user
// may write the archive, the connection is a writer's that is not allowed to write (query_only): the
// last one to close then takes away the -wal and -shm files, as a writer does, so that a reading
// command leaves nothing beside the archive. The file is read as it is (immutable) only where SQLite
// cannot make those files and no writer is at work: on read-only media, or in another user's folder
// while no -wal or -shm file is there.
int OpenReadOnly(const std::string& path, Db& db) {
  sqlite3* raw = nullptr;
  int rc = SQLITE_OK;
  const ArchivePlace place = PlaceOf(path);
  if (place.writable) {
    rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    db.reset(raw);
    std::string error;
    if (rc == SQLITE_OK && !Exec(db.get(), "PRAGMA query_only = 1", error)) rc = SQLITE_ERROR;
    return rc;
  }
  if (place.read_only_media || (!Exists(path + "-wal") && !Exists(path + "-shm"))) {
    rc = sqlite3_open_v2((FileUri(path) + "?immutable=1").c_str(), &raw,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  } else {
    rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  }
  db.reset(raw);
  return rc;
}

// Temporary archives of creations that were killed (NAME.new-PID of a process that is gone), and
// their SQLite files.
void RemoveStaleTemporaries(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path target(path);
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  const std::string prefix = target.filename().string() + ".new-";
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    std::string_view rest = std::string_view(name).substr(prefix.size());
    for (const std::string_view suffix : {"-wal", "-shm", "-journal"}) {
      if (rest.ends_with(suffix)) rest.remove_suffix(suffix.size());
    }
    if (rest.empty() || rest.size() > 9 ||
        !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(rest)));
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::filesystem::remove(entry.path(), ec);
  }
}

ExistingFile CheckExistingFile(const std::string& path);

// Refuses what is not an archive of ours before SQLite opens it for writing, and leaves no lock file
// that the look made beside a file it refuses.
ExistingFile CheckExisting(const std::string& path) {
  const bool wal = Exists(path + "-wal");
  const bool shm = Exists(path + "-shm");
  ExistingFile existing = CheckExistingFile(path);
  if (!existing.error.empty()) {
    std::error_code ec;
    if (!wal) std::filesystem::remove(path + "-wal", ec);
    if (!shm) std::filesystem::remove(path + "-shm", ec);
  }
  return existing;
}

ExistingFile CheckExistingFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {Quoted(path) + ": " + std::strerror(errno)};
  if (!S_ISREG(info.st_mode)) return {Quoted(path) + " is not a file"};
  std::string error;
  const auto header = ReadHeader(path, error);
  if (!header) return {Quoted(path) + ": " + error};
  if (!header->sqlite) return {Quoted(path) + " is not a VORSTA archive (not an SQLite database)"};
  if (header->application_id != static_cast<uint32_t>(kSqliteApplicationId)) {
    return {Quoted(path) + " is an SQLite database but not a VORSTA archive"};
  }
  // Refused before SQLite opens it, which could leave its write-ahead files beside it.
  if (header->user_version > kArchiveVersion) return {NewerVersion(path, header->user_version)};
  if (header->user_version >= 1 && header->user_version < 2)
    return {OlderVersion(path, header->user_version)};
  // With a write-ahead log beside it, the log holds pages the file does not have yet.
  struct stat wal {};
  const bool has_wal = ::stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
  if (!has_wal && header->page_count != 0 &&
      static_cast<uint64_t>(info.st_size) < uint64_t{header->page_count} * header->page_size) {
    return {Quoted(path) + " is truncated (a damaged VORSTA archive)"};
  }

  Db db;
  const int rc = OpenReadOnly(path, db);
  if (rc != SQLITE_OK)
    return {Quoted(path) + ": " + (db ? ErrorOf(db.get()) : std::string(sqlite3_errstr(rc)))};
  sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
  Statement version(db.get(), "PRAGMA user_version");
  if (!version.Prepared() || version.Step() != SQLITE_ROW) {
    return {Quoted(path) + " cannot be read as a VORSTA archive: " + ErrorOf(db.get())};
  }
  const int64_t schema = version.Int(0);
  if (schema > kArchiveVersion) return {NewerVersion(path, schema)};
  Statement format(db.get(), "SELECT value FROM meta WHERE key = 'format'");
  if (schema < 1 || !format.Prepared() || format.Step() != SQLITE_ROW ||
      format.TextView(0) != kArchiveFormatName) {
    return {Quoted(path) + " is not a complete VORSTA archive"};
  }
  if (schema < 2) return {OlderVersion(path, schema)};
  return {{}, schema};
}

// A new archive is built under a temporary name and linked into place, so a process killed while
// creating it never leaves a half-made file under the real name, and two processes creating the same
// archive at once end up with one.
std::string CreateArchiveFile(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot create the folder '" + folder.string() + "': " + ec.message();

  RemoveStaleTemporaries(path);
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
          "; PRAGMA user_version = " + std::to_string(kArchiveVersion) + ";";
      const std::string meta =
          "INSERT INTO meta VALUES ('format', '" + std::string(kArchiveFormatName) + "');";
      if (Exec(db.get(), "BEGIN", error) && Exec(db.get(), kVersion2Schema, error) &&
          Exec(db.get(), kVersion3Additions, error) && Exec(db.get(), kVersion4Additions, error) &&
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

// How long a writer waits for another writer's transaction, and what it tells meanwhile. SQLite
// calls OnBusy while the lock is taken; returning 0 gives up.
struct LockWait {
  int limit_seconds = 30;  // -1: no limit
  std::function<void(int64_t)> waiting;
  std::function<bool()> stop_waiting;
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
    if (wait.stop_waiting && wait.stop_waiting()) return 0;
    if (waited / 10 > wait.told) {
      wait.told = waited / 10;
      if (wait.waiting) wait.waiting(waited);
    }
    // Short sleeps at first: most waits are for a transaction of a few milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(count < 10 ? 1 : count < 50 ? 10 : 50));
    return 1;
  }
};

// Names as given (and the kind of a source) to their ids and kept names.
using NameCache = std::map<std::pair<std::string, int64_t>, std::pair<int64_t, std::string>>;

// The share queue in the archive file: one row a frame and server. It has a lock of its own, since the
// sender's thread and a live session's thread both use it; a program that keeps beacons meanwhile
// opens the archive a second time for it, so that the two never share a connection.
class SqliteShareQueue final : public ShareQueue {
 public:
  SqliteShareQueue(const std::string& path, sqlite3* db) : path_(path), db_(db) {}

  EnqueueResult Enqueue(const FrameToShare& frame, std::span<const std::string> servers) override {
    const std::lock_guard lock(mutex_);
    EnqueueResult result;
    if (std::string error = Ready(); !error.empty()) return {false, error, 0};
    Transaction transaction(db_, Transaction::Kind::kWrite);
    if (!transaction.Begun()) return {false, Problem(transaction.Error()), 0};
    for (const std::string& server : servers) {
      Use insert(insert_);
      insert->Bind(1, server).Bind(2, std::span<const uint8_t>(frame.bytes)).Bind(3, frame.received_ms);
      BindDirection(*insert.operator->(), 4, frame.azimuth);
      BindDirection(*insert.operator->(), 5, frame.elevation);
      if (insert->Step() != SQLITE_DONE) return {false, Problem(ErrorOf(db_)), 0};
      result.added += sqlite3_changes(db_);
    }
    if (!transaction.Commit()) return {false, Problem(transaction.Error()), 0};
    return result;
  }

  NextFrame NextWaiting(const std::string& server) override {
    const std::lock_guard lock(mutex_);
    NextFrame next;
    if (std::string error = Ready(); !error.empty()) return {false, error, {}};
    Use waiting(next_);
    waiting->Bind(1, server);
    const int rc = waiting->Step();
    if (rc == SQLITE_ROW) next.frame = Queued(*waiting.operator->(), server);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return {false, Problem(ErrorOf(db_)), {}};
    return next;
  }

  ClaimResult Claim(int64_t id, int64_t owner, std::chrono::milliseconds lease) override {
    const std::lock_guard lock(mutex_);
    if (std::string error = Ready(); !error.empty()) return {false, error, false, {}};
    const int64_t now = WallClockMs();
    {
      Use claim(claim_);
      claim->Bind(1, id).Bind(2, owner).Bind(3, now).Bind(4, now + lease.count());
      if (claim->Step() != SQLITE_DONE) return {false, Problem(ErrorOf(db_)), false, {}};
      if (sqlite3_changes(db_) == 1) return {true, {}, true, {}};
    }
    Use held(claim_of_);
    held->Bind(1, id);
    const int rc = held->Step();
    if (rc == SQLITE_DONE)
      return {false, Problem("the share queue has no entry " + std::to_string(id)), false, {}};
    if (rc != SQLITE_ROW) return {false, Problem(ErrorOf(db_)), false, {}};
    ClaimResult result;
    if (held->Int(0) == 0)
      result.held_for = std::chrono::milliseconds(std::max<int64_t>(1, held->Int(1) - now));
    return result;
  }

  QueueStatus MarkSent(int64_t id, int64_t sent_ms, const ServerAnswer& answer) override {
    return Settle(id, ShareState::kSent, sent_ms, answer);
  }
  QueueStatus MarkRefused(int64_t id, int64_t refused_ms, const ServerAnswer& answer) override {
    return Settle(id, ShareState::kRefused, refused_ms, answer);
  }

  QueueStatus MarkRetry(int64_t id, int64_t retry_ms, int attempts, const std::string& why) override {
    const std::lock_guard lock(mutex_);
    if (std::string error = Ready(); !error.empty()) return {false, error};
    Use retry(retry_);
    retry->Bind(1, id).Bind(2, retry_ms).Bind(3, int64_t{attempts}).Bind(4, why);
    return Changed(retry->Step(), id);
  }

  QueueStatus GiveUpReceivedBefore(const std::string& server, int64_t cutoff_ms, int64_t& given_up) override {
    const std::lock_guard lock(mutex_);
    given_up = 0;
    if (std::string error = Ready(); !error.empty()) return {false, error};
    Use give_up(give_up_);
    give_up->Bind(1, server).Bind(2, cutoff_ms);
    if (give_up->Step() != SQLITE_DONE) return {false, Problem(ErrorOf(db_))};
    given_up = sqlite3_changes64(db_);
    return {};
  }

  QueueStatus RetryGivenUp(const std::string& server, int64_t& put_back) override {
    const std::lock_guard lock(mutex_);
    put_back = 0;
    if (std::string error = Ready(); !error.empty()) return {false, error};
    Use retry(retry_given_up_);
    retry->Bind(1, server);
    if (retry->Step() != SQLITE_DONE) return {false, Problem(ErrorOf(db_))};
    put_back = sqlite3_changes64(db_);
    return {};
  }

  QueueStatus DropServer(const std::string& server, ShareCounts& dropped) override {
    const std::lock_guard lock(mutex_);
    dropped = {};
    if (std::string error = Ready(); !error.empty()) return {false, error};
    Transaction transaction(db_, Transaction::Kind::kWrite);
    if (!transaction.Begun()) return {false, Problem(transaction.Error())};
    {
      Use held(held_by_sender_);
      held->Bind(1, server).Bind(2, WallClockMs());
      const int rc = held->Step();
      if (rc == SQLITE_ROW) return {false, Problem(HeldByAnotherSender(server))};
      if (rc != SQLITE_DONE) return {false, Problem(ErrorOf(db_))};
    }
    Use drop(drop_server_);
    drop->Bind(1, server);
    int rc = 0;
    while ((rc = drop->Step()) == SQLITE_ROW) AddToCounts(dropped, drop->Int(0), 1);
    if (rc != SQLITE_DONE) return {false, Problem(ErrorOf(db_))};
    if (!transaction.Commit()) return {false, Problem(transaction.Error())};
    return {};
  }

  QueueStatus ForEachWaiting(const std::string& server,
                             const std::function<bool(const QueuedFrame&)>& frame) override {
    return ForEachRow(all_waiting_, server, frame);
  }
  QueueStatus ForEachGivenUp(const std::string& server,
                             const std::function<bool(const QueuedFrame&)>& frame) override {
    return ForEachRow(all_given_up_, server, frame);
  }

  StateResult StateOf(std::span<const uint8_t> bytes, const std::string& server) override {
    const std::lock_guard lock(mutex_);
    StateResult result;
    if (std::string error = Ready(); !error.empty()) return {false, error, {}};
    Use state(state_of_);
    state->Bind(1, server).Bind(2, bytes);
    const int rc = state->Step();
    if (rc == SQLITE_ROW) result.state = static_cast<ShareState>(state->Int(0));
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return {false, Problem(ErrorOf(db_)), {}};
    return result;
  }

  CountsResult Counts(const std::string& server) override {
    const std::lock_guard lock(mutex_);
    CountsResult result;
    if (std::string error = Ready(); !error.empty()) return {false, error, {}};
    Transaction transaction(db_, Transaction::Kind::kRead);
    {
      Use counts(counts_);
      counts->Bind(1, server);
      int rc = 0;
      while ((rc = counts->Step()) == SQLITE_ROW) AddToCounts(result.counts, counts->Int(0), counts->Int(1));
      if (rc != SQLITE_DONE) return {false, Problem(ErrorOf(db_)), {}};
    }
    Use refusal(last_refusal_);
    refusal->Bind(1, server);
    const int rc = refusal->Step();
    if (rc == SQLITE_ROW) {
      result.counts.last_refusal =
          Refusal{refusal->Int(0), refusal->Int(1), {static_cast<int>(refusal->Int(2)), refusal->Text(3)}};
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return {false, Problem(ErrorOf(db_)), {}};
    return result;
  }

  QueueStatus Servers(std::vector<std::string>& servers) override {
    const std::lock_guard lock(mutex_);
    servers.clear();
    if (std::string error = Ready(); !error.empty()) return {false, error};
    Use rows(servers_);
    int rc = 0;
    while ((rc = rows->Step()) == SQLITE_ROW) servers.push_back(rows->Text(0));
    return rc == SQLITE_DONE ? QueueStatus{} : QueueStatus{false, Problem(ErrorOf(db_))};
  }

 private:
  // The statements, prepared on first use: an archive only read never needs them.
  std::string Ready() {
    if (prepared_) return {};
    constexpr const char* kColumns =
        "id, frame, received_ms, azimuth, elevation, attempts, retry_at_ms, answer_line";
    const std::string next = std::string("SELECT ") + kColumns +
                             " FROM share WHERE server = ?1 AND state = 0 ORDER BY received_ms, id LIMIT 1";
    const std::string all = std::string("SELECT ") + kColumns +
                            " FROM share WHERE server = ?1 AND state = 0 ORDER BY received_ms, id";
    const std::string given_up = std::string("SELECT ") + kColumns +
                                 " FROM share WHERE server = ?1 AND state = 3 ORDER BY received_ms, id";
    struct Entry {
      Statement* statement;
      std::string sql;
    };
    const Entry entries[] = {
        {&insert_,
         "INSERT OR IGNORE INTO share(server, frame, received_ms, azimuth, elevation, state, attempts) "
         "VALUES (?1, ?2, ?3, ?4, ?5, 0, 0)"},
        {&next_, next},
        {&all_waiting_, all},
        {&claim_,
         "UPDATE share SET claim_owner = ?2, claimed_until_ms = ?4 WHERE id = ?1 AND state = 0 AND "
         "(claim_owner IS NULL OR claim_owner = ?2 OR claimed_until_ms <= ?3)"},
        {&claim_of_, "SELECT state, claimed_until_ms FROM share WHERE id = ?1"},
        {&settle_,
         "UPDATE share SET state = ?2, settled_ms = ?3, answer_status = ?4, answer_line = ?5, "
         "claim_owner = NULL, claimed_until_ms = NULL WHERE id = ?1 AND state = 0"},
        {&retry_,
         "UPDATE share SET retry_at_ms = ?2, attempts = ?3, answer_line = ?4, claim_owner = NULL, "
         "claimed_until_ms = NULL WHERE id = ?1 AND state = 0"},
        {&give_up_, "UPDATE share SET state = 3 WHERE server = ?1 AND state = 0 AND received_ms < ?2"},
        {&retry_given_up_,
         "UPDATE share SET state = 0, attempts = 0, retry_at_ms = NULL, answer_line = NULL, "
         "claim_owner = NULL, claimed_until_ms = NULL WHERE server = ?1 AND state = 3"},
        {&held_by_sender_,
         "SELECT 1 FROM share WHERE server = ?1 AND state = 0 AND claimed_until_ms > ?2 LIMIT 1"},
        {&drop_server_, "DELETE FROM share WHERE server = ?1 RETURNING state"},
        {&all_given_up_, given_up},
        {&state_of_, "SELECT state FROM share WHERE server = ?1 AND frame = ?2"},
        {&counts_, "SELECT state, count(*) FROM share WHERE server = ?1 GROUP BY state"},
        {&last_refusal_,
         "SELECT settled_ms, received_ms, answer_status, answer_line FROM share WHERE server = ?1 AND "
         "state = 2 ORDER BY settled_ms DESC, id DESC LIMIT 1"},
        {&servers_, "SELECT DISTINCT server FROM share ORDER BY server"},
    };
    for (const Entry& entry : entries) {
      *entry.statement = Statement(db_, entry.sql.c_str());
      if (!entry.statement->Prepared()) return Problem(ErrorOf(db_));
    }
    prepared_ = true;
    return {};
  }

  // The server's entries a statement selects, read before the callback sees them, so that it may
  // use the queue.
  QueueStatus ForEachRow(Statement& statement, const std::string& server,
                         const std::function<bool(const QueuedFrame&)>& frame) {
    std::vector<QueuedFrame> entries;
    {
      const std::lock_guard lock(mutex_);
      if (std::string error = Ready(); !error.empty()) return {false, error};
      Use rows(statement);
      rows->Bind(1, server);
      int rc = 0;
      while ((rc = rows->Step()) == SQLITE_ROW) entries.push_back(Queued(*rows.operator->(), server));
      if (rc != SQLITE_DONE) return {false, Problem(ErrorOf(db_))};
    }
    for (const QueuedFrame& queued : entries) {
      if (!frame(queued)) break;
    }
    return {};
  }

  QueueStatus Settle(int64_t id, ShareState state, int64_t at_ms, const ServerAnswer& answer) {
    const std::lock_guard lock(mutex_);
    if (std::string error = Ready(); !error.empty()) return {false, error};
    Use settle(settle_);
    settle->Bind(1, id).Bind(2, static_cast<int64_t>(state)).Bind(3, at_ms);
    settle->Bind(4, int64_t{answer.status}).Bind(5, answer.first_line);
    return Changed(settle->Step(), id);
  }

  // The entry must have been waiting.
  QueueStatus Changed(int rc, int64_t id) {
    if (rc != SQLITE_DONE) return {false, Problem(ErrorOf(db_))};
    if (sqlite3_changes(db_) != 1) {
      return {false, Problem("entry " + std::to_string(id) + " of the share queue no longer waits")};
    }
    return {};
  }

  static void BindDirection(Statement& statement, int index, const std::optional<double>& degrees) {
    if (degrees) {
      statement.Bind(index, *degrees);
    } else {
      statement.BindOptional(index, std::nullopt);
    }
  }

  static QueuedFrame Queued(const Statement& row, const std::string& server) {
    QueuedFrame queued;
    queued.id = row.Int(0);
    queued.server = server;
    const auto bytes = row.Blob(1);
    queued.frame.bytes.assign(bytes.begin(), bytes.end());
    queued.frame.received_ms = row.Int(2);
    if (!row.IsNull(3)) queued.frame.azimuth = row.Real(3);
    if (!row.IsNull(4)) queued.frame.elevation = row.Real(4);
    queued.attempts = static_cast<int>(row.Int(5));
    if (!row.IsNull(6)) queued.retry_at_ms = row.Int(6);
    if (!row.IsNull(7)) queued.last_failure = row.Text(7);
    return queued;
  }

  // Claims last across programs, so they run on the wall clock, whatever clock the sender keeps.
  static int64_t WallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  std::string Problem(const std::string& error) const { return Quoted(path_) + ": " + error; }

  const std::string& path_;
  sqlite3* db_;
  std::mutex mutex_;
  bool prepared_ = false;
  Statement insert_, next_, all_waiting_, claim_, claim_of_, settle_, retry_, give_up_, retry_given_up_,
      held_by_sender_, drop_server_, all_given_up_, state_of_, counts_, last_refusal_, servers_;
};

class SqliteStore final : public ArchiveStore, private PieceStore, private PassStore {
 public:
  SqliteStore(std::string path, Db db, const ArchiveOpenOptions& options)
      : path_(std::move(path)), db_(std::move(db)), shares_(path_, db_.get()) {
    wait_.limit_seconds = options.wait_seconds;
    wait_.waiting = options.waiting;
    wait_.stop_waiting = options.stop_waiting;
    sqlite3_busy_handler(db_.get(), &LockWait::OnBusy, &wait_);
  }

  std::string Prepare(bool read_only) {
    if (std::string error = SetPragmas(read_only); !error.empty()) return error;
    return PrepareStatements();
  }

  std::string SetPragmas(bool read_only) {
    std::string error;
    // A write-ahead log of up to 64 MiB before its pages go into the archive file: the pages of the
    // latest day and of the frame keys, changed by import after import, are copied once, not every file.
    if (!read_only && !Exec(db_.get(),
                            "PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 16384; "
                            "PRAGMA foreign_keys = OFF;",
                            error)) {
      return error;
    }
    // 16 MiB of pages: enough for the day being written and the frame keys' index, and an import of
    // any size stays far under the memory a machine of stations spares.
    if (!Exec(db_.get(), "PRAGMA cache_size = -16384", error)) return error;
    return {};
  }

  std::string PrepareStatements() {
    struct Entry {
      Statement* statement;
      const char* sql;
    };
    const Entry entries[] = {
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
        {&period_pieces_,
         "SELECT id, first_time, last_time, substr(beacons, 1, 10) FROM piece WHERE period = ?1 ORDER BY id"},
        {&piece_beacons_, "SELECT beacons FROM piece WHERE id = ?1"},
        {&piece_chunks_, "SELECT channel, data FROM channel_chunk WHERE id BETWEEN ?1 AND ?2 ORDER BY id"},
        {&insert_piece_, "INSERT INTO piece(period, first_time, last_time, beacons) VALUES (?1, ?2, ?3, ?4)"},
        {&insert_chunk_, "INSERT INTO channel_chunk(id, piece, channel, data) VALUES (?1, ?2, ?3, ?4)"},
        {&delete_piece_, "DELETE FROM piece WHERE id = ?1"},
        {&delete_piece_chunks_, "DELETE FROM channel_chunk WHERE id BETWEEN ?1 AND ?2"},
        {&pieces_in_range_,
         "SELECT id, first_time, last_time FROM piece WHERE period BETWEEN ?1 AND ?2 AND last_time >= ?3 "
         "AND first_time < ?4 ORDER BY period, id"},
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
        {&frame_, "SELECT frame FROM beacon WHERE id = ?1"},
        {&without_time_, "SELECT count(*) FROM beacon WHERE time = 0 AND time_source = 2"},
        // The pass that holds `from` began at or before it; the others after it.
        {&passes_near_,
         "SELECT start, \"end\", beacons, stations, sources FROM pass WHERE start >= "
         "(SELECT ifnull(max(start), ?1) FROM pass WHERE start <= ?1) AND start <= ?2 AND \"end\" >= ?1 "
         "ORDER BY start"},
        {&timed_receptions_,
         "SELECT b.time, b.id, s.name, r.source FROM beacon b JOIN reception r ON r.beacon = b.id "
         "JOIN station s ON s.id = r.station WHERE b.time BETWEEN ?1 AND ?2 AND b.time_source <> 2 "
         "ORDER BY b.time, b.id"},
        {&delete_pass_, "DELETE FROM pass WHERE start = ?1"},
        {&insert_pass_,
         "INSERT INTO pass(start, \"end\", beacons, stations, sources) VALUES (?1, ?2, ?3, ?4, ?5)"},
    };
    for (const Entry& entry : entries) {
      *entry.statement = Statement(db_.get(), entry.sql);
      if (!entry.statement->Prepared()) return ErrorOf(db_.get());
    }
    return {};
  }

  // Version 2 gains the pass table, and its receptions of no station become the station "unknown";
  // version 3 gains the share queue. In one transaction: an upgrade that is stopped leaves the archive
  // as it was. Prepares the statements.
  std::string Upgrade() {
    if (std::string error = SetPragmas(false); !error.empty()) return error;
    Transaction transaction(db_.get(), Transaction::Kind::kWrite);
    if (!transaction.Begun()) return transaction.Error();
    int64_t from = 0;
    {
      Statement version(db_.get(), "PRAGMA user_version");
      if (!version.Prepared() || version.Step() != SQLITE_ROW) return ErrorOf(db_.get());
      from = version.Int(0);
      // Another program may have upgraded it meanwhile.
      if (from == kArchiveVersion) return PrepareStatements();
    }
    std::string error;
    const std::string set_version = "PRAGMA user_version = " + std::to_string(kArchiveVersion);
    if (from >= 3) {
      if (!Exec(db_.get(), kVersion4Additions, error) || !Exec(db_.get(), set_version.c_str(), error)) {
        return error;
      }
      if (std::string prepared = PrepareStatements(); !prepared.empty()) return prepared;
      if (!transaction.Commit()) return transaction.Error();
      return {};
    }
    if (!Exec(db_.get(), kVersion3Additions, error) || !Exec(db_.get(), kVersion4Additions, error) ||
        !Exec(db_.get(),
              "INSERT OR IGNORE INTO station(name) SELECT 'unknown' WHERE EXISTS "
              "(SELECT 1 FROM station WHERE name = '');"
              "UPDATE OR IGNORE reception SET station = (SELECT id FROM station WHERE name = 'unknown') "
              "WHERE station = (SELECT id FROM station WHERE name = '');"
              "DELETE FROM reception WHERE station = (SELECT id FROM station WHERE name = '');"
              "DELETE FROM station WHERE name = '';",
              error) ||
        !Exec(db_.get(), set_version.c_str(), error)) {
      return error;
    }
    if (std::string prepared = PrepareStatements(); !prepared.empty()) return prepared;
    if (std::string rebuilt = RebuildPasses(); !rebuilt.empty()) return rebuilt;
    if (!transaction.Commit()) return transaction.Error();
    return {};
  }

  const std::string& Location() const override { return path_; }
  ShareQueue& Shares() override { return shares_; }

  KeepResult Keep(std::span<const BeaconToKeep> beacons) override {
    KeepResult result;
    Transaction transaction(db_.get(), Transaction::Kind::kWrite);
    if (!transaction.Begun()) {
      result.error = "cannot write to " + Quoted(path_) + ": " + transaction.Error();
      return result;
    }
    std::string error = KeepInTransaction(beacons, result.summary);
    if (error.empty() && !transaction.Commit()) error = transaction.Error();
    if (!error.empty()) {
      result.error = "cannot keep beacons in " + Quoted(path_) + ": " + error;
      result.summary = {};
      return result;
    }
    result.ok = true;
    return result;
  }

  std::unique_ptr<KeepTransaction> BeginKeep(std::string& error) override {
    auto keeping = std::make_unique<Keeping>(*this);
    if (!keeping->transaction.Begun()) {
      error = "cannot write to " + Quoted(path_) + ": " + keeping->transaction.Error();
      return nullptr;
    }
    return keeping;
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
    Transaction read(db_.get(), Transaction::Kind::kRead);
    if (!read.Begun()) return {false, Quoted(path_) + ": " + read.Error()};
    // The pieces are listed first: loading one uses the piece statements again.
    std::vector<PieceRow> pieces;
    {
      Use query(pieces_in_range_);
      query->Bind(1, PeriodOf(range.from))
          .Bind(2, PeriodOf(range.to - 1))
          .Bind(3, range.from)
          .Bind(4, range.to);
      int rc = 0;
      while ((rc = query->Step()) == SQLITE_ROW)
        pieces.push_back({query->Int(0), query->Int(1), query->Int(2), 0});
      if (rc != SQLITE_DONE) return Status(rc);
    }
    ArchivedBeacon beacon;
    PeriodColumns columns;
    for (const PieceRow& piece : pieces) {
      columns.Clear();
      if (std::string error = LoadPiece(piece, columns); !error.empty())
        return {false, Quoted(path_) + ": " + error};
      if (!columns.ForEachBeacon(range, beacon, callback)) return {};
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
        const PeriodBeacon& beacon = (*beacons)[i];
        // A beacon without time belongs to no trend.
        if (beacon.time < range.from || beacon.time >= range.to || beacon.time_source == TimeSource::kNone)
          continue;
        times.push_back(beacon.time);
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
      reception.position = StoredPosition(query->Real(4), query->Real(5), query->Real(6));
      receptions.push_back(std::move(reception));
    }
    return Status(rc);
  }

  StoreStatus Frame(int64_t beacon_id, std::vector<uint8_t>& frame) override {
    frame.clear();
    Use query(frame_);
    query->Bind(1, beacon_id);
    const int rc = query->Step();
    if (rc == SQLITE_ROW) {
      const auto bytes = query->Blob(0);
      frame.assign(bytes.begin(), bytes.end());
      return {};
    }
    if (rc == SQLITE_DONE) return {false, Quoted(path_) + ": no beacon " + std::to_string(beacon_id)};
    return Status(rc);
  }

  StoreStatus BeaconsWithoutTime(int64_t& count) override {
    // They lie at 1970-01-01 00:00:00: the time index finds them.
    Use query(without_time_);
    const int rc = query->Step();
    if (rc != SQLITE_ROW) return Status(rc);
    count = query->Int(0);
    return {};
  }

  StoreStatus Passes(const TimeRange& range, std::vector<Pass>& passes) override {
    if (std::string error = ReadPasses(*this, range, passes); !error.empty())
      return {false, Quoted(path_) + ": " + error};
    return {};
  }

  ForgetResult Forget(const ForgetWhat& what, bool dry_run) override {
    ForgetResult result;
    Transaction transaction(db_.get(), Transaction::Kind::kWrite);
    std::string error =
        transaction.Begun() ? ForgetInTransaction(what, dry_run, result) : transaction.Error();
    // A dry run's transaction rolls back: it changed nothing anyway.
    if (error.empty() && !dry_run && !transaction.Commit()) error = transaction.Error();
    if (!error.empty()) {
      result = {};
      result.error = "cannot forget in " + Quoted(path_) + ": " + error;
      return result;
    }
    result.ok = true;
    return result;
  }

  StoreStatus Names(ForgetWhat::Kind kind, std::vector<std::string>& names) override {
    names.clear();
    Statement& query = Cached(
        kind == ForgetWhat::Kind::kStation
            ? "SELECT name FROM station s WHERE EXISTS (SELECT 1 FROM reception r WHERE r.station = s.id) "
              "ORDER BY name"
            : "SELECT name FROM source s WHERE EXISTS (SELECT 1 FROM reception r WHERE r.source = s.id) "
              "ORDER BY name");
    if (!query.Prepared()) return Status(SQLITE_ERROR);
    Use reset(query);
    int rc = 0;
    while ((rc = query.Step()) == SQLITE_ROW) names.push_back(query.Text(0));
    return Status(rc);
  }

  CheckReport Check() override;

 private:
  // A write transaction kept open over the batches of a file.
  struct Keeping final : KeepTransaction {
    explicit Keeping(SqliteStore& s) : store(s), transaction(s.db_.get(), Transaction::Kind::kWrite) {}
    KeepResult Add(std::span<const BeaconToKeep> beacons) override {
      KeepResult result;
      const std::string error =
          failed ? std::string("an earlier batch failed") : store.KeepInTransaction(beacons, result.summary);
      if (!error.empty()) {
        failed = true;
        result.summary = {};
        result.error = "cannot keep beacons in " + Quoted(store.path_) + ": " + error;
        return result;
      }
      result.ok = true;
      return result;
    }
    StoreStatus Commit() override {
      if (failed) return {false, "cannot keep beacons in " + Quoted(store.path_) + ": a batch failed"};
      if (!transaction.Commit())
        return {false, "cannot keep beacons in " + Quoted(store.path_) + ": " + transaction.Error()};
      return {};
    }
    SqliteStore& store;
    Transaction transaction;
    bool failed = false;
  };

  // The receptions to forget, what each of their beacons keeps, then (unless a dry run) the
  // receptions, the beacons left with none, the periods and the passes.
  std::string ForgetInTransaction(const ForgetWhat& what, bool dry_run, ForgetResult& result) {
    std::map<int64_t, std::vector<int64_t>> forgotten;  // by beacon, the reception ids
    {
      const char* sql = nullptr;
      switch (what.kind) {
        case ForgetWhat::Kind::kSource:
          sql = "SELECT r.beacon, r.id FROM reception r JOIN source s ON s.id = r.source WHERE s.name = ?1";
          break;
        case ForgetWhat::Kind::kStation:
          sql = "SELECT r.beacon, r.id FROM reception r JOIN station s ON s.id = r.station WHERE s.name = ?1";
          break;
        case ForgetWhat::Kind::kPass:
          sql =
              "SELECT r.beacon, r.id FROM pass p JOIN beacon b ON b.time BETWEEN p.start AND p.\"end\" "
              "AND b.time_source <> 2 JOIN reception r ON r.beacon = b.id WHERE p.start = ?2";
          break;
      }
      Statement& query = Cached(sql);
      if (!query.Prepared()) return Failed();
      Use reset_query(query);
      if (what.kind == ForgetWhat::Kind::kPass) {
        Statement& pass = Cached("SELECT 1 FROM pass WHERE start = ?1");
        if (!pass.Prepared()) return Failed();
        Use reset_pass(pass);
        pass.Bind(1, what.pass_start);
        const int rc = pass.Step();
        if (rc == SQLITE_DONE) return "no pass begins at " + IsoUtcText(what.pass_start);
        if (rc != SQLITE_ROW) return Failed();
        query.Bind(2, what.pass_start);
      } else {
        query.Bind(1, std::string_view(KeptName(what.name)));
      }
      int rc = 0;
      while ((rc = query.Step()) == SQLITE_ROW) forgotten[query.Int(0)].push_back(query.Int(1));
      if (rc != SQLITE_DONE) return Failed();
    }
    Statement& beacon_row = Cached("SELECT time, time_source FROM beacon WHERE id = ?1");
    Statement& receptions =
        Cached("SELECT id, time, az, el, illum FROM reception WHERE beacon = ?1 ORDER BY id");
    Statement& remove_reception = Cached("DELETE FROM reception WHERE id = ?1");
    Statement& remove_beacon = Cached("DELETE FROM beacon WHERE id = ?1");
    if (!beacon_row.Prepared() || !receptions.Prepared() || !remove_reception.Prepared() ||
        !remove_beacon.Prepared()) {
      return Failed();
    }
    PeriodChanges periods(*this);
    passes_ = PassChanges();
    std::vector<ReceptionLeft> left;
    for (const auto& [id, reception_ids] : forgotten) {
      result.receptions += static_cast<int64_t>(reception_ids.size());
      PeriodBeacon known{id, 0, TimeSource::kNone};
      {
        Use row(beacon_row);
        row->Bind(1, id);
        if (row->Step() != SQLITE_ROW) return Failed();
        known.time = row->Int(0);
        known.time_source = static_cast<TimeSource>(row->Int(1));
      }
      left.clear();
      {
        Use rows(receptions);
        rows->Bind(1, id);
        int rc = 0;
        while ((rc = rows->Step()) == SQLITE_ROW) {
          ReceptionLeft& reception = left.emplace_back();
          if (!rows->IsNull(1)) reception.time = rows->Int(1);
          reception.position = StoredPosition(rows->Real(2), rows->Real(3), rows->Real(4));
          reception.forgotten =
              std::find(reception_ids.begin(), reception_ids.end(), rows->Int(0)) != reception_ids.end();
        }
        if (rc != SQLITE_DONE) return Failed();
      }
      const Leftover leftover = WhatIsLeft(left);
      ++(leftover.remaining ? result.beacons_kept : result.beacons);
      if (dry_run) continue;
      for (const int64_t reception : reception_ids) {
        Use remove(remove_reception);
        remove->Bind(1, reception);
        if (remove->Step() != SQLITE_DONE) return Failed();
      }
      if (known.time_source != TimeSource::kNone) passes_.Touch(known.time);
      const PeriodBeacon before = known;
      if (std::string error =
              periods.Reshape(known, leftover.remaining, leftover.earliest, leftover.position);
          !error.empty()) {
        return error;
      }
      if (!leftover.remaining) {
        Use remove(remove_beacon);
        remove->Bind(1, id);
        if (remove->Step() != SQLITE_DONE) return Failed();
        continue;
      }
      if (known.time_source != TimeSource::kNone) passes_.Touch(known.time);
      if (known.time == before.time && known.time_source == before.time_source) continue;
      Use update(update_beacon_time_);
      update->Bind(1, known.id).Bind(2, known.time).Bind(3, static_cast<int64_t>(known.time_source));
      if (update->Step() != SQLITE_DONE) return Failed();
    }
    if (dry_run) return {};
    if (std::string error = periods.Write(); !error.empty()) return error;
    return passes_.Write(*this);
  }

  StoreStatus Status(int rc) const {
    if (rc == SQLITE_DONE || rc == SQLITE_OK) return {};
    return {false, Quoted(path_) + ": " + ErrorOf(db_.get())};
  }
  StoreStatus Damaged(int64_t piece) const {
    return {false,
            Quoted(path_) + ": the channels of the beacon piece " + std::to_string(piece) + " are damaged"};
  }
  std::string Failed() const { return ErrorOf(db_.get()); }

  std::optional<int64_t> OneTime(Statement& statement, int64_t t) {
    Use query(statement);
    query->Bind(1, t);
    if (query->Step() != SQLITE_ROW || query->IsNull(0)) return std::nullopt;
    return query->Int(0);
  }

  // ---- Keeping, step by step ----

  // The batch's beacons one by one, then the periods they changed, then the passes around them.
  std::string KeepInTransaction(std::span<const BeaconToKeep> beacons, KeepSummary& summary) {
    station_ids_.clear();
    source_ids_.clear();
    passes_ = PassChanges();
    PeriodChanges periods(*this);
    for (const BeaconToKeep& beacon : beacons) {
      if (std::string error = KeepOne(beacon, periods, summary); !error.empty()) return error;
    }
    if (std::string error = periods.Write(); !error.empty()) return error;
    return passes_.Write(*this);
  }

  std::string KeepOne(const BeaconToKeep& beacon, PeriodChanges& periods, KeepSummary& summary) {
    int64_t station = 0;
    int64_t source = 0;
    const std::string* station_name = nullptr;
    const std::string* source_name = nullptr;
    if (std::string error = NameId(find_station_, insert_station_, beacon.reception.station, std::nullopt,
                                   station_ids_, station, station_name);
        !error.empty()) {
      return error;
    }
    if (std::string error =
            NameId(find_source_, insert_source_, beacon.reception.source,
                   static_cast<int64_t>(beacon.reception.kind), source_ids_, source, source_name);
        !error.empty()) {
      return error;
    }
    const int64_t hash = FrameHash(beacon.frame);
    std::optional<PeriodBeacon> known;
    if (std::string error = FindFrame(hash, beacon.frame, known); !error.empty()) return error;
    bool added = false;
    if (!known) {
      PeriodBeacon placed = PlaceBeacon(beacon.reception, beacon.value, beacon.clock_trusted);
      if (std::string error = InsertBeacon(hash, beacon.frame, placed); !error.empty()) return error;
      if (std::string error = periods.AddNew(placed, beacon.value); !error.empty()) return error;
      ++summary.beacons_new;
      if (placed.time_source == TimeSource::kNone) ++summary.beacons_without_time;
      if (std::string error = AddReception(placed.id, beacon.reception, station, source, added);
          !error.empty())
        return error;
      if (added) ++summary.receptions_added;
      passes_.AddNew(placed, *station_name, source);
      return {};
    }
    ++summary.beacons_known;
    if (std::string error = AddReception(known->id, beacon.reception, station, source, added); !error.empty())
      return error;
    if (!added) return {};
    ++summary.receptions_added;
    PeriodBeacon now = *known;
    if (std::string error = periods.ApplyReception(now, beacon.reception); !error.empty()) return error;
    // A new reception may bring its pass a station or a source, whether or not the beacon moves.
    if (passes_.IsNew(now.id)) {
      passes_.AddToNew(now, *station_name, source);
    } else {
      if (known->time_source != TimeSource::kNone) passes_.Touch(known->time);
      if (now.time_source != TimeSource::kNone) passes_.Touch(now.time);
    }
    if (now.time == known->time && now.time_source == known->time_source) return {};
    Use update(update_beacon_time_);
    update->Bind(1, now.id).Bind(2, now.time).Bind(3, static_cast<int64_t>(now.time_source));
    return update->Step() == SQLITE_DONE ? std::string() : Failed();
  }

  // The id of a station or source name as given, added as its kept name (KeptName) when it is new;
  // names are cached for the transaction. kept: the name as the archive keeps it.
  std::string NameId(Statement& find, Statement& insert, std::string_view name, std::optional<int64_t> kind,
                     NameCache& cache, int64_t& id, const std::string*& kept) {
    // The key is built in a buffer kept between beacons: a file's beacons all look up the same names.
    auto& key = name_key_;
    key.first.assign(name);
    key.second = kind.value_or(-1);
    if (const auto it = cache.find(key); it != cache.end()) {
      id = it->second.first;
      kept = &it->second.second;
      return {};
    }
    if (!kind && !IsStationName(name)) {
      return "the station name '" + KeptName(name) + "' holds a control character";
    }
    std::string kept_name = KeptName(name);
    id = 0;
    {
      Use query(find);
      query->Bind(1, std::string_view(kept_name));
      if (kind) query->Bind(2, *kind);
      const int rc = query->Step();
      if (rc == SQLITE_ROW) id = query->Int(0);
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Failed();
    }
    if (id == 0) {
      Use add(insert);
      add->Bind(1, std::string_view(kept_name));
      if (kind) add->Bind(2, *kind);
      if (add->Step() != SQLITE_DONE) return Failed();
      id = sqlite3_last_insert_rowid(db_.get());
    }
    kept = &cache.emplace(key, std::make_pair(id, std::move(kept_name))).first->second.second;
    return {};
  }

  // The beacon that holds these bytes already, if any.
  std::string FindFrame(int64_t hash, std::span<const uint8_t> frame, std::optional<PeriodBeacon>& known) {
    Use find(find_frame_);
    find->Bind(1, hash);
    int rc = 0;
    while ((rc = find->Step()) == SQLITE_ROW) {
      const std::span<const uint8_t> bytes = find->Blob(3);
      if (std::equal(bytes.begin(), bytes.end(), frame.begin(), frame.end())) {
        known = PeriodBeacon{find->Int(0), find->Int(1), static_cast<TimeSource>(find->Int(2))};
        return {};
      }
    }
    return rc == SQLITE_DONE ? std::string() : Failed();
  }

  std::string InsertBeacon(int64_t hash, std::span<const uint8_t> frame, PeriodBeacon& placed) {
    Use insert(insert_beacon_);
    insert->Bind(1, placed.time)
        .Bind(2, static_cast<int64_t>(placed.time_source))
        .Bind(3, hash)
        .Bind(4, frame);
    if (insert->Step() != SQLITE_DONE) return Failed();
    placed.id = sqlite3_last_insert_rowid(db_.get());
    return {};
  }

  std::string AddReception(int64_t id, const Reception& reception, int64_t station, int64_t source,
                           bool& added) {
    Use insert(insert_reception_);
    insert->Bind(1, id)
        .BindOptional(2, reception.unix_time)
        .Bind(3, station)
        .Bind(4, source)
        .Bind(5, reception.position.az)
        .Bind(6, reception.position.el)
        .Bind(7, reception.position.illum);
    if (insert->Step() != SQLITE_DONE) return Failed();
    added = sqlite3_changes(db_.get()) > 0;
    return {};
  }

  // ---- Pieces ----

  std::string ListPieces(int64_t period, std::vector<PieceRow>& pieces) override {
    Use query(period_pieces_);
    query->Bind(1, period);
    int rc = 0;
    while ((rc = query->Step()) == SQLITE_ROW) {
      const auto count = PackedBeaconCount(query->Blob(3));
      if (!count) return Damaged(query->Int(0)).error;
      pieces.push_back({query->Int(0), query->Int(1), query->Int(2), static_cast<int64_t>(*count)});
    }
    return rc == SQLITE_DONE ? std::string() : Failed();
  }

  std::string LoadPiece(const PieceRow& piece, PeriodColumns& columns) override {
    const size_t first = columns.beacons.size();
    {
      Use load(piece_beacons_);
      load->Bind(1, piece.id);
      const int rc = load->Step();
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Failed();
      auto beacons = rc == SQLITE_ROW ? UnpackBeacons(load->Blob(0)) : std::nullopt;
      if (!beacons) return Damaged(piece.id).error;
      columns.beacons.insert(columns.beacons.end(), beacons->begin(), beacons->end());
    }
    const size_t count = columns.beacons.size() - first;
    Use load(piece_chunks_);
    load->Bind(1, piece.id * kChunkStride).Bind(2, piece.id * kChunkStride + kChunkStride - 1);
    int channel = 0;
    int rc = 0;
    while ((rc = load->Step()) == SQLITE_ROW) {
      if (load->Int(0) != channel || channel >= kChannelCount) return Damaged(piece.id).error;
      std::vector<double>& values = columns.values[static_cast<size_t>(channel)];
      if (!UnpackValues(load->Blob(1), unpacked_) || unpacked_.size() != count)
        return Damaged(piece.id).error;
      values.insert(values.end(), unpacked_.begin(), unpacked_.end());
      ++channel;
    }
    if (rc != SQLITE_DONE) return Failed();
    if (channel != kChannelCount) return Damaged(piece.id).error;
    return {};
  }

  std::string DeletePiece(const PieceRow& piece) override {
    Use chunks(delete_piece_chunks_);
    chunks->Bind(1, piece.id * kChunkStride).Bind(2, piece.id * kChunkStride + kChunkStride - 1);
    Use row(delete_piece_);
    row->Bind(1, piece.id);
    return chunks->Step() == SQLITE_DONE && row->Step() == SQLITE_DONE ? std::string() : Failed();
  }

  std::string WritePiece(int64_t period, const PeriodColumns& columns) override {
    packed_.clear();
    PackBeacons(columns.beacons, packed_);
    {
      Use insert(insert_piece_);
      insert->Bind(1, period)
          .Bind(2, columns.beacons.front().time)
          .Bind(3, columns.beacons.back().time)
          .Bind(4, AsBytes(packed_));
      if (insert->Step() != SQLITE_DONE) return Failed();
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
      if (insert->Step() != SQLITE_DONE) return Failed();
    }
    return {};
  }

  // ---- Passes ----

  std::string PassesNear(int64_t from, int64_t to, std::vector<PassRow>& passes) override {
    Use query(passes_near_);
    query->Bind(1, from).Bind(2, to);
    int rc = 0;
    while ((rc = query->Step()) == SQLITE_ROW)
      passes.push_back({query->Int(0), query->Int(1), query->Int(2), query->Text(3), query->Int(4)});
    return rc == SQLITE_DONE ? std::string() : Failed();
  }

  std::string TimedReceptions(int64_t from, int64_t to,
                              const std::function<void(const TimedReception&)>& reception) override {
    Use query(timed_receptions_);
    query->Bind(1, from).Bind(2, to);
    int rc = 0;
    while ((rc = query->Step()) == SQLITE_ROW)
      reception({query->Int(0), query->Int(1), query->TextView(2), query->Int(3)});
    return rc == SQLITE_DONE ? std::string() : Failed();
  }

  std::string ReplacePasses(std::span<const PassRow> old_passes,
                            std::span<const PassRow> new_passes) override {
    for (const PassRow& pass : old_passes) {
      Use remove(delete_pass_);
      remove->Bind(1, pass.start);
      if (remove->Step() != SQLITE_DONE) return Failed();
    }
    for (const PassRow& pass : new_passes) {
      Use insert(insert_pass_);
      insert->Bind(1, pass.start)
          .Bind(2, pass.end)
          .Bind(3, pass.beacons)
          .Bind(4, std::string_view(pass.stations))
          .Bind(5, pass.sources);
      if (insert->Step() != SQLITE_DONE) return Failed();
    }
    return {};
  }

  // Every pass derived again from all timed beacons.
  std::string RebuildPasses() {
    std::string error;
    if (!Exec(db_.get(), "DELETE FROM pass", error)) return error;
    PassBuilder builder;
    error = TimedReceptions(INT64_MIN, INT64_MAX, [&](const TimedReception& r) { builder.Add(r); });
    if (!error.empty()) return error;
    return ReplacePasses({}, builder.Finish());
  }

  // The statements of forgetting and of the check, prepared on first use and kept by their text: an
  // archive only read never needs them, and a store kept open forgets and checks again without
  // parsing them anew. Only texts of static storage are kept, so their views stay valid.
  Statement& Cached(const char* sql) {
    Statement& statement = cached_[std::string_view(sql)];
    if (!statement.Prepared()) statement = Statement(db_.get(), sql);
    return statement;
  }

  std::string path_;
  Db db_;
  LockWait wait_;
  SqliteShareQueue shares_;
  std::unordered_map<std::string_view, Statement> cached_;
  Statement find_frame_, insert_beacon_, update_beacon_time_;
  Statement find_station_, insert_station_, find_source_, insert_source_, insert_reception_;
  Statement period_pieces_, piece_beacons_, piece_chunks_, insert_piece_, insert_chunk_, delete_piece_,
      delete_piece_chunks_, pieces_in_range_, channel_in_range_;
  Statement beacon_times_, time_before_, time_from_, stations_, receptions_, frame_, without_time_;
  Statement passes_near_, timed_receptions_, delete_pass_, insert_pass_;
  NameCache station_ids_;
  NameCache source_ids_;
  std::pair<std::string, int64_t> name_key_;
  PassChanges passes_;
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
  Transaction read(db_.get(), Transaction::Kind::kRead);
  if (!read.Begun()) {
    report.error = Quoted(path_) + ": " + read.Error();
    return report;
  }

  {
    // Not kept: SQLite prepares this pragma anew on every run all the same.
    Statement integrity(db_.get(), "PRAGMA integrity_check");
    if (!integrity.Prepared()) return fail("integrity check");
    int rc = 0;
    while ((rc = integrity.Step()) == SQLITE_ROW) {
      if (integrity.Text(0) != "ok") problem("SQLite: " + integrity.Text(0));
    }
    if (rc != SQLITE_DONE) return fail("integrity check");
  }
  {
    // Every table and index of this version; the rest of the check needs every table.
    Statement& exists = Cached("SELECT 1 FROM sqlite_master WHERE type = ?1 AND name = ?2");
    if (!exists.Prepared()) return fail("tables");
    bool tables_complete = true;
    for (const char* part : {kVersion2Schema, kVersion3Additions, kVersion4Additions}) {
      for (const SchemaObject& object : SchemaObjectsOf(part)) {
        Use look(exists);
        look->Bind(1, std::string_view(object.kind)).Bind(2, std::string_view(object.name));
        const int rc = look->Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail("tables");
        if (rc == SQLITE_DONE) {
          problem(MissingObjectText(object));
          tables_complete = tables_complete && object.kind != "table";
        }
      }
    }
    if (!tables_complete) {
      report.ok = true;
      return report;
    }
  }

  // Beacon by beacon: the hash of its bytes, a known way to its time, at least one reception, the
  // time rule, and its place in its day's piece.
  std::unordered_map<int64_t, PeriodBeacon> beacons;
  {
    Statement& all = Cached(
        "SELECT b.id, b.time, b.time_source, b.hash, b.frame, "
        "(SELECT count(*) FROM reception r WHERE r.beacon = b.id), "
        "(SELECT min(r.time) FROM reception r WHERE r.beacon = b.id) FROM beacon b");
    if (!all.Prepared()) return fail("beacons");
    Use reset(all);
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
      if (source == static_cast<int64_t>(TimeSource::kNone)) ++report.beacons_without_time;
    }
    if (rc != SQLITE_DONE) return fail("beacons");
    report.beacons = static_cast<int64_t>(beacons.size());
  }
  {
    Statement& same = Cached(
        "SELECT a.id, b.id FROM beacon a JOIN beacon b ON b.hash = a.hash AND b.id > a.id "
        "AND b.frame = a.frame");
    if (!same.Prepared()) return fail("duplicate frames");
    Use reset(same);
    int rc = 0;
    while ((rc = same.Step()) == SQLITE_ROW) {
      problem("beacons " + std::to_string(same.Int(0)) + " and " + std::to_string(same.Int(1)) +
              " have the same frame");
    }
    if (rc != SQLITE_DONE) return fail("duplicate frames");
  }
  {
    Statement& receptions = Cached(
        "SELECT count(*), "
        "count(*) FILTER (WHERE beacon NOT IN (SELECT id FROM beacon)), "
        "count(*) FILTER (WHERE station NOT IN (SELECT id FROM station)), "
        "count(*) FILTER (WHERE source NOT IN (SELECT id FROM source)) FROM reception");
    if (!receptions.Prepared()) return fail("receptions");
    Use reset(receptions);
    if (receptions.Step() != SQLITE_ROW) return fail("receptions");
    report.receptions = receptions.Int(0);
    if (receptions.Int(1) > 0) problem(std::to_string(receptions.Int(1)) + " receptions of no beacon");
    if (receptions.Int(2) + receptions.Int(3) > 0) problem("receptions of an unknown station or source");
  }
  {
    // Piece by piece: the beacon list must match the beacon table, lie in the piece's period and time
    // range and follow the piece before in time, and each channel hold as many values.
    Statement& pieces =
        Cached("SELECT id, period, first_time, last_time, beacons FROM piece ORDER BY period, id");
    Statement& strays = Cached(
        "SELECT count(*) FROM channel_chunk c WHERE c.channel < 0 OR c.channel >= ?1 OR "
        "c.id <> c.piece * ?2 + c.channel OR NOT EXISTS (SELECT 1 FROM piece p WHERE p.id = c.piece)");
    if (!pieces.Prepared() || !strays.Prepared()) return fail("channels");
    Use reset_pieces(pieces);
    Use reset_strays(strays);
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
  {
    // The pass table must hold the passes the timed beacons form, no more, no less.
    std::vector<PassRow> kept;
    PassBuilder builder;
    std::string error = PassesNear(INT64_MIN / 2, INT64_MAX / 2, kept);
    if (error.empty())
      error = TimedReceptions(INT64_MIN, INT64_MAX, [&](const TimedReception& r) { builder.Add(r); });
    if (!error.empty()) return fail("passes");
    ComparePasses(kept, builder.Finish(), problem);
  }
  report.ok = true;
  return report;
}

}  // namespace

SqliteOpenResult OpenSqliteArchive(const std::string& path, const ArchiveOpenOptions& options) {
  SqliteOpenResult result;
  if (path == kInMemoryArchive) {
    // A fresh archive that lives as long as its store: nothing to check, nothing on disk.
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    std::string error = rc == SQLITE_OK ? std::string() : std::string(sqlite3_errstr(rc));
    const std::string meta = "INSERT INTO meta VALUES ('format', '" + std::string(kArchiveFormatName) + "');";
    if (error.empty() && Exec(db.get(), kVersion2Schema, error) &&
        Exec(db.get(), kVersion3Additions, error) && Exec(db.get(), kVersion4Additions, error) &&
        Exec(db.get(), meta.c_str(), error)) {
      auto store = std::make_unique<SqliteStore>(path, std::move(db), options);
      error = store->Prepare(false);
      if (error.empty()) result.store = std::move(store);
    }
    if (!error.empty()) result.error = "cannot create an archive in memory: " + error;
    return result;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) {
      result.error = Quoted(path) + ": " + std::strerror(errno);
      return result;
    }
    if (options.access != ArchiveAccess::kCreate) {
      result.error = "there is no archive " + Quoted(path);
      result.refusal = OpenRefusal::kNoArchiveYet;
      return result;
    }
    result.error = CreateArchiveFile(path);
    if (!result.error.empty()) return result;
    result.created = true;
  }
  const ExistingFile existing = CheckExisting(path);
  if (!existing.error.empty()) {
    result.error = existing.error;
    return result;
  }
  const bool read_only = options.access == ArchiveAccess::kRead;
  if (!read_only) RemoveStaleTemporaries(path);
  if (existing.version < kArchiveVersion && read_only) {
    result.error = OlderVersion(path, existing.version);
    result.refusal = OpenRefusal::kNeedsUpgrading;
    return result;
  }

  // One connection per store, used by one thread at a time: SQLite need not lock around each call.
  Db db;
  int rc = SQLITE_OK;
  if (read_only) {
    rc = OpenReadOnly(path, db);
  } else {
    sqlite3* raw = nullptr;
    rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    db.reset(raw);
  }
  if (rc != SQLITE_OK) {
    result.error = Quoted(path) + ": " + (db ? ErrorOf(db.get()) : std::string(sqlite3_errstr(rc)));
    return result;
  }
  sqlite3_extended_result_codes(db.get(), 1);
  auto store = std::make_unique<SqliteStore>(path, std::move(db), options);
  if (existing.version < kArchiveVersion) {
    if (std::string error = store->Upgrade(); !error.empty()) {
      result.error = "cannot upgrade " + Quoted(path) + " to archive version " +
                     std::to_string(kArchiveVersion) + ": " + error;
      return result;
    }
  } else if (std::string error = store->Prepare(read_only); !error.empty()) {
    result.error = Quoted(path) + ": " + error;
    return result;
  }
  result.store = std::move(store);
  return result;
}

}  // namespace vorsta
