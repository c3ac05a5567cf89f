#include "archive/pg_store.h"

#include <libpq-fe.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

#include "archive/pass_keeping.h"
#include "archive/period_columns.h"
#include "archive/pg_connect.h"
#include "archive/pg_dashboard_sql.h"
#include "archive/pg_location.h"
#include "archive/schema_objects.h"
#include "archive/utc_time.h"

namespace vorsta {

namespace {

// The application id of our archives ("VRST"), also the first key of the advisory locks of periods
// (the second: the period's number); the other locks go by the next first key.
constexpr int32_t kApplicationId = 0x56525354;
// Locks under this first key never meet the period locks, whose first key is kApplicationId; the
// second keys 0, 1 and 2 below name the schema, pass and writer locks.
constexpr int32_t kOtherLocks = kApplicationId + 1;
// Taken by SetUpSchema, Upgrade and AddChannelSeries, so two openers never create or change the
// schema at once; the one that waits then finds the work done.
constexpr int32_t kSchemaLock = 0;  // creating or upgrading the archive
// Taken by WritePasses after the periods are locked, because a pass reaches across days and two
// writers of different days could otherwise rewrite the same pass.
constexpr int32_t kPassLock = 1;    // bringing the pass table up to date
// Writers take turns: each keeping, forgetting or upgrading transaction takes this lock first, so that
// one that must wait knows it at once, says so and gives up when told, instead of stopping unseen on
// the lock of a day half way through its work.
constexpr int32_t kWriterLock = 2;
// While waiting for the writer lock, the server is asked this often whether it is free.
constexpr int kWriterLockSliceMs = 1000;
// Check stops collecting problem lines at this many; each of its queries also stops at 100 rows,
// so even a badly damaged archive gives a report of bounded size.
constexpr size_t kMaxProblems = 100;
// A transaction the server ended to break a deadlock between writers is tried again.
constexpr int kKeepAttempts = 5;
// Pieces read at once: a bounded result however large the archive.
constexpr size_t kPiecesPerRead = 64;

// Binary OIDs of the array elements we send and read.
constexpr uint32_t kInt2Oid = 21;
// Written into each array header by CopyRows::Array; ReadArray goes by the element length of T
// alone.
constexpr uint32_t kInt8Oid = 20;
constexpr uint32_t kFloat8Oid = 701;

// Version 1 (1.5) kept hours as rows of arrays; the tables version 3 keeps besides beacons, stations,
// sources and receptions, which it shares with version 1.
constexpr const char* kSharedTables = R"sql(
CREATE SCHEMA vorsta;
COMMENT ON SCHEMA vorsta IS 'VORSTA telemetry archive';
CREATE TABLE vorsta.meta(key text PRIMARY KEY, value text NOT NULL);
CREATE SEQUENCE vorsta.beacon_id;
CREATE TABLE vorsta.beacon(
  id bigint PRIMARY KEY DEFAULT nextval('vorsta.beacon_id'),
  time bigint NOT NULL,
  time_source smallint NOT NULL,
  frame bytea NOT NULL,
  CONSTRAINT beacon_frame_once EXCLUDE USING hash (frame WITH =));
ALTER SEQUENCE vorsta.beacon_id OWNED BY vorsta.beacon.id;
CREATE INDEX beacon_by_time ON vorsta.beacon(time);
CREATE INDEX beacon_by_utc ON vorsta.beacon(to_timestamp(time));
CREATE TABLE vorsta.station(id serial PRIMARY KEY, name text NOT NULL UNIQUE);
CREATE TABLE vorsta.source(id serial PRIMARY KEY, name text NOT NULL, kind smallint NOT NULL, UNIQUE(name, kind));
CREATE TABLE vorsta.reception(
  id bigserial PRIMARY KEY,
  beacon bigint NOT NULL,
  time bigint,
  station integer NOT NULL,
  source integer NOT NULL,
  az float8 NOT NULL,
  el float8 NOT NULL,
  illum float8 NOT NULL);
CREATE UNIQUE INDEX reception_once
  ON vorsta.reception(beacon, source, station, coalesce(time, -9223372036854775808));
)sql";

// What version 4 adds: the share queue, one row a frame and server. state: 0 waiting, 1 sent, 2 refused,
// 3 given up; a claim (its owner, until when) holds a waiting frame for one sender. A settled row keeps
// the server's answer; a waiting row keeps in answer_line why its last attempt failed.
constexpr const char* kVersion4Tables = R"sql(
CREATE TABLE vorsta.share(
  id bigserial PRIMARY KEY,
  server text NOT NULL,
  frame bytea NOT NULL,
  received_ms bigint NOT NULL,
  azimuth float8,
  elevation float8,
  state smallint NOT NULL,
  attempts integer NOT NULL,
  retry_at_ms bigint,
  claim_owner bigint,
  claimed_until_ms bigint,
  settled_ms bigint,
  answer_status integer,
  answer_line text,
  UNIQUE (server, frame));
CREATE INDEX share_waiting ON vorsta.share(server, received_ms, id) WHERE state = 0;
)sql";

// The pieces of the days (their beacon lists and a row of values a channel, compressed by the server),
// where each beacon's values are (for the dashboard's view), and the passes.
constexpr const char* kVersion3Tables = R"sql(
CREATE SEQUENCE vorsta.piece_id;
CREATE TABLE vorsta.piece(
  id bigint PRIMARY KEY,
  period bigint NOT NULL,
  first_time bigint NOT NULL,
  last_time bigint NOT NULL,
  beacon_ids bigint[] NOT NULL,
  beacon_times bigint[] NOT NULL,
  beacon_time_sources smallint[] NOT NULL);
CREATE INDEX piece_by_period ON vorsta.piece(period, id);
CREATE TABLE vorsta.piece_values(
  piece bigint NOT NULL,
  channel smallint NOT NULL,
  value float8[] NOT NULL,
  PRIMARY KEY (channel, piece));
CREATE TABLE vorsta.beacon_place(beacon bigint PRIMARY KEY, piece bigint NOT NULL, slot integer NOT NULL);
CREATE TABLE vorsta.pass(
  start bigint PRIMARY KEY,
  "end" bigint NOT NULL,
  beacons bigint NOT NULL,
  stations text NOT NULL,
  sources integer NOT NULL);
-- lz4 where the server has it: it unpacks a row far faster than the default.
DO $$ BEGIN
  ALTER TABLE vorsta.piece_values ALTER COLUMN value SET COMPRESSION lz4;
  ALTER TABLE vorsta.piece ALTER COLUMN beacon_ids SET COMPRESSION lz4,
    ALTER COLUMN beacon_times SET COMPRESSION lz4, ALTER COLUMN beacon_time_sources SET COMPRESSION lz4;
EXCEPTION WHEN OTHERS THEN NULL;
END $$;
)sql";

// Staging tables of one connection: a batch to keep, and where the beacons of written pieces lie.
constexpr const char* kStaging = R"sql(
CREATE TEMP TABLE IF NOT EXISTS keep_batch(
  seq integer, id bigint, frame bytea, placed_time bigint, placed_source smallint, time bigint,
  station integer, source integer, az float8, el float8, illum float8) ON COMMIT DELETE ROWS;
CREATE TEMP TABLE IF NOT EXISTS keep_place(beacon bigint, piece bigint, slot integer) ON COMMIT DELETE ROWS;
)sql";

// The view and the series function, created or made anew together.
std::string DashboardSql() { return BeaconsViewSql() + ChannelSeriesSql(); }

// ---- libpq plumbing -------------------------------------------------------------------------------

struct ConnCloser {
  // PQfinish both closes the connection and frees the PGconn; unique_ptr calls it only for a
  // non-null pointer.
  void operator()(PGconn* conn) const { PQfinish(conn); }
};
using Conn = std::unique_ptr<PGconn, ConnCloser>;

struct ResultClearer {
  // Each Result owns its PGresult through this deleter, so a result is freed on every return path,
  // including the early returns on error.
  void operator()(PGresult* result) const { PQclear(result); }
};

// Installed as the connection's notice processor in OpenPostgresArchive; without it libpq writes
// notices to standard error.
void IgnoreNotice(void*, const char*) {}

// libpq's messages on one line: they end in a line break and indent their further lines.
std::string Trimmed(const std::string& text) {
  // Newlines and tabs become one space, and runs of them collapse. For "a\n\tb\n": 'a', then a
  // space for the newline, nothing for the tab since a space already ends the line, then 'b', then
  // a space; the trailing space is trimmed, leaving "a b". Spaces already in the text stay as they
  // are.
  std::string line;
  for (const char c : text) {
    if (c == '\n' || c == '\t') {
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else {
      line += c;
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// A message of libpq or the server on one line, without the connection's password.
std::string LibpqMessage(const std::string& text, PGconn* conn) {
  // Only the password libpq holds for this connection is blotted out; with no connection or no
  // password the text is only trimmed. WithoutSecrets ignores a secret shorter than two
  // characters.
  const char* password = conn != nullptr ? PQpass(conn) : nullptr;
  if (password == nullptr) return Trimmed(text);
  return WithoutSecrets(Trimmed(text), {password});
}

// Reads the bytes most significant first into the low end of the result: the three bytes 01 02 03
// give 0x010203, 66051. Meant for at most eight bytes.
uint64_t BigEndian(const char* p, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | static_cast<uint8_t>(p[i]);
  return value;
}

// A result in binary format; ok() when the command succeeded.
class Result {
 public:
  // Default-constructed, a Result holds no PGresult; Error then falls back to the connection's
  // message, which is how ForEachRow reports a failed send.
  Result() = default;
  explicit Result(PGresult* result) : result_(result) {}

  // PGRES_SINGLE_TUPLE does not count as Ok, which is why ForEachRow looks at Status for each row
  // before it checks Ok.
  bool Ok() const {
    const ExecStatusType status = PQresultStatus(result_.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  }
  // The server's or libpq's message, without the connection's password.
  std::string Error(PGconn* conn) const {
    // The result's own message wins. With no result, or an empty message, the connection's last
    // message is used, as after a send that failed before the server answered.
    const char* message = result_ ? PQresultErrorMessage(result_.get()) : nullptr;
    std::string text = message != nullptr && message[0] != '\0' ? message : PQerrorMessage(conn);
    return LibpqMessage(text, conn);
  }
  std::string SqlState() const {
    // Empty when there is no result or the server sent no code; Step and TakeWriterLock compare it
    // with the five-character codes of deadlock, serialization failure and lock timeout.
    const char* state = result_ ? PQresultErrorField(result_.get(), PG_DIAG_SQLSTATE) : nullptr;
    return state != nullptr ? state : "";
  }
  ExecStatusType Status() const { return PQresultStatus(result_.get()); }
  PGresult* Raw() const { return result_.get(); }
  int Rows() const { return PQntuples(result_.get()); }
  bool IsNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
  // The value's bytes in place, valid as long as this Result lives; a NULL value reads as zero
  // bytes.
  std::span<const char> Bytes(int row, int column) const {
    return {PQgetvalue(result_.get(), row, column),
            static_cast<size_t>(PQgetlength(result_.get(), row, column))};
  }
  // An int2, int4 or int8 column, sign-extended.
  int64_t Int(int row, int column) const {
    // Every column is read in binary, so an integer arrives as its two, four or eight big-endian
    // bytes. They are shifted to the top of 64 bits and back with an arithmetic shift, which
    // carries the sign: int2 FF FE becomes 0xFFFE, shifted left by 48 and right by 48 again gives
    // -2. A NULL or empty value reads as 0.
    const auto bytes = Bytes(row, column);
    if (bytes.empty() || bytes.size() > 8) return 0;
    const auto unused = static_cast<int>(64 - 8 * bytes.size());
    return static_cast<int64_t>(BigEndian(bytes.data(), static_cast<int>(bytes.size())) << unused) >> unused;
  }
  double Real(int row, int column) const {
    // A float8 arrives as the eight big-endian bytes of an IEEE double; they are assembled into an
    // integer and reinterpreted bit for bit.
    return std::bit_cast<double>(BigEndian(Bytes(row, column).data(), 8));
  }
  // The value's bytes as they are; a text column in binary format is its plain characters, with no
  // terminator counted.
  std::string Text(int row, int column) const {
    const auto bytes = Bytes(row, column);
    return {bytes.data(), bytes.size()};
  }

 private:
  std::unique_ptr<PGresult, ResultClearer> result_;
};

// A one-dimensional array in binary form: int2, int8 or float8 elements, none NULL.
template <typename T>
bool ReadArray(std::span<const char> bytes, std::vector<T>& out) {
  // The binary array form holds, at 4 bytes each, the number of dimensions, a flag for NULLs and
  // the element type; then, for each dimension, its length and lower bound; then the elements. An
  // empty array has zero dimensions and only the 12-byte header, so it reads as empty and
  // succeeds.
  out.clear();
  if (bytes.size() < 12) return false;
  const auto dimensions = static_cast<int32_t>(BigEndian(bytes.data(), 4));
  if (dimensions == 0) return true;
  if (dimensions != 1 || bytes.size() < 20) return false;
  // The count follows the 12-byte header; the lower bound at offset 16 is not needed, since the
  // elements are taken in order.
  const auto count = static_cast<int32_t>(BigEndian(bytes.data() + 12, 4));
  // Every element is its length (4 bytes) and its value: the size tells a damaged array at once.
  constexpr size_t kStep = 4 + sizeof(T);
  // Three int8 elements must make exactly 20 + 3 × 12 = 56 bytes; any other size, or a negative
  // count, is refused before anything is read.
  if (count < 0 || bytes.size() != 20 + static_cast<size_t>(count) * kStep) return false;
  out.resize(static_cast<size_t>(count));
  const char* at = bytes.data() + 20;
  for (T& value : out) {
    // A NULL element has length -1, read here as 0xFFFFFFFF, so it fails just as an element of
    // another width does.
    if (BigEndian(at, 4) != sizeof(T)) return false;
    using Bits =
        std::conditional_t<sizeof(T) == 8, uint64_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint16_t>>;
    Bits raw = 0;
    // memcpy avoids an unaligned read. The bytes are then reversed from the wire's big-endian
    // order, and bit_cast gives the double or integer of T.
    std::memcpy(&raw, at + 4, sizeof raw);
    if constexpr (sizeof(T) == 8) {
      raw = __builtin_bswap64(raw);
    } else if constexpr (sizeof(T) == 4) {
      raw = __builtin_bswap32(raw);
    } else {
      raw = __builtin_bswap16(raw);
    }
    value = std::bit_cast<T>(raw);
    at += kStep;
  }
  return true;
}

// Bound parameters in text form; byte strings in binary form.
class Params {
 public:
  // Text parameters carry no declared type; the server infers each one from the statement, or from
  // an explicit cast such as $1::bigint[].
  Params& Int(int64_t value) { return Add(std::to_string(value), 0); }
  Params& Text(std::string_view text) { return Add(std::string(text), 0); }
  // Byte strings go in binary format (format 1), so a frame's bytes need no escaping and may hold
  // zero bytes.
  Params& Bytes(std::span<const uint8_t> bytes) {
    return Add(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 1);
  }
  Params& Null() {
    // The empty string keeps the vectors aligned; Arrays passes a null pointer for it, which libpq
    // sends as SQL NULL.
    values_.emplace_back();
    nulls_.push_back(true);
    formats_.push_back(0);
    return *this;
  }
  Params& Ints(std::span<const int64_t> values) {
    // Builds an array literal: 4, 5, 6 go as "{4,5,6}", and an empty span goes as "{}", an empty
    // array, so "= ANY($1)" then matches no row.
    std::string text = "{";
    for (size_t i = 0; i < values.size(); ++i) {
      if (i > 0) text += ',';
      text += std::to_string(values[i]);
    }
    return Add(text + "}", 0);
  }

  int Count() const { return static_cast<int>(values_.size()); }
  // Pointers into the stored values; valid until the next Add.
  void Arrays(std::vector<const char*>& values, std::vector<int>& lengths) const {
    // Builds the pointer and length vectors PQexecParams wants, afresh on each call; libpq uses
    // the lengths only for binary parameters.
    values.clear();
    lengths.clear();
    for (size_t i = 0; i < values_.size(); ++i) {
      values.push_back(nulls_[i] ? nullptr : values_[i].data());
      lengths.push_back(static_cast<int>(values_[i].size()));
    }
  }
  const int* Formats() const { return formats_.data(); }

 private:
  Params& Add(std::string value, int format) {
    values_.push_back(std::move(value));
    nulls_.push_back(false);
    formats_.push_back(format);
    return *this;
  }
  std::vector<std::string> values_;
  std::vector<bool> nulls_;
  std::vector<int> formats_;
};

// Rows for COPY ... FROM STDIN (FORMAT binary).
class CopyRows {
 public:
  // A binary COPY stream starts with its fixed eleven-byte signature, then a 32-bit flags field
  // and a 32-bit header extension length, both zero here.
  CopyRows() { data_.append("PGCOPY\n\377\r\n\0", 11).append(8, '\0'); }

  // Each row begins with its field count as 16 bits; the fields added after it must match that
  // count and the table's columns in order.
  void Row(int fields) { Put(static_cast<uint64_t>(fields), 2); }
  void Int8(int64_t value) { Field(8).Put(static_cast<uint64_t>(value), 8); }
  void Int4(int32_t value) { Field(4).Put(static_cast<uint32_t>(value), 4); }
  void Int2(int16_t value) { Field(2).Put(static_cast<uint16_t>(value), 2); }
  void Float8(double value) { Field(8).Put(std::bit_cast<uint64_t>(value), 8); }
  // A NULL field is only the length -1, with no data.
  void Null() { Put(0xFFFFFFFFu, 4); }
  void Bytes(std::span<const uint8_t> bytes) {
    Field(bytes.size());
    data_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // Writes the same binary array form ReadArray reads: a field length of 20 + count × (4 +
  // sizeof(T)), then one dimension, no NULLs, the element OID, the count and lower bound 1, then
  // each element's length and value. Two doubles make a field of 20 + 2 × 12 = 44 bytes.
  template <typename T, typename Get>
  void Array(size_t count, uint32_t oid, Get&& get) {
    Field(20 + count * (4 + sizeof(T)));
    Put(1, 4).Put(0, 4).Put(oid, 4).Put(count, 4).Put(1, 4);
    for (size_t i = 0; i < count; ++i) {
      Put(sizeof(T), 4);
      const T value = get(i);
      if constexpr (std::is_same_v<T, double>) {
        Put(std::bit_cast<uint64_t>(value), 8);
      } else {
        // Integers are widened to 64 bits and only the low sizeof(T) bytes are written, so int16
        // -2 goes out as FF FE.
        Put(static_cast<uint64_t>(value), sizeof(T));
      }
    }
  }
  // Appends the trailer, a field count of -1 as 16 bits; call it once, after the last row, and
  // PutCopy sends the text it returns.
  const std::string& Finish() {
    Put(0xFFFF, 2);
    return data_;
  }

 private:
  CopyRows& Field(size_t length) { return Put(length, 4); }
  CopyRows& Put(uint64_t value, int bytes) {
    // Writes the low `bytes` bytes of value, most significant first.
    for (int i = bytes - 1; i >= 0; --i) data_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return *this;
  }
  std::string data_;
};

std::string Quoted(const std::string& location) { return "'" + location + "'"; }

// ---- the share queue ------------------------------------------------------------------------------

// Rows a command changed.
int64_t ChangedRows(const Result& result) {
  // PQcmdTuples gives the count as text, an empty string for commands that report none; from_chars
  // then leaves rows at 0.
  const char* text = PQcmdTuples(result.Raw());
  int64_t rows = 0;
  if (text != nullptr) std::from_chars(text, text + std::strlen(text), rows);
  return rows;
}

// The share queue in the archive's database: one row a frame and server, on the store's connection,
// with a lock of its own for the sender's thread and a live session's thread.
class PostgresShareQueue final : public ShareQueue {
 public:
  // shown_ refers to the owning store's location text and conn_ is the store's connection, so this
  // queue lives only as long as its PostgresStore; each method that runs SQL takes mutex_ first.
  PostgresShareQueue(const std::string& shown, PGconn* conn) : shown_(shown), conn_(conn) {}

  // One transaction covers all servers, so a failure leaves none of them with the frame. ON
  // CONFLICT DO NOTHING skips a (server, frame) pair already queued, and added counts only rows
  // really inserted: for three servers, one of which already has the frame, added is 2.
  EnqueueResult Enqueue(const FrameToShare& frame, std::span<const std::string> servers) override {
    const std::lock_guard lock(mutex_);
    EnqueueResult result;
    if (const Result begun = Exec("BEGIN", Params()); !begun.Ok()) return {false, Problem(begun), 0};
    for (const std::string& server : servers) {
      Params params;
      params.Text(server).Bytes(frame.bytes).Int(frame.received_ms);
      Direction(params, frame.azimuth);
      Direction(params, frame.elevation);
      const Result inserted = Exec(
          "INSERT INTO vorsta.share(server, frame, received_ms, azimuth, elevation, state, attempts) "
          "VALUES ($1, $2, $3, $4, $5, 0, 0) ON CONFLICT DO NOTHING",
          params);
      if (!inserted.Ok()) {
        // The problem is taken before ROLLBACK runs, because a fallback to the connection's
        // message would otherwise read the rollback's.
        EnqueueResult failed{false, Problem(inserted), 0};
        Exec("ROLLBACK", Params());
        return failed;
      }
      result.added += static_cast<int>(ChangedRows(inserted));
    }
    if (const Result committed = Exec("COMMIT", Params()); !committed.Ok())
      return {false, Problem(committed), 0};
    return result;
  }

  NextFrame NextWaiting(const std::string& server) override {
    const std::lock_guard lock(mutex_);
    // The oldest waiting row by received_ms, then id, whatever its retry time or claim; the caller
    // decides whether to claim it. With no waiting row, next.frame stays unset.
    const Result rows = Exec((std::string(kWaiting) + " LIMIT 1").c_str(), Params().Text(server));
    if (!rows.Ok()) return {false, Problem(rows), {}};
    NextFrame next;
    if (rows.Rows() == 1) next.frame = Queued(rows, 0, server);
    return next;
  }

  // One UPDATE takes the row if it still waits and either no one holds it, this owner holds it, or
  // the holder's lease has ended. A claim made at now 1000 with a 30000 ms lease sets
  // claimed_until_ms to 31000; another owner asking at 20000 finds the row held for 11000 ms.
  ClaimResult Claim(int64_t id, int64_t owner, std::chrono::milliseconds lease) override {
    const std::lock_guard lock(mutex_);
    const int64_t now = WallClockMs();
    const Result claimed = Exec(
        "UPDATE vorsta.share SET claim_owner = $2, claimed_until_ms = $4 WHERE id = $1 AND state = 0 AND "
        "(claim_owner IS NULL OR claim_owner = $2 OR claimed_until_ms <= $3)",
        Params().Int(id).Int(owner).Int(now).Int(now + lease.count()));
    if (!claimed.Ok()) return {false, Problem(claimed), false, {}};
    if (ChangedRows(claimed) == 1) return {true, {}, true, {}};
    // When no row changed, a vanished row is an error and a settled or given-up row leaves
    // held_for unset. A waiting row is held by another owner and is reported as held for at least
    // 1 ms.
    const Result held =
        Exec("SELECT state, claimed_until_ms FROM vorsta.share WHERE id = $1", Params().Int(id));
    if (!held.Ok()) return {false, Problem(held), false, {}};
    if (held.Rows() != 1)
      return {false, Problem("the share queue has no entry " + std::to_string(id)), false, {}};
    ClaimResult result;
    if (held.Int(0, 0) == 0) {
      result.held_for = std::chrono::milliseconds(std::max<int64_t>(1, held.Int(0, 1) - now));
    }
    return result;
  }

  QueueStatus MarkSent(int64_t id, int64_t sent_ms, const ServerAnswer& answer) override {
    return Settle(id, ShareState::kSent, sent_ms, answer);
  }
  QueueStatus MarkRefused(int64_t id, int64_t refused_ms, const ServerAnswer& answer) override {
    return Settle(id, ShareState::kRefused, refused_ms, answer);
  }

  // Only a waiting row changes; its claim is dropped, so the next attempt, by any sender, may
  // claim it again.
  QueueStatus MarkRetry(int64_t id, int64_t retry_ms, int attempts, const std::string& why) override {
    const std::lock_guard lock(mutex_);
    return Changed(Exec("UPDATE vorsta.share SET retry_at_ms = $2, attempts = $3, answer_line = $4, "
                        "claim_owner = NULL, claimed_until_ms = NULL WHERE id = $1 AND state = 0",
                        Params().Int(id).Int(retry_ms).Int(attempts).Text(why)),
                   id);
  }

  // Waiting rows received before the cutoff become given up (state 3); given_up counts them and is
  // 0 on failure.
  QueueStatus GiveUpReceivedBefore(const std::string& server, int64_t cutoff_ms, int64_t& given_up) override {
    const std::lock_guard lock(mutex_);
    given_up = 0;
    const Result done =
        Exec("UPDATE vorsta.share SET state = 3 WHERE server = $1 AND state = 0 AND received_ms < $2",
             Params().Text(server).Int(cutoff_ms));
    if (!done.Ok()) return {false, Problem(done)};
    given_up = ChangedRows(done);
    return {};
  }

  // Given-up rows go back to waiting with their attempts, retry time, reason and claim cleared, as
  // if newly queued.
  QueueStatus RetryGivenUp(const std::string& server, int64_t& put_back) override {
    const std::lock_guard lock(mutex_);
    put_back = 0;
    const Result done = Exec(
        "UPDATE vorsta.share SET state = 0, attempts = 0, retry_at_ms = NULL, answer_line = NULL, "
        "claim_owner = NULL, claimed_until_ms = NULL WHERE server = $1 AND state = 3",
        Params().Text(server));
    if (!done.Ok()) return {false, Problem(done)};
    put_back = ChangedRows(done);
    return {};
  }

  // The NOT EXISTS test is the same for every row, so either every row of the server, in any
  // state, is deleted, or none is when a waiting row is claimed at this moment. Each deleted row
  // is counted by its returned state. When nothing was deleted, a second look tells an empty
  // server, which is no error, from one held by a sender.
  QueueStatus DropServer(const std::string& server, ShareCounts& dropped) override {
    const std::lock_guard lock(mutex_);
    dropped = {};
    // One statement: no claim can come between the look for one and the delete.
    constexpr const char* kHeld =
        "SELECT 1 FROM vorsta.share WHERE server = $1 AND state = 0 AND claimed_until_ms > $2";
    const int64_t now = WallClockMs();
    const Result gone = Exec(("DELETE FROM vorsta.share WHERE server = $1 AND NOT EXISTS (" +
                              std::string(kHeld) + ") RETURNING state")
                                 .c_str(),
                             Params().Text(server).Int(now));
    if (!gone.Ok()) return {false, Problem(gone)};
    for (int row = 0; row < gone.Rows(); ++row) AddToCounts(dropped, gone.Int(row, 0), 1);
    if (gone.Rows() > 0) return {};
    const Result held = Exec((std::string(kHeld) + " LIMIT 1").c_str(), Params().Text(server).Int(now));
    if (!held.Ok()) return {false, Problem(held)};
    if (held.Rows() > 0) return {false, Problem(HeldByAnotherSender(server))};
    return {};
  }

  QueueStatus ForEachWaiting(const std::string& server,
                             const std::function<bool(const QueuedFrame&)>& frame) override {
    return ForEachRow(kWaiting, server, frame);
  }
  QueueStatus ForEachGivenUp(const std::string& server,
                             const std::function<bool(const QueuedFrame&)>& frame) override {
    return ForEachRow(kGivenUp, server, frame);
  }

  // An exact match on server and frame bytes; with no row, result.state stays unset.
  StateResult StateOf(std::span<const uint8_t> bytes, const std::string& server) override {
    const std::lock_guard lock(mutex_);
    const Result row = Exec("SELECT state FROM vorsta.share WHERE server = $1 AND frame = $2",
                            Params().Text(server).Bytes(bytes));
    if (!row.Ok()) return {false, Problem(row), {}};
    StateResult result;
    if (row.Rows() == 1) result.state = static_cast<ShareState>(row.Int(0, 0));
    return result;
  }

  // State rows carry their count in the second column; the one row of state -1 carries the latest
  // refusal, by settled_ms then id. The parentheses make ORDER BY and LIMIT apply to that branch
  // alone.
  CountsResult Counts(const std::string& server) override {
    const std::lock_guard lock(mutex_);
    // One statement: the counts and the last refusal of one moment.
    const Result rows = Exec(
        "SELECT state, count(*), NULL::bigint, NULL::bigint, NULL::integer, NULL::text FROM vorsta.share "
        "WHERE server = $1 GROUP BY state UNION ALL (SELECT -1, 0, settled_ms, received_ms, answer_status, "
        "answer_line FROM vorsta.share WHERE server = $1 AND state = 2 ORDER BY settled_ms DESC, id DESC "
        "LIMIT 1)",
        Params().Text(server));
    if (!rows.Ok()) return {false, Problem(rows), {}};
    CountsResult result;
    for (int row = 0; row < rows.Rows(); ++row) {
      if (rows.Int(row, 0) >= 0) {
        AddToCounts(result.counts, rows.Int(row, 0), rows.Int(row, 1));
      } else {
        result.counts.last_refusal = Refusal{
            rows.Int(row, 2), rows.Int(row, 3), {static_cast<int>(rows.Int(row, 4)), rows.Text(row, 5)}};
      }
    }
    return result;
  }

  // Every server with any row, in the server's sort order for text.
  QueueStatus Servers(std::vector<std::string>& servers) override {
    const std::lock_guard lock(mutex_);
    servers.clear();
    const Result rows = Exec("SELECT DISTINCT server FROM vorsta.share ORDER BY server", Params());
    if (!rows.Ok()) return {false, Problem(rows)};
    for (int row = 0; row < rows.Rows(); ++row) servers.push_back(rows.Text(row, 0));
    return {};
  }

 private:
  // The column order is the one Queued reads, 0 to 7.
  static constexpr const char* kWaiting =
      "SELECT id, frame, received_ms, azimuth, elevation, attempts, retry_at_ms, answer_line FROM "
      "vorsta.share WHERE server = $1 AND state = 0 ORDER BY received_ms, id";
  static constexpr const char* kGivenUp =
      "SELECT id, frame, received_ms, azimuth, elevation, attempts, retry_at_ms, answer_line FROM "
      "vorsta.share WHERE server = $1 AND state = 3 ORDER BY received_ms, id";

  // The server's entries a query selects, read before the callback sees them, so that it may use the
  // queue.
  QueueStatus ForEachRow(const char* sql, const std::string& server,
                         const std::function<bool(const QueuedFrame&)>& frame) {
    // The rows are copied out under the lock, and the callbacks run after it is released: the
    // mutex is not recursive, so a callback that claims or settles an entry would otherwise block
    // forever. A callback returning false stops the walk.
    std::vector<QueuedFrame> entries;
    {
      const std::lock_guard lock(mutex_);
      const Result rows = Exec(sql, Params().Text(server));
      if (!rows.Ok()) return {false, Problem(rows)};
      for (int row = 0; row < rows.Rows(); ++row) entries.push_back(Queued(rows, row, server));
    }
    for (const QueuedFrame& queued : entries) {
      if (!frame(queued)) break;
    }
    return {};
  }

  // Asks for binary results (last argument 1) and lets the server infer the parameter types.
  Result Exec(const char* sql, const Params& params) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    params.Arrays(values, lengths);
    return Result(PQexecParams(conn_, sql, params.Count(), nullptr, values.data(), lengths.data(),
                               params.Formats(), 1));
  }

  // Only a waiting row is settled, so a second settlement of the same entry fails in Changed
  // instead of overwriting the first answer.
  QueueStatus Settle(int64_t id, ShareState state, int64_t at_ms, const ServerAnswer& answer) {
    const std::lock_guard lock(mutex_);
    return Changed(Exec("UPDATE vorsta.share SET state = $2, settled_ms = $3, answer_status = $4, "
                        "answer_line = $5, claim_owner = NULL, claimed_until_ms = NULL "
                        "WHERE id = $1 AND state = 0",
                        Params()
                            .Int(id)
                            .Int(static_cast<int64_t>(state))
                            .Int(at_ms)
                            .Int(answer.status)
                            .Text(answer.first_line)),
                   id);
  }

  // The entry must have been waiting.
  QueueStatus Changed(const Result& result, int64_t id) {
    // Exactly one row must change; zero means the id is gone, or already settled or given up.
    if (!result.Ok()) return {false, Problem(result)};
    if (ChangedRows(result) != 1) {
      return {false, Problem("entry " + std::to_string(id) + " of the share queue no longer waits")};
    }
    return {};
  }

  // to_chars without a precision writes the shortest text that reads back as the same double, well
  // under 32 characters, so the float8 column gets the exact value; an absent direction becomes
  // NULL.
  static void Direction(Params& params, const std::optional<double>& degrees) {
    if (!degrees) {
      params.Null();
      return;
    }
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, *degrees);
    params.Text(std::string_view(text, static_cast<size_t>(written.ptr - text)));
  }

  // Reads one row of kWaiting or kGivenUp; NULL columns leave the optional fields unset.
  static QueuedFrame Queued(const Result& rows, int row, const std::string& server) {
    QueuedFrame queued;
    queued.id = rows.Int(row, 0);
    queued.server = server;
    const auto bytes = rows.Bytes(row, 1);
    queued.frame.bytes.assign(bytes.begin(), bytes.end());
    queued.frame.received_ms = rows.Int(row, 2);
    if (!rows.IsNull(row, 3)) queued.frame.azimuth = rows.Real(row, 3);
    if (!rows.IsNull(row, 4)) queued.frame.elevation = rows.Real(row, 4);
    queued.attempts = static_cast<int>(rows.Int(row, 5));
    if (!rows.IsNull(row, 6)) queued.retry_at_ms = rows.Int(row, 6);
    if (!rows.IsNull(row, 7)) queued.last_failure = rows.Text(row, 7);
    return queued;
  }

  // Claims last across programs and stations, so they run on the wall clock.
  static int64_t WallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  std::string Problem(const Result& result) const { return Problem(result.Error(conn_)); }
  std::string Problem(const std::string& error) const { return Quoted(shown_) + ": " + error; }

  const std::string& shown_;
  PGconn* conn_;
  std::mutex mutex_;
};

// ---- the store ------------------------------------------------------------------------------------

struct KeyHash {
  // Combines the name's hash with the kind by exclusive or; stations use kind -1 throughout.
  size_t operator()(const std::pair<std::string, int64_t>& key) const {
    return std::hash<std::string>()(key.first) ^ static_cast<size_t>(key.second);
  }
};
using NameIds = std::unordered_map<std::pair<std::string, int64_t>, int64_t, KeyHash>;

// An error of one step of a keep, and whether trying the whole transaction again may succeed.
struct StepError {
  // retry is set only by Step, for a deadlock or serialization failure; Keep tries the whole
  // transaction again only then.
  std::string text;
  bool retry = false;
};

// The (time, id, time source) lists of a piece read from its row.
bool ReadPieceList(const Result& rows, int row, int first_column, PeriodColumns& columns) {
  // The three arrays must be the same length, and every time source must lie in 0 to kNone. The
  // beacons are appended in stored order, so columns may already hold others.
  std::vector<int64_t> ids;
  std::vector<int64_t> times;
  std::vector<int16_t> sources;
  if (!ReadArray(rows.Bytes(row, first_column), ids) ||
      !ReadArray(rows.Bytes(row, first_column + 1), times) ||
      !ReadArray(rows.Bytes(row, first_column + 2), sources) || times.size() != ids.size() ||
      sources.size() != ids.size()) {
    return false;
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    if (sources[i] < 0 || sources[i] > static_cast<int16_t>(TimeSource::kNone)) return false;
    columns.beacons.push_back({ids[i], times[i], static_cast<TimeSource>(sources[i])});
  }
  return true;
}

// Serves callers through the archive interface and privately implements PieceStore and PassStore,
// through which the shared period and pass plans read and write pieces and passes inside the
// store's own transactions.
class PostgresStore final : public ArchiveStore, private PieceStore, private PassStore {
 public:
  // shares_ is built from shown_ and conn_, which are declared before it and so constructed first;
  // declaring shares_ earlier would hand the queue an unbuilt string and a null connection.
  PostgresStore(std::string shown, Conn conn, const ArchiveOpenOptions& options)
      : shown_(std::move(shown)),
        conn_(std::move(conn)),
        wait_seconds_(options.wait_seconds),
        waiting_(options.waiting),
        stop_waiting_(options.stop_waiting),
        shares_(shown_, conn_.get()) {}

  // The connection's staging tables; again after a reconnection.
  std::string Prepare() {
    // The temporary tables belong to this session and must be made again after every reconnection.
    // IF NOT EXISTS makes a repeat harmless, and ON COMMIT DELETE ROWS empties them at each
    // commit.
    const Result staged(PQexec(conn_.get(), kStaging));
    return staged.Ok() ? std::string() : staged.Error(conn_.get());
  }

  // Version 3 gains the share queue, and its view is made anew in place (the same columns, so that what
  // was granted on it stays). Version 1 becomes version 4 in one transaction: its hours become one
  // piece a day (the hours of a day in order make the day's order), receptions of no station go to the
  // station "unknown", the passes are derived, and the view is made anew. An upgrade that is stopped leaves
  // version 1.
  std::string Upgrade();

  // An archive of this version made before the series function gains it, and its view is made anew
  // (the same columns, its grants kept), when a program that may change the schema opens it to write;
  // a station's role that may only write beacons leaves it as it is.
  std::string AddChannelSeries();

  const std::string& Location() const override { return shown_; }
  ShareQueue& Shares() override { return shares_; }

  // Runs up to kKeepAttempts transactions, checking the connection before each and using a fresh
  // Transaction that rolls back when the attempt fails. Name ids found during an attempt stay
  // pending and join the cache only after COMMIT succeeds, because a rolled-back attempt may have
  // made station or source rows that no longer exist. Only deadlocks and serialization failures
  // are tried again; any other error ends the loop with that error's text.
  KeepResult Keep(std::span<const BeaconToKeep> beacons) override {
    KeepResult result;
    // An empty batch succeeds without touching the server, even when the connection is down.
    if (beacons.empty()) {
      result.ok = true;
      return result;
    }
    StepError error;
    for (int attempt = 0; attempt < kKeepAttempts; ++attempt) {
      error = {};
      if (!Connected(error.text)) break;
      result.summary = {};
      Transaction transaction(*this);
      if (transaction.Begin(error) && KeepInTransaction(beacons, result.summary, error) &&
          Step(transaction.Commit(), error)) {
        for (auto& entry : pending_stations_) station_ids_.insert(entry);
        for (auto& entry : pending_sources_) source_ids_.insert(entry);
        result.ok = true;
        return result;
      }
      // When the reply to COMMIT is lost (the server or the connection gone at that moment), the
      // transaction may or may not have committed; it is reported as failed. Keeping the same beacons
      // again is safe either way: frames and receptions already kept add nothing, and are counted as
      // known. The caller's beacons are never dropped on a failed keep.
      if (!error.retry) break;
    }
    // A failed keep reports an empty summary, since the counts of a rolled-back attempt describe
    // nothing kept.
    result.summary = {};
    result.error = "cannot keep beacons in " + Quoted(shown_) + ": " + error.text;
    return result;
  }

  // Unlike Keep, this makes no second attempt. The Keeping holds one transaction, with the writer
  // lock, open over all batches until its Commit, and rolls back if it is destroyed first.
  std::unique_ptr<KeepTransaction> BeginKeep(std::string& error) override {
    StepError failed;
    if (!Connected(failed.text)) {
      error = "cannot keep beacons in " + Quoted(shown_) + ": " + failed.text;
      return nullptr;
    }
    auto keeping = std::make_unique<Keeping>(*this);
    if (!keeping->transaction.Begin(failed)) {
      error = "cannot keep beacons in " + Quoted(shown_) + ": " + failed.text;
      return nullptr;
    }
    return keeping;
  }

  // All times come in one result and go to block at once, oldest first; an empty or inverted
  // range, or one with no beacon, never calls block. block's answer is not used.
  StoreStatus ForEachBeaconTime(const TimeRange& range,
                                const std::function<bool(std::span<const int64_t>)>& block) override {
    if (range.to <= range.from) return {};
    const Result rows = Exec("SELECT time FROM vorsta.beacon WHERE time >= $1 AND time < $2 ORDER BY time",
                             Params().Int(range.from).Int(range.to));
    if (!rows.Ok()) return Failed(rows);
    std::vector<int64_t> times;
    times.reserve(static_cast<size_t>(rows.Rows()));
    for (int row = 0; row < rows.Rows(); ++row) times.push_back(rows.Int(row, 0));
    if (!times.empty()) block(times);
    return {};
  }

  // max and min return one row holding NULL when no beacon qualifies, which reads as no time.
  std::optional<int64_t> BeaconTimeBefore(int64_t t) override {
    return OneTime("SELECT max(time) FROM vorsta.beacon WHERE time < $1", t);
  }
  std::optional<int64_t> BeaconTimeFrom(int64_t t) override {
    return OneTime("SELECT min(time) FROM vorsta.beacon WHERE time >= $1", t);
  }

  // Made distinct and sorted by byte order (COLLATE "C"), whatever the database's collation;
  // receptions of the empty station name are left out.
  StoreStatus Stations(const TimeRange& range, std::vector<std::string>& stations) override {
    stations.clear();
    const Result rows = Exec(
        // The receptions found by their beacons' ids, not by a join the planner may turn into a scan.
        "SELECT DISTINCT s.name COLLATE \"C\" FROM vorsta.reception r JOIN vorsta.station s ON s.id = "
        "r.station "
        "WHERE r.beacon = ANY(ARRAY(SELECT id FROM vorsta.beacon WHERE time >= $1 AND time < $2)) "
        "AND s.name <> '' ORDER BY 1",
        Params().Int(range.from).Int(range.to));
    if (!rows.Ok()) return Failed(rows);
    for (int row = 0; row < rows.Rows(); ++row) stations.push_back(rows.Text(row, 0));
    return {};
  }

  // One read transaction makes the piece list and every batch loaded later see the same archive.
  // Pieces are loaded kPiecesPerRead at a time with only their beacons in range, so memory is
  // bounded by a batch, not by the archive. A callback returning false ends the walk with success.
  StoreStatus ForEachBeacon(const TimeRange& range,
                            const std::function<bool(const ArchivedBeacon&)>& callback) override {
    if (range.to <= range.from) return {};
    ReadTransaction read(*this);
    if (!read.Ok()) return Failed(read.Begun());
    std::vector<PieceRow> pieces;
    if (StoreStatus listed = PiecesIn(range, pieces); !listed.ok) return listed;
    ArchivedBeacon beacon;
    std::vector<PeriodColumns> loaded;
    for (size_t first = 0; first < pieces.size(); first += kPiecesPerRead) {
      const size_t count = std::min(kPiecesPerRead, pieces.size() - first);
      if (std::string error = LoadPieces(std::span(pieces).subspan(first, count), loaded, &range);
          !error.empty())
        return {false, Quoted(shown_) + ": " + error};
      for (const PeriodColumns& columns : loaded) {
        if (!columns.ForEachBeacon(range, beacon, callback)) return {};
      }
    }
    return {};
  }

  // Two queries run under one read transaction. The first lists the pieces that overlap the range
  // and finds those whose time lists the cache cannot supply; the second streams each piece's
  // channel row together with the time lists of just those pieces. Blocks come one piece at a
  // time, in period and id order.
  StoreStatus ForEachChannelValue(
      int channel, const TimeRange& range,
      const std::function<void(std::span<const int64_t>, std::span<const double>)>& block) override {
    if (!IsChannel(channel)) return {false, "no channel " + std::to_string(channel)};
    if (range.to <= range.from) return {};
    // Both queries take these four parameters: $1 and $2 bound the periods, so the period index
    // narrows the scan, and $3 and $4 bound the times.
    const Params piece_range =
        Params().Int(PeriodOf(range.from)).Int(PeriodOf(range.to - 1)).Int(range.from).Int(range.to);
    // The pieces' time lists come from the server only for pieces not read before: a piece never
    // changes (a changed day is written as new pieces under new ids), and its ends and size tell a
    // piece of another archive made anew under the same id.
    if (piece_times_beacons_ > kMaxCachedPieceBeacons) {
      // The cap is checked only at the start of a call, so one call may fill the cache beyond it;
      // the next call then starts from empty.
      piece_times_.clear();
      piece_times_beacons_ = 0;
    }
    ReadTransaction read(*this);
    if (!read.Ok()) return Failed(read.Begun());
    std::vector<int64_t> unknown;
    {
      // A cached entry is reused only when its first time, last time and length match the server's
      // row. A piece 17 cached with 50 times from 100 to 900 serves again while the server lists
      // 17 as 100, 900, 50; any difference puts 17 among the unknown.
      const Result pieces = Exec(
          "SELECT id, first_time, last_time, cardinality(beacon_ids) FROM vorsta.piece WHERE period BETWEEN "
          "$1 "
          "AND $2 AND last_time >= $3 AND first_time < $4",
          piece_range);
      if (!pieces.Ok()) return Failed(pieces);
      for (int row = 0; row < pieces.Rows(); ++row) {
        const auto it = piece_times_.find(pieces.Int(row, 0));
        if (it == piece_times_.end() || it->second.times.empty() ||
            it->second.times.front() != pieces.Int(row, 1) || it->second.times.back() != pieces.Int(row, 2) ||
            static_cast<int64_t>(it->second.times.size()) != pieces.Int(row, 3)) {
          unknown.push_back(pieces.Int(row, 0));
        }
      }
    }
    PieceTimes fetched;
    std::vector<double> values;
    std::vector<int64_t> selected_times;
    std::vector<double> selected_values;
    int64_t damaged = -1;
    // Row by row as the server sends them: a block a piece, and no copy of the whole result in memory.
    const StoreStatus status = ForEachRow(
        "SELECT p.id, CASE WHEN p.id = ANY($6::bigint[]) THEN p.beacon_times END, CASE WHEN p.id = "
        "ANY($6::bigint[]) THEN p.beacon_time_sources END, v.value FROM vorsta.piece p LEFT JOIN "
        "vorsta.piece_values v ON v.piece = p.id AND v.channel = $5 WHERE p.period BETWEEN $1 AND $2 AND "
        "p.last_time >= $3 AND p.first_time < $4 ORDER BY p.period, p.id",
        Params(piece_range).Int(channel).Ints(unknown), [&](const Result& row) {
          // Each call gets a result of one row, row 0. For pieces not in $6 the CASE yields NULL
          // lists, so a known piece costs only its channel row. The LEFT JOIN keeps a piece that
          // lacks the channel's row; its value then reads as NULL and marks the piece damaged.
          const int64_t id = row.Int(0, 0);
          const PieceTimes* piece = nullptr;
          // Fetched lists are checked, the places of untimed beacons noted and the entry stored;
          // the pointer into piece_times_ stays valid as the map grows, because unordered_map
          // never moves its elements.
          if (!row.IsNull(0, 1)) {
            std::vector<int16_t> sources;
            if (row.IsNull(0, 2) || !ReadArray(row.Bytes(0, 1), fetched.times) ||
                !ReadArray(row.Bytes(0, 2), sources) || sources.size() != fetched.times.size() ||
                fetched.times.empty()) {
              damaged = id;
              return false;
            }
            fetched.untimed.clear();
            for (size_t i = 0; i < sources.size(); ++i) {
              if (sources[i] == static_cast<int16_t>(TimeSource::kNone)) fetched.untimed.push_back(i);
            }
            piece_times_beacons_ += static_cast<int64_t>(fetched.times.size());
            piece = &(piece_times_[id] = fetched);
          } else if (const auto it = piece_times_.find(id); it != piece_times_.end()) {
            piece = &it->second;
          }
          // The walk ends with the piece marked damaged when it has neither fetched nor cached
          // times, when its value array is NULL or unreadable, or when that array's length differs
          // from the times.
          if (piece == nullptr || row.IsNull(0, 3) || !ReadArray(row.Bytes(0, 3), values) ||
              values.size() != piece->times.size()) {
            damaged = id;
            return false;
          }
          const std::vector<int64_t>& times = piece->times;
          // The piece whole when it lies in the range and holds no beacon without time (which belongs
          // to no trend); otherwise the beacons that do.
          if (times.front() >= range.from && times.back() < range.to && piece->untimed.empty()) {
            block(times, values);
            return true;
          }
          // Otherwise one pass goes over the times, with a cursor into the ascending untimed
          // places. For times 5, 7, 9 with place 1 untimed and range [6, 10), 5 is skipped as too
          // early, place 1 is skipped as untimed, and 9 is kept.
          selected_times.clear();
          selected_values.clear();
          auto untimed = piece->untimed.begin();
          for (size_t i = 0; i < times.size(); ++i) {
            if (untimed != piece->untimed.end() && *untimed == i) {
              ++untimed;
              continue;
            }
            if (times[i] < range.from || times[i] >= range.to) continue;
            selected_times.push_back(times[i]);
            selected_values.push_back(values[i]);
          }
          if (!selected_times.empty()) block(selected_times, selected_values);
          return true;
        });
    // The entry is dropped so the next call fetches the piece's times afresh; ForEachRow has
    // already read the rest of the result, so the connection is free again.
    if (damaged >= 0) {
      piece_times_.erase(damaged);
      return Damaged(damaged);
    }
    return status;
  }

  // Timed receptions come first in time order and untimed ones last, with id breaking ties.
  StoreStatus Receptions(int64_t beacon_id, std::vector<Reception>& receptions) override {
    receptions.clear();
    const Result rows = Exec(
        "SELECT r.time, s.name, src.name, src.kind, r.az, r.el, r.illum FROM vorsta.reception r "
        "JOIN vorsta.station s ON s.id = r.station JOIN vorsta.source src ON src.id = r.source "
        "WHERE r.beacon = $1 ORDER BY r.time IS NULL, r.time, r.id",
        Params().Int(beacon_id));
    if (!rows.Ok()) return Failed(rows);
    for (int row = 0; row < rows.Rows(); ++row) {
      Reception reception;
      if (!rows.IsNull(row, 0)) reception.unix_time = rows.Int(row, 0);
      reception.station = rows.Text(row, 1);
      reception.source = rows.Text(row, 2);
      reception.kind = static_cast<SourceKind>(rows.Int(row, 3));
      reception.position = StoredPosition(rows.Real(row, 4), rows.Real(row, 5), rows.Real(row, 6));
      receptions.push_back(std::move(reception));
    }
    return {};
  }

  StoreStatus Frame(int64_t beacon_id, std::vector<uint8_t>& frame) override {
    frame.clear();
    const Result row = Exec("SELECT frame FROM vorsta.beacon WHERE id = $1", Params().Int(beacon_id));
    if (!row.Ok()) return Failed(row);
    // A missing beacon is an error that names its id.
    if (row.Rows() != 1) return {false, Quoted(shown_) + ": no beacon " + std::to_string(beacon_id)};
    const auto bytes = row.Bytes(0, 0);
    frame.assign(bytes.begin(), bytes.end());
    return {};
  }

  StoreStatus BeaconsWithoutTime(int64_t& count) override {
    // They lie at 1970-01-01 00:00:00: the time index finds them.
    const Result row = Exec("SELECT count(*) FROM vorsta.beacon WHERE time = 0 AND time_source = 2");
    // count(*) always gives one row on success; a failed query reports the server's message.
    if (!row.Ok() || row.Rows() != 1) return Failed(row);
    count = row.Int(0, 0);
    return {};
  }

  StoreStatus Passes(const TimeRange& range, std::vector<Pass>& passes) override {
    // ReadPasses reads through this store's PassStore methods.
    if (std::string error = ReadPasses(*this, range, passes); !error.empty())
      return {false, Quoted(shown_) + ": " + error};
    return {};
  }

  ForgetResult Forget(const ForgetWhat& what, bool dry_run) override {
    ForgetResult result;
    StepError error;
    // One attempt, with no retry after a deadlock. A dry run does all the reading and counting,
    // returns before anything changes and never commits, so the Transaction's destructor rolls it
    // back.
    if (Connected(error.text)) {
      Transaction transaction(*this);
      // A dry run's transaction rolls back: it changed nothing anyway.
      if (transaction.Begin(error) && ForgetInTransaction(what, dry_run, result, error) &&
          (dry_run || Step(transaction.Commit(), error))) {
        result.ok = true;
        return result;
      }
    }
    // On failure the counts are cleared as well, since nothing was forgotten.
    result = {};
    result.error = "cannot forget in " + Quoted(shown_) + ": " + error.text;
    return result;
  }

  StoreStatus Names(ForgetWhat::Kind kind, std::vector<std::string>& names) override {
    names.clear();
    // Lists only names that some reception still uses, in byte order.
    if (std::string error; !Connected(error)) return {false, error};
    const Result rows = Exec(kind == ForgetWhat::Kind::kStation
                                 ? "SELECT name COLLATE \"C\" FROM vorsta.station s WHERE EXISTS "
                                   "(SELECT 1 FROM vorsta.reception r WHERE r.station = s.id) ORDER BY 1"
                                 : "SELECT name COLLATE \"C\" FROM vorsta.source s WHERE EXISTS "
                                   "(SELECT 1 FROM vorsta.reception r WHERE r.source = s.id) ORDER BY 1");
    if (!rows.Ok()) return Failed(rows);
    for (int row = 0; row < rows.Rows(); ++row) names.push_back(rows.Text(row, 0));
    return {};
  }

  CheckReport Check() override;

 private:
  // A write transaction that rolls back unless it is committed, however its scope ends.
  class Transaction {
   public:
    // writing_ counts the store's open write transactions; ReadTransaction checks it so that a
    // read inside a keep does not begin a transaction of its own.
    explicit Transaction(PostgresStore& store) : store_(store) {}
    // A transaction whose BEGIN failed does nothing here. One that began and was not committed is
    // rolled back, whether a step failed, the writer lock was not taken or COMMIT itself failed.
    ~Transaction() {
      if (begun_ && !committed_) store_.Exec("ROLLBACK");
      if (begun_) --store_.writing_;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // Begins and takes the writer lock, waiting for another writer as the store was opened to.
    bool Begin(StepError& error) {
      // writing_ is raised only after BEGIN succeeds, matching the decrement in the destructor,
      // which also depends on begun_.
      Result begun = store_.Exec("BEGIN");
      begun_ = begun.Ok();
      if (!begun_) return store_.Step(begun, error);
      ++store_.writing_;
      return store_.TakeWriterLock(error);
    }
    // committed_ is set only on success, so a failed COMMIT still gets the destructor's ROLLBACK.
    Result Commit() {
      Result committed = store_.Exec("COMMIT");
      committed_ = committed.Ok();
      return committed;
    }

   private:
    PostgresStore& store_;
    bool begun_ = false;
    bool committed_ = false;
  };

  // A write transaction kept open over the batches of a file. A batch that fails (another station's
  // transaction won a deadlock, the server went away) fails the whole file: it is kept again later.
  struct Keeping final : KeepTransaction {
    // Add may be called for many batches. Once one fails, every later Add and the Commit fail at
    // once, and the destructor of transaction rolls everything back.
    explicit Keeping(PostgresStore& s) : store(s), transaction(s) {}
    KeepResult Add(std::span<const BeaconToKeep> beacons) override {
      KeepResult result;
      StepError error;
      // The staging tables are emptied before each batch, because ON COMMIT DELETE ROWS empties
      // them only at commit and this transaction spans all batches. An empty batch succeeds
      // without any step.
      if (failed) {
        error.text = "an earlier batch failed";
      } else if (!beacons.empty() && (!store.Step(store.Exec("TRUNCATE keep_batch, keep_place"), error) ||
                                      !store.KeepInTransaction(beacons, result.summary, error))) {
        failed = true;
      }
      if (failed || !error.text.empty()) {
        failed = true;
        result.summary = {};
        result.error = "cannot keep beacons in " + Quoted(store.shown_) + ": " + error.text;
        return result;
      }
      result.ok = true;
      return result;
    }
    // reply_lost tells the caller the connection dropped at COMMIT, so the batches may or may not
    // have been kept. As in Keep, pending names join the cache only after success.
    StoreStatus Commit() override {
      StepError error;
      if (failed) return {false, "cannot keep beacons in " + Quoted(store.shown_) + ": a batch failed"};
      if (!store.Step(transaction.Commit(), error)) {
        const bool reply_lost = PQstatus(store.conn_.get()) != CONNECTION_OK;
        return {false, "cannot keep beacons in " + Quoted(store.shown_) + ": " + error.text, reply_lost};
      }
      for (auto& entry : store.pending_stations_) store.station_ids_.insert(entry);
      for (auto& entry : store.pending_sources_) store.source_ids_.insert(entry);
      return {};
    }
    PostgresStore& store;
    Transaction transaction;
    bool failed = false;
  };

  // The reads of one call see one state of the archive while stations go on writing.
  class ReadTransaction {
   public:
    // Inside a write transaction of the connection (a log being kept), a read reads within it.
    explicit ReadTransaction(PostgresStore& store) : store_(store) {
      // reading_ counts nested read transactions, and only the outermost begins and ends one.
      // Inside a write transaction nothing begins and ok_ stays true, so the reads see the keep's
      // own uncommitted rows.
      if (store_.writing_ == 0 && store_.reading_++ == 0) {
        begun_ = store_.Exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        ok_ = begun_.Ok();
      }
    }
    // The outermost read ends with COMMIT, which for a read-only transaction only releases its
    // snapshot. After a failed BEGIN the count is still lowered, but nothing is committed.
    ~ReadTransaction() {
      if (store_.writing_ == 0 && --store_.reading_ == 0 && ok_) store_.Exec("COMMIT");
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    bool Ok() const { return ok_; }
    const Result& Begun() const { return begun_; }

   private:
    PostgresStore& store_;
    Result begun_;
    bool ok_ = true;
  };

  // Asks for binary results. PQexecParams runs a single statement, so scripts of several
  // statements go through PQexec instead.
  Result Exec(const char* sql) {
    return Result(PQexecParams(conn_.get(), sql, 0, nullptr, nullptr, nullptr, nullptr, 1));
  }
  Result Exec(const char* sql, const Params& params) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    params.Arrays(values, lengths);
    return Result(PQexecParams(conn_.get(), sql, params.Count(), nullptr, values.data(), lengths.data(),
                               params.Formats(), 1));
  }

  // Runs a query and hands its rows one at a time, each as a result of one row, until row says stop;
  // the rest of the result is read and dropped.
  StoreStatus ForEachRow(const char* sql, const Params& params,
                         const std::function<bool(const Result&)>& row) {
    // Parameters are bound as in Exec; a send that fails reports the connection's message.
    std::vector<const char*> values;
    std::vector<int> lengths;
    params.Arrays(values, lengths);
    if (PQsendQueryParams(conn_.get(), sql, params.Count(), nullptr, values.data(), lengths.data(),
                          params.Formats(), 1) != 1) {
      return Failed(Result());
    }
    // PQsetSingleRowMode must follow the send, before the first PQgetResult. Each row then arrives
    // as its own PGRES_SINGLE_TUPLE result, and a final result with no rows, or an error, ends the
    // set. Once row says stop, the remaining results are still read and dropped, because the
    // connection takes no new query until its result is drained. The first error is the one
    // reported.
    PQsetSingleRowMode(conn_.get());
    StoreStatus status;
    bool wanted = true;
    while (PGresult* raw = PQgetResult(conn_.get())) {
      const Result result(raw);
      if (result.Status() == PGRES_SINGLE_TUPLE) {
        if (wanted) wanted = row(result);
      } else if (!result.Ok() && status.ok) {
        status = Failed(result);
      }
    }
    return status;
  }

  // The connection is passed so that Error can fall back to its message and strip its password.
  StoreStatus Failed(const Result& result) const {
    return {false, Quoted(shown_) + ": " + result.Error(conn_.get())};
  }
  StoreStatus Damaged(int64_t piece) const {
    return {false,
            Quoted(shown_) + ": the channels of the beacon piece " + std::to_string(piece) + " are damaged"};
  }
  // The same text as Damaged, for LoadPieces, which reports its errors as strings.
  std::string DamagedText(int64_t piece) const { return Damaged(piece).error; }

  // A lost connection is tried once more before a keep: a restarted server serves again.
  bool Connected(std::string& error) {
    // A healthy connection costs no round trip. PQreset reconnects with the same parameters in a
    // new session, which has lost the temporary tables and any open read transaction.
    if (PQstatus(conn_.get()) == CONNECTION_OK) return true;
    PQreset(conn_.get());
    if (PQstatus(conn_.get()) != CONNECTION_OK) {
      error = LibpqMessage(PQerrorMessage(conn_.get()), conn_.get());
      return false;
    }
    // That is why reading_ is reset and Prepare makes the tables again; cached name ids stay
    // valid, since they came from committed rows.
    reading_ = 0;
    error = Prepare();
    return error.empty();
  }

  std::optional<int64_t> OneTime(const char* sql, int64_t t) {
    const Result row = Exec(sql, Params().Int(t));
    if (!row.Ok() || row.Rows() != 1 || row.IsNull(0, 0)) return std::nullopt;
    return row.Int(0, 0);
  }

  // Records the message and whether the whole transaction may be tried again; a failed statement
  // leaves the transaction aborted, so the caller stops its steps and rolls back.
  bool Step(const Result& result, StepError& error) {
    if (result.Ok()) return true;
    error.text = result.Error(conn_.get());
    const std::string state = result.SqlState();
    // deadlock_detected, serialization_failure: another station's transaction won; ours may go again.
    error.retry = state == "40P01" || state == "40001";
    return false;
  }
  // For the plan's methods, which report failure as non-empty text; such errors are never tried
  // again.
  bool Step(const std::string& failed, StepError& error) {
    if (failed.empty()) return true;
    error.text = failed;
    return false;
  }

  StoreStatus PiecesIn(const TimeRange& range, std::vector<PieceRow>& pieces) {
    // $1 and $2 bound the periods so the piece_by_period index narrows the search; last_time >=
    // from and first_time < to keep exactly the pieces that overlap [from, to). The fourth field,
    // the beacon count, is not read here and stays 0.
    const Result rows = Exec(
        "SELECT id, first_time, last_time FROM vorsta.piece WHERE period BETWEEN $1 AND $2 "
        "AND last_time >= $3 AND first_time < $4 ORDER BY period, id",
        Params().Int(PeriodOf(range.from)).Int(PeriodOf(range.to - 1)).Int(range.from).Int(range.to));
    if (!rows.Ok()) return Failed(rows);
    for (int row = 0; row < rows.Rows(); ++row)
      pieces.push_back({rows.Int(row, 0), rows.Int(row, 1), rows.Int(row, 2), 0});
    return {};
  }

  // The beacons and channels of the listed pieces, one columns a piece in their order, in two queries;
  // with a range, only the beacons of each piece in it, their values cut out by the server.
  std::string LoadPieces(std::span<const PieceRow> pieces, std::vector<PeriodColumns>& loaded,
                         const TimeRange* range = nullptr) {
    // Gives one columns for each piece in the order given, found through index, since the server
    // returns the rows in any order. Without a range, every beacon of a piece is wanted.
    loaded.clear();
    loaded.resize(pieces.size());
    std::vector<int64_t> ids;
    for (const PieceRow& piece : pieces) ids.push_back(piece.id);
    std::unordered_map<int64_t, size_t> index;
    for (size_t i = 0; i < ids.size(); ++i) index[ids[i]] = i;
    const Result lists = Exec(
        "SELECT id, beacon_ids, beacon_times, beacon_time_sources FROM vorsta.piece WHERE id = "
        "ANY($1::bigint[])",
        Params().Ints(ids));
    if (!lists.Ok()) return lists.Error(conn_.get());
    // The pieces were listed by an earlier statement, so a row count other than the number asked
    // for means one was deleted since it was listed.
    if (lists.Rows() != static_cast<int>(pieces.size())) return "a beacon piece vanished while it was read";
    for (int row = 0; row < lists.Rows(); ++row) {
      const auto it = index.find(lists.Int(row, 0));
      if (it == index.end() || !ReadPieceList(lists, row, 1, loaded[it->second]))
        return DamagedText(lists.Int(row, 0));
    }
    // The places (1-based, inclusive) of the beacons wanted from each piece.
    std::vector<int64_t> wanted;
    std::vector<int64_t> lows;
    std::vector<int64_t> highs;
    std::vector<size_t> counts(pieces.size(), 0);
    for (size_t i = 0; i < pieces.size(); ++i) {
      std::vector<PeriodBeacon>& beacons = loaded[i].beacons;
      size_t low = 0;
      size_t high = beacons.size();
      // With a range, binary search runs on the piece's ascending times. A piece with times 10,
      // 20, 30, 40 and range [15, 35) gives low 1 and high 3, keeps beacons 20 and 30, and asks
      // the server for value[2:3], a slice that is 1-based and inclusive.
      if (range != nullptr) {
        const auto before = [](const PeriodBeacon& beacon, int64_t t) { return beacon.time < t; };
        low = static_cast<size_t>(std::lower_bound(beacons.begin(), beacons.end(), range->from, before) -
                                  beacons.begin());
        high = static_cast<size_t>(std::lower_bound(beacons.begin(), beacons.end(), range->to, before) -
                                   beacons.begin());
        beacons = std::vector<PeriodBeacon>(beacons.begin() + static_cast<std::ptrdiff_t>(low),
                                            beacons.begin() + static_cast<std::ptrdiff_t>(high));
      }
      counts[i] = high - low;
      // A piece with no beacon in range asks for nothing; its columns stay empty and the final
      // check skips it.
      if (high == low) continue;
      wanted.push_back(ids[i]);
      lows.push_back(static_cast<int64_t>(low) + 1);
      highs.push_back(static_cast<int64_t>(high));
    }
    if (wanted.empty()) return {};
    // Joining the channels 0 to 124 lets the primary key, which begins with channel, find each
    // row. Rows come by piece and channel, so each row's channel must equal the count read so far
    // for that piece, and a missing or repeated channel fails at once.
    const Result values = Exec(
        "SELECT v.piece, v.channel, v.value[w.low:w.high] FROM unnest($1::bigint[], $2::int[], $3::int[]) "
        "AS w(piece, low, high) CROSS JOIN generate_series(0, 124) AS c(channel) "
        "JOIN vorsta.piece_values v ON v.channel = c.channel AND v.piece = w.piece ORDER BY v.piece, "
        "v.channel",
        Params().Ints(wanted).Ints(lows).Ints(highs));
    if (!values.Ok()) return values.Error(conn_.get());
    std::vector<int> channels(pieces.size(), 0);
    for (int row = 0; row < values.Rows(); ++row) {
      const int64_t piece = values.Int(row, 0);
      const auto it = index.find(piece);
      if (it == index.end()) return DamagedText(piece);
      PeriodColumns& columns = loaded[it->second];
      const int64_t channel = values.Int(row, 1);
      if (channel != channels[it->second] || !IsChannel(static_cast<int>(channel))) return DamagedText(piece);
      std::vector<double>& column = columns.values[static_cast<size_t>(channel)];
      if (!ReadArray(values.Bytes(row, 2), column) || column.size() != counts[it->second])
        return DamagedText(piece);
      ++channels[it->second];
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
      // A piece with wanted beacons must yield all kChannelCount channels, each sliced to its
      // number of wanted beacons.
      if (counts[i] > 0 && channels[i] != kChannelCount) return DamagedText(pieces[i].id);
    }
    return {};
  }

  // ---- Keeping, step by step ----

  bool KeepInTransaction(std::span<const BeaconToKeep> beacons, KeepSummary& summary, StepError& error);
  bool LookUpNames(std::span<const BeaconToKeep> beacons, std::vector<int64_t>& station,
                   std::vector<int64_t>& source, StepError& error);
  bool NameId(bool station, const std::string& name, int64_t kind, int64_t& id, StepError& error);
  bool PutCopy(const char* sql, const std::string& rows, StepError& error);
  bool LockPeriods(std::vector<int64_t> periods, StepError& error);
  bool TakeWriterLock(StepError& error);
  bool MoveBeacons(const std::vector<int64_t>& ids, const std::vector<int64_t>& times,
                   const std::vector<int64_t>& sources, StepError& error);
  bool WritePasses(PassChanges& passes, StepError& error);
  bool ForgetInTransaction(const ForgetWhat& what, bool dry_run, ForgetResult& result, StepError& error);
  bool WritePieces(StepError& error);

  // ---- Pieces ----

  std::string ListPieces(int64_t period, std::vector<PieceRow>& pieces) override {
    // For the plan: every piece of one period with its beacon count, in id order.
    const Result rows = Exec(
        "SELECT id, first_time, last_time, cardinality(beacon_ids) FROM vorsta.piece WHERE period = $1 ORDER "
        "BY id",
        Params().Int(period));
    if (!rows.Ok()) return rows.Error(conn_.get());
    for (int row = 0; row < rows.Rows(); ++row)
      pieces.push_back({rows.Int(row, 0), rows.Int(row, 1), rows.Int(row, 2), rows.Int(row, 3)});
    return {};
  }

  std::string LoadPiece(const PieceRow& piece, PeriodColumns& columns) override {
    std::vector<PeriodColumns> loaded;
    // Loads the whole piece, without a range, and appends it to what columns already holds.
    if (std::string error = LoadPieces(std::span(&piece, 1), loaded); !error.empty()) return error;
    columns.Append(loaded.front());
    return {};
  }

  std::string DeletePiece(const PieceRow& piece) override {
    // Only records the deletion; WritePieces deletes the pieces after the plan is done, in the
    // same transaction.
    deleted_pieces_.push_back(piece.id);
    return {};
  }

  // Pieces are written together when the plan is done (WritePieces): one COPY for all.
  std::string WritePiece(int64_t period, const PeriodColumns& columns) override {
    written_.push_back({period, columns});
    return {};
  }

  // ---- Passes ----

  std::string PassesNear(int64_t from, int64_t to, std::vector<PassRow>& passes) override {
    // Selects the passes that may meet [from, to]: from the last pass that begins at or before
    // from (or from itself when none does), up to to, and still running at from. With passes
    // starting at 100 (ending 150), 200 (ending 260) and 300 (ending after 210), and from 210 and
    // to 320, the lower start is 200: 100 is dropped, and 200 and 300 are kept.
    const Result rows = Exec(
        "SELECT start, \"end\", beacons, stations, sources FROM vorsta.pass WHERE start >= "
        "coalesce((SELECT max(start) FROM vorsta.pass WHERE start <= $1), $1) AND start <= $2 AND \"end\" >= "
        "$1 "
        "ORDER BY start",
        Params().Int(from).Int(to));
    if (!rows.Ok()) return rows.Error(conn_.get());
    for (int row = 0; row < rows.Rows(); ++row) {
      passes.push_back(
          {rows.Int(row, 0), rows.Int(row, 1), rows.Int(row, 2), rows.Text(row, 3), rows.Int(row, 4)});
    }
    return {};
  }

  std::string TimedReceptions(int64_t from, int64_t to,
                              const std::function<void(const TimedReception&)>& reception) override {
    // Timed beacons only (time source other than 2), each with every reception, by time and beacon
    // id. The station name is a view into the result, valid only during the callback.
    const Result rows = Exec(
        "SELECT b.time, b.id, s.name, r.source::bigint FROM vorsta.beacon b JOIN vorsta.reception r ON "
        "r.beacon = b.id "
        "JOIN vorsta.station s ON s.id = r.station WHERE b.time BETWEEN $1 AND $2 AND b.time_source <> 2 "
        "ORDER BY b.time, b.id",
        Params().Int(from).Int(to));
    if (!rows.Ok()) return rows.Error(conn_.get());
    for (int row = 0; row < rows.Rows(); ++row) {
      const auto name = rows.Bytes(row, 2);
      reception(
          {rows.Int(row, 0), rows.Int(row, 1), std::string_view(name.data(), name.size()), rows.Int(row, 3)});
    }
    return {};
  }

  std::string ReplacePasses(std::span<const PassRow> old_passes,
                            std::span<const PassRow> new_passes) override {
    // Deletes the old passes by start, then inserts the new ones one statement at a time; a new
    // pass that has the start of a pass not deleted violates the primary key and fails.
    std::vector<int64_t> starts;
    for (const PassRow& pass : old_passes) starts.push_back(pass.start);
    if (!starts.empty()) {
      const Result removed =
          Exec("DELETE FROM vorsta.pass WHERE start = ANY($1::bigint[])", Params().Ints(starts));
      if (!removed.Ok()) return removed.Error(conn_.get());
    }
    for (const PassRow& pass : new_passes) {
      const Result added = Exec(
          "INSERT INTO vorsta.pass(start, \"end\", beacons, stations, sources) VALUES ($1, $2, $3, $4, $5)",
          Params().Int(pass.start).Int(pass.end).Int(pass.beacons).Text(pass.stations).Int(pass.sources));
      if (!added.Ok()) return added.Error(conn_.get());
    }
    return {};
  }

  std::string RebuildPasses() {
    // Makes every pass anew from all timed receptions, in the caller's transaction; Upgrade runs
    // it after the version 1 data has been moved.
    const Result cleared = Exec("DELETE FROM vorsta.pass");
    if (!cleared.Ok()) return cleared.Error(conn_.get());
    PassBuilder builder;
    if (std::string error =
            TimedReceptions(INT64_MIN, INT64_MAX, [&](const TimedReception& r) { builder.Add(r); });
        !error.empty()) {
      return error;
    }
    return ReplacePasses({}, builder.Finish());
  }

  // A piece the plan wrote, waiting for WritePieces to give it an id.
  struct WrittenPiece {
    int64_t period = 0;
    PeriodColumns columns;
  };

  std::string shown_;
  Conn conn_;
  int wait_seconds_ = 30;  // for the writer lock; -1: as long as another writer holds it
  // Told the seconds waited after each ten seconds of waiting for the writer lock; may be empty.
  std::function<void(int64_t)> waiting_;
  // Asked once a slice; true gives up the wait. May be empty.
  std::function<bool()> stop_waiting_;
  PostgresShareQueue shares_;
  // The depth of nested ReadTransactions; reset when the session is replaced.
  int reading_ = 0;
  // The number of open write Transactions.
  int writing_ = 0;
  // Committed ids by (name, kind), kept for the store's life.
  NameIds station_ids_, source_ids_;
  // Ids found during the current keep; merged into the committed ones only after commit.
  NameIds pending_stations_, pending_sources_;
  // The current plan's deletions and writes, cleared at the start of each keep or forget and
  // carried out by WritePieces.
  std::vector<int64_t> deleted_pieces_;
  std::vector<WrittenPiece> written_;
  // The time lists of pieces read for channel values, by piece id (see ForEachChannelValue).
  struct PieceTimes {
    std::vector<int64_t> times;
    std::vector<size_t> untimed;  // the places of beacons without time
  };
  static constexpr int64_t kMaxCachedPieceBeacons = 4000000;  // some 32 MB
  std::unordered_map<int64_t, PieceTimes> piece_times_;
  int64_t piece_times_beacons_ = 0;
};

// A result other than COPY_IN is an error, with a text of its own when the statement itself
// succeeded. The data goes in 1 MiB chunks; if one fails, PQputCopyEnd with a message makes the
// server abort the COPY. The COPY's own result decides first, then any send failure; every further
// result is drained so the connection can run the next statement.
bool PostgresStore::PutCopy(const char* sql, const std::string& rows, StepError& error) {
  const Result started(PQexec(conn_.get(), sql));
  if (started.Status() != PGRES_COPY_IN) {
    if (Step(started, error)) error.text = "the server did not take the rows";
    return false;
  }
  constexpr size_t kChunk = 1 << 20;
  bool sent = true;
  for (size_t at = 0; at < rows.size() && sent; at += kChunk) {
    const size_t size = std::min(kChunk, rows.size() - at);
    sent = PQputCopyData(conn_.get(), rows.data() + at, static_cast<int>(size)) == 1;
  }
  if (PQputCopyEnd(conn_.get(), sent ? nullptr : "sending the rows failed") != 1) sent = false;
  const Result finished(PQgetResult(conn_.get()));
  while (PGresult* more = PQgetResult(conn_.get())) PQclear(more);
  if (!Step(finished, error)) return false;
  if (!sent) error.text = LibpqMessage(PQerrorMessage(conn_.get()), conn_.get());
  return sent;
}

// Looks in the committed cache, then in this keep's pending ids, then on the server. INSERT ... ON
// CONFLICT DO NOTHING followed by a SELECT gives the id whether this keep, another station or an
// earlier keep made the row. A station is keyed with kind -1 but its kind is never sent, and the
// same params serve both statements.
bool PostgresStore::NameId(bool station, const std::string& name, int64_t kind, int64_t& id,
                           StepError& error) {
  NameIds& known = station ? station_ids_ : source_ids_;
  NameIds& pending = station ? pending_stations_ : pending_sources_;
  const auto key = std::make_pair(name, kind);
  if (const auto it = known.find(key); it != known.end()) {
    id = it->second;
    return true;
  }
  if (const auto it = pending.find(key); it != pending.end()) {
    id = it->second;
    return true;
  }
  if (station && !IsStationName(name)) {
    error.text = "the station name '" + KeptName(name) + "' holds a control character";
    return false;
  }
  Params params;
  params.Text(KeptName(name));
  if (!station) params.Int(kind);
  // The server resolves two stations adding the same name at once.
  const Result added =
      Exec(station ? "INSERT INTO vorsta.station(name) VALUES ($1) ON CONFLICT DO NOTHING"
                   : "INSERT INTO vorsta.source(name, kind) VALUES ($1, $2) ON CONFLICT DO NOTHING",
           params);
  if (!Step(added, error)) return false;
  const Result found = Exec(station ? "SELECT id::bigint FROM vorsta.station WHERE name = $1"
                                    : "SELECT id::bigint FROM vorsta.source WHERE name = $1 AND kind = $2",
                            params);
  if (!Step(found, error)) return false;
  if (found.Rows() != 1) {
    error.text =
        "the " + std::string(station ? "station" : "source") + " '" + KeptName(name) + "' was not found";
    return false;
  }
  id = found.Int(0, 0);
  pending.emplace(key, id);
  return true;
}

bool PostgresStore::LookUpNames(std::span<const BeaconToKeep> beacons, std::vector<int64_t>& station,
                                std::vector<int64_t>& source, StepError& error) {
  // Pending ids are dropped at the start of each keep, because those of a failed attempt may name
  // rows its rollback removed.
  pending_stations_.clear();
  pending_sources_.clear();
  station.resize(beacons.size());
  source.resize(beacons.size());
  for (size_t i = 0; i < beacons.size(); ++i) {
    const Reception& reception = beacons[i].reception;
    if (!NameId(true, reception.station, -1, station[i], error) ||
        !NameId(false, reception.source, static_cast<int64_t>(reception.kind), source[i], error)) {
      return false;
    }
  }
  return true;
}

// A free lock is taken at once. Otherwise the wait goes in slices bounded by lock_timeout, each inside
// a savepoint, so that a slice that runs out leaves the transaction usable; the server queues the
// waiter during each slice, so a writer that takes one transaction after another cannot keep it out.
bool PostgresStore::TakeWriterLock(StepError& error) {
  // The writer lock as a pair of 32-bit keys, which the ::integer casts enforce.
  const Params lock = Params().Int(kOtherLocks).Int(kWriterLock);
  const Result tried = Exec("SELECT pg_try_advisory_xact_lock($1::integer, $2::integer)", lock);
  if (!Step(tried, error)) return false;
  // The try returns a binary boolean, one byte that is nonzero when the lock was taken at once.
  if (tried.Rows() == 1 && tried.Bytes(0, 0).size() == 1 && tried.Bytes(0, 0)[0] != 0) return true;

  const auto since = std::chrono::steady_clock::now();
  int64_t told = 0;
  for (;;) {
    const int64_t waited_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
            .count();
    if (wait_seconds_ >= 0 && waited_ms >= int64_t{wait_seconds_} * 1000) {
      error.text = "another program is still writing to it after " + std::to_string(waited_ms / 1000) + " s";
      return false;
    }
    if (stop_waiting_ && stop_waiting_()) {
      error.text = "another program is writing to it, and the wait was stopped";
      return false;
    }
    // waiting_ hears after each full ten seconds: at 10 s it is told 10, at 20 s it is told 20,
    // and nothing in between.
    if (waited_ms / 10000 > told) {
      told = waited_ms / 10000;
      if (waiting_) waiting_(waited_ms / 1000);
    }
    int64_t slice = kWriterLockSliceMs;
    // Each slice is at most kWriterLockSliceMs and never runs past the deadline: with a 30 s wait
    // and 29500 ms gone, the slice is clamp(500, 1, 1000) = 500 ms. With wait_seconds_ at -1,
    // every slice is a full one and only stop_waiting_ ends the wait.
    if (wait_seconds_ >= 0) slice = std::clamp(int64_t{wait_seconds_} * 1000 - waited_ms, int64_t{1}, slice);
    if (!Step(Exec("SAVEPOINT writer_lock"), error) ||
        !Step(Exec("SELECT set_config('lock_timeout', $1, true)", Params().Int(slice)), error)) {
      return false;
    }
    // set_config with true is local to the transaction; rolling back to the savepoint undoes it
    // together with the failed lock call, which leaves the transaction usable for the next slice.
    const Result taken = Exec("SELECT pg_advisory_xact_lock($1::integer, $2::integer)", lock);
    if (taken.Ok()) {
      // Released, the savepoint hands the lock to the transaction; the timeout goes back to the
      // connection's own, which then holds for the rest of the transaction.
      return Step(Exec("RELEASE SAVEPOINT writer_lock"), error) &&
             Step(Exec("SET LOCAL lock_timeout TO DEFAULT"), error);
    }
    // 55P03, lock_not_available: the slice ran out.
    if (taken.SqlState() != "55P03") return Step(taken, error);
    if (!Step(Exec("ROLLBACK TO SAVEPOINT writer_lock"), error)) return false;
  }
}

// The periods are locked in ascending order, the same for every station; a station that keeps the
// same day waits, then reads the day as the other left it.
bool PostgresStore::LockPeriods(std::vector<int64_t> periods, StepError& error) {
  // Sorting removes duplicates and gives the ascending order, and the query orders again so the
  // server takes the locks in that order: periods 5, 3, 5 are locked as 3, then 5. A period's
  // number goes into the 32-bit second key as its remainder by 2147483647.
  std::sort(periods.begin(), periods.end());
  periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
  return Step(Exec("SELECT pg_advisory_xact_lock($1::integer, (h % 2147483647)::integer) "
                   "FROM (SELECT h FROM unnest($2::bigint[]) AS h ORDER BY h) s",
                   Params().Int(kApplicationId).Ints(periods)),
              error);
}

// The pieces the plan wrote and deleted, and where each beacon of a written piece now lies.
bool PostgresStore::WritePieces(StepError& error) {
  // Old piece values are deleted before their pieces; naming every channel lets the primary key,
  // which begins with channel, find them.
  if (!deleted_pieces_.empty()) {
    const Params deleted = Params().Ints(deleted_pieces_);
    if (!Step(
            Exec("DELETE FROM vorsta.piece_values WHERE channel = ANY(ARRAY(SELECT generate_series(0, 124))) "
                 "AND piece = ANY($1::bigint[])",
                 deleted),
            error) ||
        !Step(Exec("DELETE FROM vorsta.piece WHERE id = ANY($1::bigint[])", deleted), error)) {
      return false;
    }
  }
  // New ids are drawn from the sequence, so a rewritten piece never keeps its old id, which
  // ForEachChannelValue's cache relies on.
  if (written_.empty()) return true;
  const Result ids = Exec("SELECT nextval('vorsta.piece_id') FROM generate_series(1, $1)",
                          Params().Int(static_cast<int64_t>(written_.size())));
  if (!Step(ids, error)) return false;
  if (ids.Rows() != static_cast<int>(written_.size())) {
    error.text = "the server gave too few piece ids";
    return false;
  }
  CopyRows pieces;
  CopyRows values;
  CopyRows places;
  // A written piece must hold at least one beacon, since its first and last times are read. Each
  // piece gives one piece row, one values row for each channel, and one place row for each beacon
  // with its 1-based slot, the position Check expects from WITH ORDINALITY.
  for (size_t k = 0; k < written_.size(); ++k) {
    const int64_t id = ids.Int(static_cast<int>(k), 0);
    const PeriodColumns& columns = written_[k].columns;
    const auto& kept = columns.beacons;
    pieces.Row(7);
    pieces.Int8(id);
    pieces.Int8(written_[k].period);
    pieces.Int8(kept.front().time);
    pieces.Int8(kept.back().time);
    pieces.Array<int64_t>(kept.size(), kInt8Oid, [&](size_t i) { return kept[i].id; });
    pieces.Array<int64_t>(kept.size(), kInt8Oid, [&](size_t i) { return kept[i].time; });
    pieces.Array<int16_t>(kept.size(), kInt2Oid,
                          [&](size_t i) { return static_cast<int16_t>(kept[i].time_source); });
    for (int c = 0; c < kChannelCount; ++c) {
      const std::vector<double>& column = columns.values[static_cast<size_t>(c)];
      values.Row(3);
      values.Int8(id);
      values.Int2(static_cast<int16_t>(c));
      values.Array<double>(column.size(), kFloat8Oid, [&](size_t i) { return column[i]; });
    }
    for (size_t i = 0; i < kept.size(); ++i) {
      places.Row(3);
      places.Int8(kept[i].id);
      places.Int8(id);
      places.Int4(static_cast<int32_t>(i + 1));
    }
  }
  // Places go into the temporary keep_place by COPY first, then one upsert writes beacon_place
  // ordered by beacon, so writers lock place rows in the same order; a beacon that moved to
  // another piece takes its new piece and slot.
  return PutCopy("COPY vorsta.piece FROM STDIN (FORMAT binary)", pieces.Finish(), error) &&
         PutCopy("COPY vorsta.piece_values FROM STDIN (FORMAT binary)", values.Finish(), error) &&
         PutCopy("COPY keep_place FROM STDIN (FORMAT binary)", places.Finish(), error) &&
         Step(Exec("INSERT INTO vorsta.beacon_place SELECT * FROM keep_place ORDER BY beacon "
                   "ON CONFLICT (beacon) DO UPDATE SET piece = excluded.piece, slot = excluded.slot"),
              error);
}

bool PostgresStore::KeepInTransaction(std::span<const BeaconToKeep> beacons, KeepSummary& summary,
                                      StepError& error) {
  // Drops what the plan left over from an earlier attempt.
  deleted_pieces_.clear();
  written_.clear();
  const size_t n = beacons.size();
  std::vector<int64_t> station;
  std::vector<int64_t> source;
  if (!LookUpNames(beacons, station, source, error)) return false;

  // Step: new frames. Ids are drawn in the batch's order, so that beacons of one time keep the order
  // they were first kept in; the beacons are inserted in the order of their bytes, the same for every
  // station, so that two stations keeping the same frames wait for each other instead of deadlocking.
  std::unordered_map<std::string_view, size_t> first_of;
  // first[i] is the index of the first beacon in the batch with the same frame bytes: frames A, B,
  // A give first = 0, 1, 0 and draw two ids. The views point into the caller's frames and live
  // only for this call.
  std::vector<size_t> first(n);
  for (size_t i = 0; i < n; ++i) {
    const std::string_view bytes(reinterpret_cast<const char*>(beacons[i].frame.data()),
                                 beacons[i].frame.size());
    first[i] = first_of.emplace(bytes, i).first->second;
  }
  // Draws one nextval for each distinct frame.
  const Result drawn = Exec("SELECT nextval('vorsta.beacon_id') FROM generate_series(1, $1)",
                            Params().Int(static_cast<int64_t>(first_of.size())));
  if (!Step(drawn, error)) return false;
  std::vector<int64_t> proposed(n);
  std::vector<PeriodBeacon> placed(n);
  // Only a frame's first occurrence is placed and given an id; later occurrences share the first
  // one's proposed id and place.
  for (size_t i = 0, next = 0; i < n; ++i) {
    if (first[i] == i) {
      if (next >= static_cast<size_t>(drawn.Rows())) {
        error.text = "the server gave too few beacon ids";
        return false;
      }
      placed[i] = PlaceBeacon(beacons[i].reception, beacons[i].value, beacons[i].clock_trusted);
      placed[i].id = proposed[i] = drawn.Int(static_cast<int>(next++), 0);
    } else {
      proposed[i] = proposed[first[i]];
    }
  }
  // One staging row for each reception, with seq recording its place in the batch; a repeated
  // frame repeats the first one's id, place and bytes.
  CopyRows rows;
  for (size_t i = 0; i < n; ++i) {
    const BeaconToKeep& beacon = beacons[i];
    const PeriodBeacon& place = placed[first[i]];
    rows.Row(11);
    rows.Int4(static_cast<int32_t>(i));
    rows.Int8(proposed[i]);
    rows.Bytes(beacon.frame);
    rows.Int8(place.time);
    rows.Int2(static_cast<int16_t>(place.time_source));
    if (beacon.reception.unix_time) {
      rows.Int8(*beacon.reception.unix_time);
    } else {
      rows.Null();
    }
    rows.Int4(static_cast<int32_t>(station[i]));
    rows.Int4(static_cast<int32_t>(source[i]));
    rows.Float8(beacon.reception.position.az);
    rows.Float8(beacon.reception.position.el);
    rows.Float8(beacon.reception.position.illum);
  }
  if (!PutCopy("COPY keep_batch FROM STDIN (FORMAT binary)", rows.Finish(), error)) return false;
  // Inserts one beacon row for each proposed id. A frame already stored conflicts on the exclusion
  // constraint and is skipped, and RETURNING lists only the ids really created.
  const Result inserted = Exec(
      "INSERT INTO vorsta.beacon(id, time, time_source, frame) "
      "SELECT id, placed_time, placed_source, frame FROM "
      "(SELECT DISTINCT ON (id) id, placed_time, placed_source, frame FROM keep_batch ORDER BY id) k "
      "ORDER BY frame ON CONFLICT DO NOTHING RETURNING id");
  if (!Step(inserted, error)) return false;
  std::set<int64_t> created;
  for (int row = 0; row < inserted.Rows(); ++row) created.insert(inserted.Int(row, 0));
  // A frame met again in the batch, or already stored, counts as known: frames A, B, A, with A new
  // and B stored, give one new beacon and two known.
  summary.beacons_new = inserted.Rows();
  for (size_t i = 0; i < n; ++i) {
    if (first[i] == i && created.count(proposed[i]) != 0 && placed[i].time_source == TimeSource::kNone)
      ++summary.beacons_without_time;
  }
  summary.beacons_known = static_cast<int>(n) - summary.beacons_new;

  // Step: frames another station (or an earlier keep) holds already; the reception joins that beacon.
  // A probe of the frame index a frame, whatever the planner knows of the tables' sizes. When every
  // frame of the batch was new, none is held elsewhere.
  Result held;
  // The frame index is probed only when some distinct frame was not created; otherwise held stays
  // empty and every beacon keeps its proposed id.
  if (created.size() != first_of.size()) {
    held = Exec(
        "SELECT k.id, (SELECT b.id FROM vorsta.beacon b WHERE b.frame = k.frame) "
        "FROM (SELECT DISTINCT ON (id) id, frame FROM keep_batch ORDER BY id) k");
    if (!Step(held, error)) return false;
  }
  std::vector<int64_t> held_proposed;
  std::vector<int64_t> held_actual;
  std::unordered_map<int64_t, int64_t> actual_of;
  for (int row = 0; row < held.Rows(); ++row) {
    // A created frame finds its own id and needs no mapping; NULL means the frame is stored
    // nowhere, which the next loop treats as an error.
    if (held.IsNull(row, 1) || held.Int(row, 1) == held.Int(row, 0)) continue;
    held_proposed.push_back(held.Int(row, 0));
    held_actual.push_back(held.Int(row, 1));
    actual_of.emplace(held_proposed.back(), held_actual.back());
  }
  // Every reception must end on a beacon: the stored one its frame matched, or the one just
  // created.
  std::vector<int64_t> actual(n);
  for (size_t i = 0; i < n; ++i) {
    const auto it = actual_of.find(proposed[i]);
    if (it != actual_of.end()) {
      actual[i] = it->second;
    } else if (created.count(proposed[i]) != 0) {
      actual[i] = proposed[i];
    } else {
      error.text = "a beacon of the batch was neither kept nor found";
      return false;
    }
  }

  // Step: receptions; the new ones that concern a beacon kept before (or earlier in this batch).
  const Result added = Exec(
      "INSERT INTO vorsta.reception(beacon, time, station, source, az, el, illum) "
      "SELECT coalesce(m.actual, k.id), k.time, k.station, k.source, k.az, k.el, k.illum FROM keep_batch k "
      "LEFT JOIN unnest($1::bigint[], $2::bigint[]) AS m(proposed, actual) ON m.proposed = k.id "
      "ORDER BY 1, 4, 3, 2, k.seq ON CONFLICT DO NOTHING RETURNING beacon, time, station, source",
      Params().Ints(held_proposed).Ints(held_actual));
  // The reception_once index drops receptions already kept, and ordering by beacon, source,
  // station, time and seq makes every writer insert in the same order. RETURNING gives the keys of
  // the receptions really added.
  if (!Step(added, error)) return false;
  summary.receptions_added = added.Rows();
  using ReceptionKey = std::tuple<int64_t, std::optional<int64_t>, int64_t, int64_t>;
  std::set<ReceptionKey> new_receptions;
  for (int row = 0; row < added.Rows(); ++row) {
    new_receptions.emplace(added.Int(row, 0),
                           added.IsNull(row, 1) ? std::nullopt : std::optional<int64_t>(added.Int(row, 1)),
                           added.Int(row, 2), added.Int(row, 3));
  }
  // An added reception that did not itself create its beacon changes an existing placement, so it
  // is an update. Of those, beacons that existed before the batch are locked; beacons created in
  // this batch are this transaction's own rows. Erasing the key counts a repeated reception once.
  std::vector<size_t> updates;
  std::vector<int64_t> to_lock;
  for (size_t i = 0; i < n; ++i) {
    const ReceptionKey key{actual[i], beacons[i].reception.unix_time, station[i], source[i]};
    if (new_receptions.erase(key) == 0) continue;
    if (first[i] == i && created.count(actual[i]) != 0) continue;
    updates.push_back(i);
    if (created.count(actual[i]) == 0) to_lock.push_back(actual[i]);
  }
  std::sort(to_lock.begin(), to_lock.end());
  to_lock.erase(std::unique(to_lock.begin(), to_lock.end()), to_lock.end());

  // Step: lock what changes. The kept beacons that gain a reception, then the days they and the new
  // beacons lie in (and may move to).
  std::unordered_map<int64_t, PeriodBeacon> now;     // each touched beacon as it is
  // stored is what the beacon row holds and now is what the plan makes of it; a difference at the
  // end means the row must move.
  std::unordered_map<int64_t, PeriodBeacon> stored;  // as its beacon row has it
  std::vector<int64_t> periods;
  for (size_t i = 0; i < n; ++i) {
    if (first[i] == i && created.count(actual[i]) != 0) {
      now[actual[i]] = stored[actual[i]] = placed[i];
      periods.push_back(PeriodOf(placed[i].time));
    }
  }
  // Row locks are taken in id order and before the period locks, the same order Forget uses, so
  // keeps and forgets do not lock in opposite orders.
  if (!to_lock.empty()) {
    const Result locked = Exec(
        "SELECT id, time, time_source FROM vorsta.beacon WHERE id = ANY($1::bigint[]) ORDER BY id FOR UPDATE",
        Params().Ints(to_lock));
    if (!Step(locked, error)) return false;
    for (int row = 0; row < locked.Rows(); ++row) {
      const PeriodBeacon beacon{locked.Int(row, 0), locked.Int(row, 1),
                                static_cast<TimeSource>(locked.Int(row, 2))};
      now[beacon.id] = stored[beacon.id] = beacon;
      periods.push_back(PeriodOf(beacon.time));
    }
  }
  for (const size_t i : updates) {
    // A new reception time may move its beacon to another period, which is locked too.
    if (beacons[i].reception.unix_time) periods.push_back(PeriodOf(*beacons[i].reception.unix_time));
  }
  // Locking waits for any other keep of the same days; only then are the days' pieces read.
  if (!LockPeriods(std::move(periods), error)) return false;

  // Step: the periods' pieces, by the shared plan.
  PeriodChanges changes(*this);
  PassChanges passes;
  // New beacons join their periods and the passes.
  for (size_t i = 0; i < n; ++i) {
    if (first[i] != i || created.count(actual[i]) == 0) continue;
    if (!Step(changes.AddNew(placed[i], beacons[i].value), error)) return false;
    passes.AddNew(placed[i], KeptName(beacons[i].reception.station), source[i]);
  }
  // ApplyReception may change the beacon in now. For a beacon created in this batch, its new pass
  // entry is updated; for an older one, its old and new times are touched so the passes around
  // both are recomputed.
  for (const size_t i : updates) {
    const auto it = now.find(actual[i]);
    if (it == now.end()) {
      error.text = "beacon " + std::to_string(actual[i]) + " vanished while it was kept";
      return false;
    }
    const PeriodBeacon before = it->second;
    if (!Step(changes.ApplyReception(it->second, beacons[i].reception), error)) return false;
    if (passes.IsNew(before.id)) {
      passes.AddToNew(it->second, KeptName(beacons[i].reception.station), source[i]);
      continue;
    }
    if (before.time_source != TimeSource::kNone) passes.Touch(before.time);
    if (it->second.time_source != TimeSource::kNone) passes.Touch(it->second.time);
  }
  // The plan writes through WritePiece and DeletePiece, which only record; WritePieces then
  // carries the changes out.
  if (!Step(changes.Write(), error) || !WritePieces(error)) return false;

  // Step: the beacon rows of the beacons that moved.
  std::vector<int64_t> moved_ids;
  std::vector<int64_t> moved_times;
  for (const auto& [id, beacon] : now) {
    const PeriodBeacon& before = stored[id];
    if (beacon.time != before.time || beacon.time_source != before.time_source) {
      moved_ids.push_back(id);
      moved_times.push_back(beacon.time);
    }
  }
  // Every moved beacon is written with time source 0, the source Check expects of a beacon whose
  // time is its earliest reception time.
  if (!MoveBeacons(moved_ids, moved_times, std::vector<int64_t>(moved_ids.size(), 0), error)) return false;
  // Passes come last, after the pieces and beacon rows.
  return WritePasses(passes, error);
}

bool PostgresStore::MoveBeacons(const std::vector<int64_t>& ids, const std::vector<int64_t>& times,
                                const std::vector<int64_t>& sources, StepError& error) {
  // An empty list runs no statement.
  return ids.empty() ||
         Step(Exec("UPDATE vorsta.beacon b SET time = u.time, time_source = u.source "
                   "FROM unnest($1::bigint[], $2::bigint[], $3::smallint[]) AS u(id, time, source) "
                   "WHERE b.id = u.id",
                   Params().Ints(ids).Ints(times).Ints(sources)),
              error);
}

// The passes around what changed, one station at a time: passes reach across days.
bool PostgresStore::WritePasses(PassChanges& passes, StepError& error) {
  // Every writer takes the pass lock after its period locks; the pass plan then writes through
  // this store.
  return Step(Exec("SELECT pg_advisory_xact_lock($1::integer, $2::integer)",
                   Params().Int(kOtherLocks).Int(kPassLock)),
              error) &&
         Step(passes.Write(*this), error);
}

// The receptions to forget, what each of their beacons keeps, then (unless a dry run) the receptions,
// the beacons left with none, the periods and the passes.
bool PostgresStore::ForgetInTransaction(const ForgetWhat& what, bool dry_run, ForgetResult& result,
                                        StepError& error) {
  deleted_pieces_.clear();
  written_.clear();
  Result chosen;
  switch (what.kind) {
    case ForgetWhat::Kind::kSource:
      chosen = Exec(
          "SELECT r.beacon, r.id FROM vorsta.reception r JOIN vorsta.source s ON s.id = r.source "
          "WHERE s.name = $1",
          Params().Text(KeptName(what.name)));
      break;
    case ForgetWhat::Kind::kStation:
      chosen = Exec(
          "SELECT r.beacon, r.id FROM vorsta.reception r JOIN vorsta.station s ON s.id = r.station "
          "WHERE s.name = $1",
          Params().Text(KeptName(what.name)));
      break;
    // The pass must exist; its receptions are those of the timed beacons whose time lies between
    // its start and end, inclusive.
    case ForgetWhat::Kind::kPass: {
      const Result pass = Exec("SELECT 1 FROM vorsta.pass WHERE start = $1", Params().Int(what.pass_start));
      if (!Step(pass, error)) return false;
      if (pass.Rows() == 0) {
        error.text = "no pass begins at " + IsoUtcText(what.pass_start);
        return false;
      }
      chosen = Exec(
          "SELECT r.beacon, r.id FROM vorsta.pass p JOIN vorsta.beacon b ON b.time BETWEEN p.start "
          "AND p.\"end\" AND b.time_source <> 2 JOIN vorsta.reception r ON r.beacon = b.id "
          "WHERE p.start = $1",
          Params().Int(what.pass_start));
      break;
    }
  }
  if (!Step(chosen, error)) return false;
  // Grouped by beacon, so each beacon's remaining receptions can be marked.
  std::map<int64_t, std::set<int64_t>> forgotten;  // by beacon, the reception ids
  for (int row = 0; row < chosen.Rows(); ++row) forgotten[chosen.Int(row, 0)].insert(chosen.Int(row, 1));
  result.receptions = chosen.Rows();
  if (forgotten.empty()) return true;
  std::vector<int64_t> ids;
  for (const auto& entry : forgotten) ids.push_back(entry.first);
  // The beacons are locked in id order before anything changes; then all their receptions,
  // forgotten or not, are read.
  const Result rows = Exec(
      "SELECT id, time, time_source FROM vorsta.beacon WHERE id = ANY($1::bigint[]) "
      "ORDER BY id FOR UPDATE",
      Params().Ints(ids));
  const Result receptions = Exec(
      "SELECT beacon, id, time, az, el, illum FROM vorsta.reception "
      "WHERE beacon = ANY($1::bigint[]) ORDER BY beacon, id",
      Params().Ints(ids));
  if (!Step(rows, error) || !Step(receptions, error)) return false;
  std::map<int64_t, std::vector<ReceptionLeft>> left;
  for (int row = 0; row < receptions.Rows(); ++row) {
    ReceptionLeft& reception = left[receptions.Int(row, 0)].emplace_back();
    if (!receptions.IsNull(row, 2)) reception.time = receptions.Int(row, 2);
    reception.position =
        StoredPosition(receptions.Real(row, 3), receptions.Real(row, 4), receptions.Real(row, 5));
    reception.forgotten = forgotten[receptions.Int(row, 0)].count(receptions.Int(row, 1)) != 0;
  }
  std::vector<std::pair<PeriodBeacon, Leftover>> beacons;
  std::vector<int64_t> periods;
  for (int row = 0; row < rows.Rows(); ++row) {
    const PeriodBeacon known{rows.Int(row, 0), rows.Int(row, 1), static_cast<TimeSource>(rows.Int(row, 2))};
    const Leftover leftover = WhatIsLeft(left[known.id]);
    // A beacon with receptions left counts as kept, one with none as removed. Its period is
    // locked, and so is the period of its earliest remaining reception, where it may move.
    ++(leftover.remaining ? result.beacons_kept : result.beacons);
    periods.push_back(PeriodOf(known.time));
    if (leftover.earliest) periods.push_back(PeriodOf(*leftover.earliest));
    beacons.emplace_back(known, leftover);
  }
  // A dry run stops here with the counts filled and nothing deleted.
  if (dry_run) return true;
  if (!LockPeriods(periods, error)) return false;
  std::vector<int64_t> reception_ids;
  for (const auto& entry : forgotten)
    reception_ids.insert(reception_ids.end(), entry.second.begin(), entry.second.end());
  if (!Step(Exec("DELETE FROM vorsta.reception WHERE id = ANY($1::bigint[])", Params().Ints(reception_ids)),
            error))
    return false;
  PeriodChanges changes(*this);
  PassChanges passes;
  std::vector<int64_t> removed;
  std::vector<int64_t> moved_ids;
  std::vector<int64_t> moved_times;
  std::vector<int64_t> moved_sources;
  // Passes around the old time are touched before Reshape changes known in place; passes around
  // the new time are touched only when the beacon stays.
  for (auto& [known, leftover] : beacons) {
    const PeriodBeacon before = known;
    if (before.time_source != TimeSource::kNone) passes.Touch(before.time);
    if (!Step(changes.Reshape(known, leftover.remaining, leftover.earliest, leftover.position), error))
      return false;
    if (!leftover.remaining) {
      removed.push_back(known.id);
      continue;
    }
    if (known.time_source != TimeSource::kNone) passes.Touch(known.time);
    if (known.time != before.time || known.time_source != before.time_source) {
      moved_ids.push_back(known.id);
      moved_times.push_back(known.time);
      moved_sources.push_back(static_cast<int64_t>(known.time_source));
    }
  }
  if (!Step(changes.Write(), error) || !WritePieces(error)) return false;
  // Place rows are deleted before the beacons they name.
  if (!removed.empty()) {
    const Params gone = Params().Ints(removed);
    if (!Step(Exec("DELETE FROM vorsta.beacon_place WHERE beacon = ANY($1::bigint[])", gone), error) ||
        !Step(Exec("DELETE FROM vorsta.beacon WHERE id = ANY($1::bigint[])", gone), error)) {
      return false;
    }
  }
  return MoveBeacons(moved_ids, moved_times, moved_sources, error) && WritePasses(passes, error);
}

CheckReport PostgresStore::Check() {
  CheckReport report;
  // All reads share one snapshot. A missing table ends the check after the existence pass, with ok
  // true and the problems found, because the later queries need every table.
  ReadTransaction read(*this);
  const auto fail = [&](const std::string& text) {
    report.ok = false;
    report.error = Quoted(shown_) + ": " + text;
    return report;
  };
  if (!read.Ok()) return fail(read.Begun().Error(conn_.get()));
  const auto problem = [&](std::string text) {
    if (report.problems.size() < kMaxProblems) report.problems.push_back(std::move(text));
  };
  // Every table, index and sequence of this version; the rest of the check needs every table.
  bool tables_complete = true;
  // A query error stops the check with ok false; a problem found only adds a line.
  for (const char* part : {kSharedTables, kVersion3Tables, kVersion4Tables}) {
    for (const SchemaObject& object : SchemaObjectsOf(part)) {
      const Result found = Exec(
          "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
          "WHERE n.nspname = 'vorsta' AND c.relname = $1",
          Params().Text(object.name));
      if (!found.Ok() || found.Rows() != 1) return fail(found.Error(conn_.get()));
      if (found.Int(0, 0) == 0) {
        problem(MissingObjectText(object));
        tables_complete = tables_complete && object.kind != "table";
      }
    }
  }
  if (!tables_complete) {
    report.ok = true;
    return report;
  }
  // Counted in one statement, so the three numbers agree.
  const Result counts = Exec(
      "SELECT (SELECT count(*) FROM vorsta.beacon), (SELECT count(*) FROM vorsta.reception), "
      "(SELECT count(*) FROM vorsta.beacon WHERE time_source = 2)");
  if (!counts.Ok() || counts.Rows() != 1) return fail(counts.Error(conn_.get()));
  report.beacons = counts.Int(0, 0);
  report.receptions = counts.Int(0, 1);
  report.beacons_without_time = counts.Int(0, 2);

  // Each query names what it finds wrong, a line a problem.
  const char* queries[] = {
      // Beacon by beacon: a reception, a known way to its time, and the time rule.
      "SELECT 'beacon ' || b.id || CASE"
      " WHEN b.time_source NOT IN (0, 1, 2) THEN ': unknown time source'"
      " WHEN r.n = 0 THEN ': no reception'"
      " WHEN b.time_source = 0 AND (r.t IS NULL OR r.t <> b.time) THEN ': its time is not its earliest "
      "reception time'"
      " ELSE ': placed without a reception time although it has one' END"
      " FROM vorsta.beacon b CROSS JOIN LATERAL"
      " (SELECT count(*) AS n, min(time) AS t FROM vorsta.reception WHERE beacon = b.id) r"
      " WHERE b.time_source NOT IN (0, 1, 2) OR r.n = 0"
      " OR (b.time_source = 0 AND (r.t IS NULL OR r.t <> b.time)) OR (b.time_source <> 0 AND r.t IS NOT NULL)"
      " ORDER BY b.id LIMIT 100",
      "SELECT count(*) || ' receptions of no beacon, unknown station or source' FROM vorsta.reception r"
      " WHERE NOT EXISTS (SELECT 1 FROM vorsta.beacon b WHERE b.id = r.beacon)"
      " OR NOT EXISTS (SELECT 1 FROM vorsta.station s WHERE s.id = r.station)"
      " OR NOT EXISTS (SELECT 1 FROM vorsta.source s WHERE s.id = r.source) HAVING count(*) > 0",
      // The pieces must list every beacon once, as the beacon table has it, at the place the view uses.
      "WITH listed AS (SELECT p.id AS piece, p.period, u.id, u.time, u.time_source, u.slot FROM vorsta.piece "
      "p,"
      " unnest(p.beacon_ids, p.beacon_times, p.beacon_time_sources) WITH ORDINALITY AS u(id, time, "
      "time_source,"
      " slot))"
      " SELECT 'piece ' || coalesce(l.piece::text, '?') || ': beacon ' || coalesce(l.id, b.id)"
      " || ' does not match the beacon table' FROM listed l FULL JOIN vorsta.beacon b ON b.id = l.id"
      " LEFT JOIN vorsta.beacon_place pl ON pl.beacon = coalesce(l.id, b.id)"
      " WHERE l.id IS NULL OR b.id IS NULL OR b.time <> l.time OR b.time_source <> l.time_source"
      " OR l.period <> CASE WHEN b.time >= 0 THEN b.time / 86400 ELSE -((-b.time - 1) / 86400) - 1 END"
      " OR pl.piece IS DISTINCT FROM l.piece OR pl.slot IS DISTINCT FROM l.slot"
      " LIMIT 100",
      "SELECT 'beacon ' || id || ' is listed in ' || count(*) || ' places' FROM"
      " (SELECT unnest(beacon_ids) AS id FROM vorsta.piece) l GROUP BY id HAVING count(*) > 1 LIMIT 100",
      "SELECT 'piece ' || p.id || ': ' || (125 - count(v.channel)) || ' channels missing or damaged'"
      " FROM vorsta.piece p LEFT JOIN vorsta.piece_values v ON v.piece = p.id"
      " AND v.channel BETWEEN 0 AND 124 AND array_ndims(v.value) = 1"
      " AND cardinality(v.value) = cardinality(p.beacon_ids)"
      " WHERE cardinality(p.beacon_times) = cardinality(p.beacon_ids)"
      " AND cardinality(p.beacon_time_sources) = cardinality(p.beacon_ids)"
      " GROUP BY p.id HAVING count(v.channel) <> 125"
      " UNION ALL SELECT 'piece ' || id || ': damaged beacon list' FROM vorsta.piece"
      " WHERE cardinality(beacon_times) <> cardinality(beacon_ids)"
      " OR cardinality(beacon_time_sources) <> cardinality(beacon_ids)"
      " OR first_time <> beacon_times[1] OR last_time <> beacon_times[cardinality(beacon_times)]"
      " LIMIT 100",
      "SELECT count(*) || ' channel rows of no piece' FROM vorsta.piece_values v"
      " WHERE v.channel NOT BETWEEN 0 AND 124"
      " OR NOT EXISTS (SELECT 1 FROM vorsta.piece p WHERE p.id = v.piece) HAVING count(*) > 0",
  };
  // Each query returns one text column with one problem per row; those with HAVING return no row
  // when all is well.
  for (const char* sql : queries) {
    const Result found = Exec(sql);
    if (!found.Ok()) return fail(found.Error(conn_.get()));
    for (int row = 0; row < found.Rows(); ++row) problem(found.Text(row, 0));
  }
  // The pass table must hold the passes the timed beacons form, no more, no less.
  std::vector<PassRow> kept;
  PassBuilder builder;
  // Compares the stored passes over almost the whole time range with those rebuilt from the timed
  // receptions; ComparePasses reports each difference through problem.
  std::string error = PassesNear(INT64_MIN / 2, INT64_MAX / 2, kept);
  if (error.empty())
    error = TimedReceptions(INT64_MIN, INT64_MAX, [&](const TimedReception& r) { builder.Add(r); });
  if (!error.empty()) return fail(error);
  ComparePasses(kept, builder.Finish(), problem);
  report.ok = true;
  return report;
}

std::string PostgresStore::Upgrade() {
  // The version is read again under the schema lock, since another opener may have upgraded
  // between SetUpSchema and here. Version 3 needs only the share queue and the view; any other
  // earlier version is converted from version 1's hour tables. All of it runs in this transaction,
  // which holds the writer lock.
  Transaction transaction(*this);
  if (StepError error; !transaction.Begin(error)) return error.text;
  const std::string lock = "SELECT pg_advisory_xact_lock(" + std::to_string(kOtherLocks) + ", " +
                           std::to_string(kSchemaLock) + ")";
  if (Result locked = Exec(lock.c_str()); !locked.Ok()) return locked.Error(conn_.get());
  {
    const Result version = Exec("SELECT value FROM vorsta.meta WHERE key = 'version'");
    if (!version.Ok() || version.Rows() != 1) return version.Error(conn_.get());
    if (version.Text(0, 0) == std::to_string(kArchiveVersion)) return {};  // upgraded meanwhile
    // Several statements go through PQexec, which runs a script of many statements, as
    // PQexecParams cannot.
    if (version.Text(0, 0) == "3") {
      const std::string step = std::string(kVersion4Tables) + DashboardSql() +
                               "UPDATE vorsta.meta SET value = '" + std::to_string(kArchiveVersion) +
                               "' WHERE key = 'version';";
      if (Result done(PQexec(conn_.get(), step.c_str())); !done.Ok()) return done.Error(conn_.get());
      if (Result committed = transaction.Commit(); !committed.Ok()) return committed.Error(conn_.get());
      return {};
    }
  }
  // Days of the hours of version 1, rounded down for times before 1970 as well.
  const std::string steps =
      std::string(kVersion3Tables) + kVersion4Tables +
      "CREATE TEMP TABLE upgrade_day ON COMMIT DROP AS SELECT h.hour, CASE WHEN h.hour >= 0 THEN h.hour / 24"
      " ELSE -((-h.hour - 1) / 24) - 1 END AS day FROM vorsta.hour_beacons h;"
      "CREATE TEMP TABLE upgrade_piece ON COMMIT DROP AS SELECT nextval('vorsta.piece_id') AS id, day"
      " FROM (SELECT DISTINCT day FROM upgrade_day) d;"
      "INSERT INTO vorsta.piece SELECT p.id, p.day, min(u.t), max(u.t), array_agg(u.i ORDER BY d.hour, u.o),"
      " array_agg(u.t ORDER BY d.hour, u.o), array_agg(u.s ORDER BY d.hour, u.o)"
      " FROM vorsta.hour_beacons h JOIN upgrade_day d ON d.hour = h.hour JOIN upgrade_piece p ON p.day = "
      "d.day,"
      " unnest(h.id, h.time, h.time_source) WITH ORDINALITY AS u(i, t, s, o) GROUP BY p.id, p.day;"
      "INSERT INTO vorsta.piece_values SELECT p.id, v.channel, array_agg(u.x ORDER BY d.hour, u.o)"
      " FROM vorsta.hour_values v JOIN upgrade_day d ON d.hour = v.hour JOIN upgrade_piece p ON p.day = "
      "d.day,"
      " unnest(v.value) WITH ORDINALITY AS u(x, o) GROUP BY p.id, v.channel;"
      "INSERT INTO vorsta.beacon_place SELECT u.i, p.id, u.o FROM vorsta.piece p,"
      " unnest(p.beacon_ids) WITH ORDINALITY AS u(i, o);"
      "INSERT INTO vorsta.station(name) SELECT 'unknown' WHERE EXISTS (SELECT 1 FROM vorsta.station WHERE "
      "name = '')"
      " ON CONFLICT DO NOTHING;"
      "INSERT INTO vorsta.reception(beacon, time, station, source, az, el, illum)"
      " SELECT r.beacon, r.time, (SELECT id FROM vorsta.station WHERE name = 'unknown'), r.source, r.az, "
      "r.el,"
      " r.illum FROM vorsta.reception r JOIN vorsta.station s ON s.id = r.station AND s.name = '' ORDER BY "
      "r.id"
      " ON CONFLICT DO NOTHING;"
      "DELETE FROM vorsta.reception WHERE station = (SELECT id FROM vorsta.station WHERE name = '');"
      "DELETE FROM vorsta.station WHERE name = '';"
      "DROP VIEW vorsta.beacons;"
      "DROP TABLE vorsta.hour_beacons, vorsta.hour_values;" +
      DashboardSql() + "UPDATE vorsta.meta SET value = '" + std::to_string(kArchiveVersion) +
      "' WHERE key = 'version';";
  // The day of an hour rounds down: hour 23 gives day 0, hour -1 gives -((0) / 24) - 1 = -1, hour
  // -24 gives -((23) / 24) - 1 = -1, and hour -25 gives -((24) / 24) - 1 = -2. Receptions of the
  // empty station move to "unknown", and one that would duplicate an existing reception there is
  // dropped.
  if (Result done(PQexec(conn_.get(), steps.c_str())); !done.Ok()) return done.Error(conn_.get());
  // Passes are built from the moved data inside the same transaction, so a failure here also
  // leaves version 1.
  if (std::string error = RebuildPasses(); !error.empty()) return error;
  if (Result committed = transaction.Commit(); !committed.Ok()) return committed.Error(conn_.get());
  return {};
}

std::string PostgresStore::AddChannelSeries() {
  // Returns no error both when the function exists by now and when the role may not create it; in
  // both cases Transaction's destructor rolls the transaction back.
  Transaction transaction(*this);
  if (StepError error; !transaction.Begin(error)) return error.text;
  const std::string lock = "SELECT pg_advisory_xact_lock(" + std::to_string(kOtherLocks) + ", " +
                           std::to_string(kSchemaLock) + "), " + kHasChannelSeries;
  const Result locked = Exec(lock.c_str());
  if (!locked.Ok() || locked.Rows() != 1) return locked.Error(conn_.get());
  // The second column, a binary boolean, is one nonzero byte when the function exists.
  if (locked.Bytes(0, 1).size() == 1 && locked.Bytes(0, 1)[0] != 0) return {};  // added meanwhile
  const Result done(PQexec(conn_.get(), DashboardSql().c_str()));
  // 42501, insufficient_privilege: not the owner of the schema.
  if (done.SqlState() == "42501") return {};
  if (!done.Ok()) return done.Error(conn_.get());
  if (Result committed = transaction.Commit(); !committed.Ok()) return committed.Error(conn_.get());
  return {};
}

std::string NewerVersion(const std::string& shown, const std::string& version) {
  return Quoted(shown) + " was written by a newer version of this program (archive version " + version +
         "; this one reads up to " + std::to_string(kArchiveVersion) + ")";
}

struct SchemaFound {
  // When error is set, the other fields carry nothing.
  std::string error;
  int version = 0;
  bool has_series = true;  // an archive of this version made before the series function has none
  bool none_yet = false;   // the database holds no archive, and none may be made now
  bool created = false;    // this opener made the archive
};

// Refuses what is not ours; creates the archive in a database of no tables. One opener at a time, so
// that stations starting together create it once.
SchemaFound SetUpSchema(PGconn* conn, const std::string& shown, bool may_create) {
  // PQexec gives results in text format, which is why the booleans below read as 't' and the count
  // as decimal text.
  const auto exec = [conn](const char* sql) { return Result(PQexec(conn, sql)); };
  const auto error = [&](const Result& result) {
    const std::string text = Quoted(shown) + ": " + result.Error(conn);
    exec("ROLLBACK");
    return SchemaFound{text};
  };
  const auto refused = [&](std::string text) {
    exec("ROLLBACK");
    return SchemaFound{std::move(text)};
  };
  // The schema lock is held from here until ROLLBACK or COMMIT, so of openers starting together,
  // one creates the archive and the rest find it.
  if (Result begun = exec("BEGIN"); !begun.Ok()) return error(begun);
  const std::string lock = "SELECT pg_advisory_xact_lock(" + std::to_string(kOtherLocks) + ", " +
                           std::to_string(kSchemaLock) + ")";
  if (Result locked = exec(lock.c_str()); !locked.Ok()) return error(locked);
  // The third count covers tables, partitioned tables, views, materialized views and foreign
  // tables outside the system schemas; 'pg\_%' escapes the underscore, which LIKE would otherwise
  // take as any character.
  const Result found = exec(
      "SELECT EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = 'vorsta'), "
      "to_regclass('vorsta.meta') IS NOT NULL, "
      "(SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
      "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND n.nspname NOT IN ('pg_catalog', "
      "'information_schema') "
      "AND n.nspname NOT LIKE 'pg\\_%')");
  if (!found.Ok() || found.Rows() != 1) return error(found);
  const bool schema = PQgetvalue(found.Raw(), 0, 0)[0] == 't';
  const bool meta = PQgetvalue(found.Raw(), 0, 1)[0] == 't';
  const std::string tables = PQgetvalue(found.Raw(), 0, 2);
  if (schema) {
    // With a schema present nothing is created, so the lock is released before the slower checks.
    exec("ROLLBACK");
    if (!meta) return {Quoted(shown) + " holds a schema 'vorsta' that is not a VORSTA archive"};
    const Result rows = exec("SELECT key, value FROM vorsta.meta");
    if (!rows.Ok()) return {Quoted(shown) + " cannot be read as a VORSTA archive: " + rows.Error(conn)};
    std::map<std::string, std::string> entries;
    for (int row = 0; row < rows.Rows(); ++row)
      entries[PQgetvalue(rows.Raw(), row, 0)] = PQgetvalue(rows.Raw(), row, 1);
    // A missing application_id reads as empty, since the map's operator[] inserts it, and so fails
    // the comparison.
    if (entries["application_id"] != std::to_string(kApplicationId) ||
        entries["format"] != kArchiveFormatName)
      return {Quoted(shown) + " holds a schema 'vorsta' that is not a VORSTA archive"};
    const std::string& version = entries["version"];
    int number = 0;
    // The whole value must be a number: "1x" stops before the end and is refused.
    const auto parsed = std::from_chars(version.data(), version.data() + version.size(), number);
    // Version 1 is upgraded in place; there never was a version 2 on a server.
    if (parsed.ec != std::errc() || parsed.ptr != version.data() + version.size() || number < 1 ||
        number == 2)
      return {Quoted(shown) + " is not a complete VORSTA archive"};
    if (number > kArchiveVersion) return {NewerVersion(shown, version)};
    const Result series = exec((std::string("SELECT ") + kHasChannelSeries).c_str());
    if (!series.Ok() || series.Rows() != 1) return {Quoted(shown) + ": " + series.Error(conn)};
    // has_series comes from the text boolean.
    return {{}, number, PQgetvalue(series.Raw(), 0, 0)[0] == 't'};
  }
  // An opener without may_create gets none_yet, which the caller turns into
  // OpenRefusal::kNoArchiveYet.
  if (!may_create) {
    SchemaFound none = refused("there is no archive in " + Quoted(shown));
    none.none_yet = true;
    return none;
  }
  // Any user table, view or foreign table means the database holds other data; the archive is made
  // only in an empty one.
  if (tables != "0")
    return refused(Quoted(shown) +
                   " holds other tables but no VORSTA archive; name a database of its own for it");
  // All three parts are created in one transaction, so a failure leaves no half-made schema.
  if (Result created = exec(kSharedTables); !created.Ok()) return error(created);
  if (Result created = exec(kVersion3Tables); !created.Ok()) return error(created);
  if (Result created = exec(kVersion4Tables); !created.Ok()) return error(created);
  if (Result view = exec(DashboardSql().c_str()); !view.Ok()) return error(view);
  // Compiling a query of the view's 125 columns just in time takes seconds, longer than the query:
  // the archive's own database does without (when its owner creates it; others keep the default).
  if (Result jit = exec("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET jit = off', current_database()); "
                        "EXCEPTION WHEN insufficient_privilege THEN NULL; END $$");
      !jit.Ok()) {
    return error(jit);
  }
  // The meta values go as text parameters (format 0) rather than being spliced into the SQL.
  const std::string id = std::to_string(kApplicationId);
  const std::string version = std::to_string(kArchiveVersion);
  const std::string format(kArchiveFormatName);
  const char* values[] = {id.c_str(), format.c_str(), version.c_str()};
  const Result meta_rows(
      PQexecParams(conn,
                   "INSERT INTO vorsta.meta VALUES ('application_id', $1), ('format', $2), "
                   "('version', $3)",
                   3, nullptr, values, nullptr, nullptr, 0));
  if (!meta_rows.Ok()) return error(meta_rows);
  if (Result committed = exec("COMMIT"); !committed.Ok()) return error(committed);
  // has_series keeps its default of true, since the view and function were just made.
  SchemaFound made{{}, kArchiveVersion};
  made.created = true;
  return made;
}

}  // namespace

// The order matters: the location is checked before any connection, the schema is found or made
// before the store exists, the staging tables are made before the first keep, and AddChannelSeries
// or Upgrade run only for openers that may write. Any error returns with result.store empty.
PostgresOpenResult OpenPostgresArchive(const std::string& location, const ArchiveOpenOptions& options) {
  PostgresOpenResult result;
  // The shown text leaves passwords out; the secrets blot them from libpq's messages, which may
  // echo parts of the location.
  const std::string shown = PostgresLocationText(location);
  const std::vector<std::string> secrets = PostgresLocationSecrets(location);
  if (const std::string problem = PostgresLocationProblem(location); !problem.empty()) {
    result.error = Quoted(shown) + " is not a PostgreSQL location libpq can read: " + problem;
    return result;
  }
  // Keywords after the location override its own; a timeout of 0 leaves the location's.
  const std::string connect_timeout = std::to_string(options.connect_timeout_seconds);
  // The location goes whole as dbname; fallback_application_name names the program to the server
  // only when the location names no application.
  const char* keys[] = {"dbname", "fallback_application_name", "connect_timeout", nullptr};
  const char* values[] = {location.c_str(), "vorsta", connect_timeout.c_str(), nullptr};
  // A null key ends libpq's list, so a timeout of 0 or less drops connect_timeout and the
  // location's own value holds.
  if (options.connect_timeout_seconds <= 0) keys[2] = nullptr;
  PostgresConnectFailure failure;
  Conn conn(ConnectPostgres(keys, values, options.connect_timeout_seconds, failure).release());
  // A null connection means none could be allocated; otherwise failure.message is libpq's, with
  // both the connection's password and the location's secrets removed.
  if (!conn || PQstatus(conn.get()) != CONNECTION_OK) {
    result.error = "cannot connect to " + Quoted(shown) + ": " +
                   (conn ? WithoutSecrets(LibpqMessage(failure.message, conn.get()), secrets)
                         : std::string("out of memory"));
    // A lasting failure adds its advice, also cleaned of secrets, and is marked so the caller can
    // tell it from a passing one.
    if (failure.lasting) {
      result.error += "; " + WithoutSecrets(failure.advice, secrets);
      result.refusal = OpenRefusal::kLasting;
    }
    return result;
  }
  // The core never prints: the server's notices are not for the user.
  PQsetNoticeProcessor(conn.get(), IgnoreNotice, nullptr);
  // statement_timeout applies to the whole session, in milliseconds as a plain number; 0 or less
  // keeps the server's setting.
  if (options.statement_timeout_ms > 0) {
    const std::string set = "SET statement_timeout = " + std::to_string(options.statement_timeout_ms);
    const Result done(PQexec(conn.get(), set.c_str()));
    if (!done.Ok()) {
      result.error = Quoted(shown) + ": " + done.Error(conn.get());
      return result;
    }
  }
  // Only an opener with kCreate access may create the archive.
  const SchemaFound found = SetUpSchema(conn.get(), shown, options.access == ArchiveAccess::kCreate);
  if (!found.error.empty()) {
    result.error = found.error;
    if (found.none_yet) result.refusal = OpenRefusal::kNoArchiveYet;
    return result;
  }
  // A read-only opener never upgrades; it is refused and told why.
  if (found.version < kArchiveVersion && options.access == ArchiveAccess::kRead) {
    result.error = Quoted(shown) + " was written by an earlier version of this program (archive version " +
                   std::to_string(found.version) + ") and needs upgrading to version " +
                   std::to_string(kArchiveVersion) +
                   ": a command that writes to it (import, forget, or copy into it) upgrades it";
    result.refusal = OpenRefusal::kNeedsUpgrading;
    return result;
  }
  auto store = std::make_unique<PostgresStore>(shown, std::move(conn), options);
  if (std::string error = store->Prepare(); !error.empty()) {
    result.error = Quoted(shown) + ": " + error;
    return result;
  }
  // A writer adds the series function to a current archive made without it.
  if (found.version == kArchiveVersion && !found.has_series && options.access != ArchiveAccess::kRead) {
    if (std::string error = store->AddChannelSeries(); !error.empty()) {
      result.error = Quoted(shown) + ": " + error;
      return result;
    }
  }
  // Only writers reach here with an older version, since readers were refused above.
  if (found.version < kArchiveVersion) {
    if (std::string error = store->Upgrade(); !error.empty()) {
      result.error = "cannot upgrade " + Quoted(shown) + " to archive version " +
                     std::to_string(kArchiveVersion) + ": " + error;
      return result;
    }
  }
  result.store = std::move(store);
  result.created = found.created;
  return result;
}

}  // namespace vorsta
