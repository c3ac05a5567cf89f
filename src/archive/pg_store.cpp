#include "archive/pg_store.h"

#include <libpq-fe.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "archive/period_columns.h"

namespace vorsta {

namespace {

constexpr std::string_view kFormatName = "VORSTA telemetry archive";
// The application id of our archives ("VRST"), also the first key of our advisory locks.
constexpr int32_t kApplicationId = 0x56525354;
constexpr size_t kMaxProblems = 100;
// A transaction the server ended to break a deadlock between writers is tried again.
constexpr int kKeepAttempts = 5;
// Hours read at once: a bounded result however large the archive.
constexpr size_t kHoursPerRead = 512;
constexpr size_t kHoursPerChannelRead = 4096;

// Binary OIDs of the array elements we send and read.
constexpr uint32_t kInt2Oid = 21;
constexpr uint32_t kInt8Oid = 20;
constexpr uint32_t kFloat8Oid = 701;

// The schema: beacons (the frame's bytes unique, resolved by the server when stations write at once),
// receptions, and the hour blocks that hold the channels column by column for trends and passes.
constexpr const char* kSchema = R"sql(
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
CREATE TABLE vorsta.hour_beacons(
  hour bigint PRIMARY KEY,
  id bigint[] NOT NULL,
  time bigint[] NOT NULL,
  time_source smallint[] NOT NULL);
CREATE TABLE vorsta.hour_values(
  channel smallint NOT NULL,
  hour bigint NOT NULL,
  value float8[] NOT NULL,
  PRIMARY KEY(channel, hour));
)sql";

// Staging tables of one connection: a batch to keep, and the hour blocks it changed.
constexpr const char* kStaging = R"sql(
CREATE TEMP TABLE IF NOT EXISTS keep_batch(
  seq integer, id bigint, frame bytea, placed_time bigint, placed_source smallint, time bigint,
  station integer, source integer, az float8, el float8, illum float8) ON COMMIT DELETE ROWS;
CREATE TEMP TABLE IF NOT EXISTS keep_hour_beacons(
  hour bigint, id bigint[], time bigint[], time_source smallint[]) ON COMMIT DELETE ROWS;
CREATE TEMP TABLE IF NOT EXISTS keep_hour_values(
  channel smallint, hour bigint, value float8[]) ON COMMIT DELETE ROWS;
)sql";

std::string QuotedIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (const char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// The dashboard's view: one row a beacon, its channels under their catalogue names.
std::string ViewSql() {
  std::string sql =
      "CREATE VIEW vorsta.beacons AS\n"
      "SELECT b.id AS beacon,\n"
      "  to_timestamp(b.time) AS utc,\n"
      "  CASE b.time_source WHEN 0 THEN 'reception' WHEN 1 THEN 'satellite clock' ELSE 'none' END"
      " AS time_from,\n"
      // A pass begins at a beacon with none in the 20 minutes before it.
      "  (SELECT to_timestamp(s.time) FROM vorsta.beacon s WHERE s.time <= b.time AND NOT EXISTS"
      " (SELECT 1 FROM vorsta.beacon q WHERE q.time < s.time AND q.time >= s.time - 1200)"
      " ORDER BY s.time DESC LIMIT 1) AS pass,\n"
      "  (SELECT string_agg(DISTINCT st.name, ',' ORDER BY st.name) FROM vorsta.reception r"
      " JOIN vorsta.station st ON st.id = r.station WHERE r.beacon = b.id AND st.name <> '') AS stations";
  for (int c = 0; c < kChannelCount; ++c) {
    sql += ",\n  (SELECT v.value[p.i] FROM vorsta.hour_values v WHERE v.channel = " + std::to_string(c) +
           " AND v.hour = h.hour) AS " + QuotedIdentifier(kChannelCatalogue[static_cast<size_t>(c)].name);
  }
  sql +=
      "\nFROM vorsta.beacon b\n"
      "JOIN vorsta.hour_beacons h ON h.hour = CASE WHEN b.time >= 0 THEN b.time / 3600"
      " ELSE -((-b.time - 1) / 3600) - 1 END\n"
      "CROSS JOIN LATERAL (SELECT array_position(h.id, b.id) AS i) p;\n"
      "COMMENT ON VIEW vorsta.beacons IS 'VORSTA beacons: one row a beacon, UTC time, pass, stations and "
      "the 125 channels by name';\n";
  return sql;
}

// ---- libpq plumbing -------------------------------------------------------------------------------

struct ConnCloser {
  void operator()(PGconn* conn) const { PQfinish(conn); }
};
using Conn = std::unique_ptr<PGconn, ConnCloser>;

struct ResultClearer {
  void operator()(PGresult* result) const { PQclear(result); }
};

void IgnoreNotice(void*, const char*) {}

// libpq's messages on one line: they end in a line break and indent their further lines.
std::string Trimmed(const std::string& text) {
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

uint64_t BigEndian(const char* p, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | static_cast<uint8_t>(p[i]);
  return value;
}

// A result in binary format; ok() when the command succeeded.
class Result {
 public:
  Result() = default;
  explicit Result(PGresult* result) : result_(result) {}

  bool Ok() const {
    const ExecStatusType status = PQresultStatus(result_.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  }
  std::string Error(PGconn* conn) const {
    const char* message = result_ ? PQresultErrorMessage(result_.get()) : nullptr;
    std::string text = message != nullptr && message[0] != '\0' ? message : PQerrorMessage(conn);
    return Trimmed(text);
  }
  std::string SqlState() const {
    const char* state = result_ ? PQresultErrorField(result_.get(), PG_DIAG_SQLSTATE) : nullptr;
    return state != nullptr ? state : "";
  }
  ExecStatusType Status() const { return PQresultStatus(result_.get()); }
  PGresult* Raw() const { return result_.get(); }
  int Rows() const { return PQntuples(result_.get()); }
  bool IsNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
  std::span<const char> Bytes(int row, int column) const {
    return {PQgetvalue(result_.get(), row, column),
            static_cast<size_t>(PQgetlength(result_.get(), row, column))};
  }
  // An int2, int4 or int8 column, sign-extended.
  int64_t Int(int row, int column) const {
    const auto bytes = Bytes(row, column);
    if (bytes.empty() || bytes.size() > 8) return 0;
    const auto unused = static_cast<int>(64 - 8 * bytes.size());
    return static_cast<int64_t>(BigEndian(bytes.data(), static_cast<int>(bytes.size())) << unused) >> unused;
  }
  double Real(int row, int column) const {
    return std::bit_cast<double>(BigEndian(Bytes(row, column).data(), 8));
  }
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
  out.clear();
  if (bytes.size() < 12) return false;
  const auto dimensions = static_cast<int32_t>(BigEndian(bytes.data(), 4));
  if (dimensions == 0) return true;
  if (dimensions != 1 || bytes.size() < 20) return false;
  const auto count = static_cast<int32_t>(BigEndian(bytes.data() + 12, 4));
  if (count < 0) return false;
  size_t at = 20;
  out.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    if (bytes.size() - at < 4) return false;
    const auto length = static_cast<int32_t>(BigEndian(bytes.data() + at, 4));
    at += 4;
    if (length != sizeof(T) || bytes.size() - at < sizeof(T)) return false;
    const uint64_t raw = BigEndian(bytes.data() + at, static_cast<int>(sizeof(T)));
    at += sizeof(T);
    if constexpr (std::is_same_v<T, double>) {
      out.push_back(std::bit_cast<double>(raw));
    } else {
      out.push_back(static_cast<T>(static_cast<std::make_signed_t<std::make_unsigned_t<T>>>(raw)));
    }
  }
  return at == bytes.size();
}

// Bound parameters in text form; byte strings in binary form.
class Params {
 public:
  Params& Int(int64_t value) { return Add(std::to_string(value), 0); }
  Params& Text(std::string_view text) { return Add(std::string(text), 0); }
  Params& Null() {
    values_.emplace_back();
    nulls_.push_back(true);
    formats_.push_back(0);
    return *this;
  }
  Params& Ints(std::span<const int64_t> values) {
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
  CopyRows() { data_.append("PGCOPY\n\377\r\n\0", 11).append(8, '\0'); }

  void Row(int fields) { Put(static_cast<uint64_t>(fields), 2); }
  void Int8(int64_t value) { Field(8).Put(static_cast<uint64_t>(value), 8); }
  void Int4(int32_t value) { Field(4).Put(static_cast<uint32_t>(value), 4); }
  void Int2(int16_t value) { Field(2).Put(static_cast<uint16_t>(value), 2); }
  void Float8(double value) { Field(8).Put(std::bit_cast<uint64_t>(value), 8); }
  void Null() { Put(0xFFFFFFFFu, 4); }
  void Bytes(std::span<const uint8_t> bytes) {
    Field(bytes.size());
    data_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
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
        Put(static_cast<uint64_t>(value), sizeof(T));
      }
    }
  }
  const std::string& Finish() {
    Put(0xFFFF, 2);
    return data_;
  }

 private:
  CopyRows& Field(size_t length) { return Put(length, 4); }
  CopyRows& Put(uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) data_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return *this;
  }
  std::string data_;
};

std::string Quoted(const std::string& location) { return "'" + location + "'"; }

// ---- the store ------------------------------------------------------------------------------------

struct KeyHash {
  size_t operator()(const std::pair<std::string, int64_t>& key) const {
    return std::hash<std::string>()(key.first) ^ static_cast<size_t>(key.second);
  }
};
using NameIds = std::unordered_map<std::pair<std::string, int64_t>, int64_t, KeyHash>;

// An error of one step of a keep, and whether trying the whole transaction again may succeed.
struct StepError {
  std::string text;
  bool retry = false;
};

class PostgresStore : public ArchiveStore {
 public:
  PostgresStore(std::string shown, Conn conn) : shown_(std::move(shown)), conn_(std::move(conn)) {}

  // The connection's staging tables; again after a reconnection.
  std::string Prepare() {
    const Result staged(PQexec(conn_.get(), kStaging));
    return staged.Ok() ? std::string() : staged.Error(conn_.get());
  }

  const std::string& Location() const override { return shown_; }

  KeepResult Keep(std::span<const BeaconToKeep> beacons) override {
    KeepResult result;
    if (beacons.empty()) {
      result.ok = true;
      return result;
    }
    StepError error;
    for (int attempt = 0; attempt < kKeepAttempts; ++attempt) {
      error = {};
      if (!Connected(error.text)) break;
      result.summary = {};
      if (KeepInTransaction(beacons, result.summary, error)) {
        for (auto& entry : pending_stations_) station_ids_.insert(entry);
        for (auto& entry : pending_sources_) source_ids_.insert(entry);
        result.ok = true;
        return result;
      }
      Exec("ROLLBACK");
      if (!error.retry) break;
    }
    result.summary = {};
    result.error = "cannot keep beacons in " + Quoted(shown_) + ": " + error.text;
    return result;
  }

  StoreStatus ForEachBeaconTime(const TimeRange& range,
                                const std::function<bool(std::span<const int64_t>)>& block) override {
    if (range.to <= range.from) return {};
    ReadTransaction read(*this);
    std::vector<int64_t> hours;
    if (StoreStatus listed = Hours(range, hours); !listed.ok) return listed;
    std::vector<int64_t> times;
    std::vector<int64_t> selected;
    for (size_t first = 0; first < hours.size(); first += kHoursPerChannelRead) {
      const size_t last = std::min(hours.size(), first + kHoursPerChannelRead) - 1;
      const Result rows =
          Exec("SELECT time FROM vorsta.hour_beacons WHERE hour BETWEEN $1 AND $2 ORDER BY hour",
               Params().Int(hours[first]).Int(hours[last]));
      if (!rows.Ok()) return Failed(rows);
      selected.clear();
      for (int row = 0; row < rows.Rows(); ++row) {
        if (!ReadArray(rows.Bytes(row, 0), times)) return Damaged(hours[first]);
        for (const int64_t time : times) {
          if (time >= range.from && time < range.to) selected.push_back(time);
        }
      }
      if (!selected.empty() && !block(selected)) return {};
    }
    return {};
  }

  std::optional<int64_t> BeaconTimeBefore(int64_t t) override {
    return OneTime("SELECT max(time) FROM vorsta.beacon WHERE time < $1", t);
  }
  std::optional<int64_t> BeaconTimeFrom(int64_t t) override {
    return OneTime("SELECT min(time) FROM vorsta.beacon WHERE time >= $1", t);
  }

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

  StoreStatus ForEachBeacon(const TimeRange& range,
                            const std::function<bool(const ArchivedBeacon&)>& callback) override {
    if (range.to <= range.from) return {};
    ReadTransaction read(*this);
    std::vector<int64_t> hours;
    if (StoreStatus listed = Hours(range, hours); !listed.ok) return listed;
    std::map<int64_t, PeriodColumns> periods;
    ArchivedBeacon beacon;
    for (size_t first = 0; first < hours.size(); first += kHoursPerRead) {
      const size_t last = std::min(hours.size(), first + kHoursPerRead) - 1;
      periods.clear();
      const std::span<const int64_t> chunk(hours.data() + first, last - first + 1);
      if (std::string error = LoadPeriods(chunk, periods); !error.empty()) return {false, error};
      for (const auto& [hour, columns] : periods) {
        if (!columns.ForEachBeacon(range, beacon, callback)) return {};
      }
    }
    return {};
  }

  StoreStatus ForEachChannelValue(
      int channel, const TimeRange& range,
      const std::function<void(std::span<const int64_t>, std::span<const double>)>& block) override {
    if (!IsChannel(channel)) return {false, "no channel " + std::to_string(channel)};
    if (range.to <= range.from) return {};
    ReadTransaction read(*this);
    std::vector<int64_t> hours;
    if (StoreStatus listed = Hours(range, hours); !listed.ok) return listed;
    std::vector<int64_t> times;
    std::vector<double> values;
    std::vector<int64_t> selected_times;
    std::vector<double> selected_values;
    for (size_t first = 0; first < hours.size(); first += kHoursPerChannelRead) {
      const size_t last = std::min(hours.size(), first + kHoursPerChannelRead) - 1;
      const Result rows = Exec(
          "SELECT b.hour, b.time, v.value FROM vorsta.hour_beacons b LEFT JOIN vorsta.hour_values v "
          "ON v.channel = $1 AND v.hour = b.hour WHERE b.hour BETWEEN $2 AND $3 ORDER BY b.hour",
          Params().Int(channel).Int(hours[first]).Int(hours[last]));
      if (!rows.Ok()) return Failed(rows);
      selected_times.clear();
      selected_values.clear();
      for (int row = 0; row < rows.Rows(); ++row) {
        if (rows.IsNull(row, 2) || !ReadArray(rows.Bytes(row, 1), times) ||
            !ReadArray(rows.Bytes(row, 2), values) || values.size() != times.size()) {
          return Damaged(rows.Int(row, 0));
        }
        for (size_t i = 0; i < times.size(); ++i) {
          if (times[i] < range.from || times[i] >= range.to) continue;
          selected_times.push_back(times[i]);
          selected_values.push_back(values[i]);
        }
      }
      if (!selected_times.empty()) block(selected_times, selected_values);
    }
    return {};
  }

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
      reception.position = {rows.Real(row, 4), rows.Real(row, 5), rows.Real(row, 6)};
      receptions.push_back(std::move(reception));
    }
    return {};
  }

  StoreStatus Frame(int64_t beacon_id, std::vector<uint8_t>& frame) override {
    frame.clear();
    const Result row = Exec("SELECT frame FROM vorsta.beacon WHERE id = $1", Params().Int(beacon_id));
    if (!row.Ok()) return Failed(row);
    if (row.Rows() != 1) return {false, Quoted(shown_) + ": no beacon " + std::to_string(beacon_id)};
    const auto bytes = row.Bytes(0, 0);
    frame.assign(bytes.begin(), bytes.end());
    return {};
  }

  CheckReport Check() override;

 private:
  // The reads of one call see one state of the archive while stations go on writing.
  class ReadTransaction {
   public:
    explicit ReadTransaction(PostgresStore& store) : store_(store) {
      if (store_.reading_++ == 0) store_.Exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    }
    ~ReadTransaction() {
      if (--store_.reading_ == 0) store_.Exec("COMMIT");
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

   private:
    PostgresStore& store_;
  };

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

  StoreStatus Failed(const Result& result) const {
    return {false, Quoted(shown_) + ": " + result.Error(conn_.get())};
  }
  StoreStatus Damaged(int64_t hour) const {
    return {false, Quoted(shown_) + ": the channels of the hour " + std::to_string(hour) + " are damaged"};
  }

  // A lost connection is tried once more before a keep: a restarted server serves again.
  bool Connected(std::string& error) {
    if (PQstatus(conn_.get()) == CONNECTION_OK) return true;
    PQreset(conn_.get());
    if (PQstatus(conn_.get()) != CONNECTION_OK) {
      error = Trimmed(PQerrorMessage(conn_.get()));
      return false;
    }
    reading_ = 0;
    error = Prepare();
    return error.empty();
  }

  std::optional<int64_t> OneTime(const char* sql, int64_t t) {
    const Result row = Exec(sql, Params().Int(t));
    if (!row.Ok() || row.Rows() != 1 || row.IsNull(0, 0)) return std::nullopt;
    return row.Int(0, 0);
  }

  StoreStatus Hours(const TimeRange& range, std::vector<int64_t>& hours) {
    hours.clear();
    const Result rows =
        Exec("SELECT hour FROM vorsta.hour_beacons WHERE hour BETWEEN $1 AND $2 ORDER BY hour",
             Params().Int(PeriodOf(range.from)).Int(PeriodOf(range.to - 1)));
    if (!rows.Ok()) return Failed(rows);
    for (int row = 0; row < rows.Rows(); ++row) hours.push_back(rows.Int(row, 0));
    return {};
  }

  // The hour blocks of the listed hours that have any; a probe of the primary key per hour and per
  // channel, whatever the planner knows of the tables' sizes.
  std::string LoadPeriods(std::span<const int64_t> listed, std::map<int64_t, PeriodColumns>& periods) {
    Params params;
    params.Ints(listed);
    const Result beacons = Exec(
        "SELECT hour, id, time, time_source FROM vorsta.hour_beacons WHERE hour = ANY($1::bigint[])", params);
    if (!beacons.Ok()) return Quoted(shown_) + ": " + beacons.Error(conn_.get());
    std::vector<int64_t> ids;
    std::vector<int64_t> times;
    std::vector<int16_t> sources;
    for (int row = 0; row < beacons.Rows(); ++row) {
      const int64_t hour = beacons.Int(row, 0);
      if (!ReadArray(beacons.Bytes(row, 1), ids) || !ReadArray(beacons.Bytes(row, 2), times) ||
          !ReadArray(beacons.Bytes(row, 3), sources) || times.size() != ids.size() ||
          sources.size() != ids.size()) {
        return Damaged(hour).error;
      }
      PeriodColumns& columns = periods[hour];
      columns.beacons.resize(ids.size());
      for (size_t i = 0; i < ids.size(); ++i) {
        if (sources[i] < 0 || sources[i] > static_cast<int16_t>(TimeSource::kNone))
          return Damaged(hour).error;
        columns.beacons[i] = {ids[i], times[i], static_cast<TimeSource>(sources[i])};
      }
    }
    const Result values = Exec(
        "SELECT h, c, (SELECT v.value FROM vorsta.hour_values v WHERE v.channel = c AND v.hour = h) "
        "FROM (SELECT DISTINCT h FROM unnest($1::bigint[]) AS h "
        "WHERE EXISTS (SELECT 1 FROM vorsta.hour_beacons b WHERE b.hour = h)) hours, "
        "generate_series(0, 124) AS c",
        params);
    if (!values.Ok()) return Quoted(shown_) + ": " + values.Error(conn_.get());
    std::map<int64_t, int> channels_read;
    for (int row = 0; row < values.Rows(); ++row) {
      const int64_t hour = values.Int(row, 0);
      const int64_t channel = values.Int(row, 1);
      if (values.IsNull(row, 2)) continue;
      const auto it = periods.find(hour);
      if (it == periods.end() || !IsChannel(static_cast<int>(channel))) return Damaged(hour).error;
      std::vector<double>& column = it->second.values[static_cast<size_t>(channel)];
      if (!ReadArray(values.Bytes(row, 2), column) || column.size() != it->second.beacons.size())
        return Damaged(hour).error;
      ++channels_read[hour];
    }
    for (const auto& [hour, columns] : periods) {
      if (channels_read[hour] != kChannelCount) return Damaged(hour).error;
    }
    return {};
  }

  bool Step(const Result& result, StepError& error) {
    if (result.Ok()) return true;
    error.text = result.Error(conn_.get());
    const std::string state = result.SqlState();
    // deadlock_detected, serialization_failure: another station's transaction won; ours may go again.
    error.retry = state == "40P01" || state == "40001";
    return false;
  }

  // Station and source ids, added when missing: the server resolves two stations adding one at once.
  bool NameId(bool station, const std::string& name, int64_t kind, int64_t& id, StepError& error) {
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
    Params params;
    params.Text(name);
    if (!station) params.Int(kind);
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
      error.text = "the " + std::string(station ? "station" : "source") + " '" + name + "' was not found";
      return false;
    }
    id = found.Int(0, 0);
    pending.emplace(key, id);
    return true;
  }

  bool KeepInTransaction(std::span<const BeaconToKeep> beacons, KeepSummary& summary, StepError& error);
  bool PutCopy(const char* sql, const std::string& rows, StepError& error);
  bool WritePeriods(std::map<int64_t, PeriodColumns>& periods, const std::set<int64_t>& stored,
                    StepError& error);

  std::string shown_;
  Conn conn_;
  int reading_ = 0;
  NameIds station_ids_, source_ids_;
  NameIds pending_stations_, pending_sources_;
};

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
  if (!sent) error.text = Trimmed(PQerrorMessage(conn_.get()));
  return sent;
}

bool PostgresStore::KeepInTransaction(std::span<const BeaconToKeep> beacons, KeepSummary& summary,
                                      StepError& error) {
  pending_stations_.clear();
  pending_sources_.clear();
  if (!Step(Exec("BEGIN"), error)) return false;
  const size_t n = beacons.size();
  std::vector<int64_t> station(n);
  std::vector<int64_t> source(n);
  for (size_t i = 0; i < n; ++i) {
    const Reception& reception = beacons[i].reception;
    if (!NameId(true, reception.station, -1, station[i], error) ||
        !NameId(false, reception.source, static_cast<int64_t>(reception.kind), source[i], error)) {
      return false;
    }
  }

  // Ids are drawn in the batch's order, so that beacons of one time keep the order they were first
  // kept in; the beacons are inserted in the order of their bytes, the same for every station, so
  // that two stations keeping the same frames wait for each other instead of deadlocking.
  std::unordered_map<std::string_view, size_t> first_of;
  std::vector<size_t> first(n);
  for (size_t i = 0; i < n; ++i) {
    const std::string_view bytes(reinterpret_cast<const char*>(beacons[i].frame.data()),
                                 beacons[i].frame.size());
    first[i] = first_of.emplace(bytes, i).first->second;
  }
  const Result drawn = Exec("SELECT nextval('vorsta.beacon_id') FROM generate_series(1, $1)",
                            Params().Int(static_cast<int64_t>(first_of.size())));
  if (!Step(drawn, error)) return false;
  std::vector<int64_t> proposed(n);
  std::vector<PeriodBeacon> placed(n);
  for (size_t i = 0, next = 0; i < n; ++i) {
    if (first[i] == i) {
      if (next >= static_cast<size_t>(drawn.Rows())) {
        error.text = "the server gave too few beacon ids";
        return false;
      }
      placed[i] = PlaceBeacon(beacons[i].reception, beacons[i].value);
      placed[i].id = proposed[i] = drawn.Int(static_cast<int>(next++), 0);
    } else {
      proposed[i] = proposed[first[i]];
    }
  }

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

  const Result inserted = Exec(
      "INSERT INTO vorsta.beacon(id, time, time_source, frame) "
      "SELECT id, placed_time, placed_source, frame FROM "
      "(SELECT DISTINCT ON (id) id, placed_time, placed_source, frame FROM keep_batch ORDER BY id) k "
      "ORDER BY frame ON CONFLICT DO NOTHING RETURNING id");
  if (!Step(inserted, error)) return false;
  std::set<int64_t> created;
  for (int row = 0; row < inserted.Rows(); ++row) created.insert(inserted.Int(row, 0));
  summary.beacons_new = inserted.Rows();
  summary.beacons_known = static_cast<int>(n) - summary.beacons_new;

  // Frames another station (or an earlier keep) holds already: the reception joins that beacon.
  // A probe of the frame index a frame, whatever the planner knows of the tables' sizes.
  // When every frame of the batch was new, none is held elsewhere.
  Result held;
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
    if (held.IsNull(row, 1) || held.Int(row, 1) == held.Int(row, 0)) continue;
    held_proposed.push_back(held.Int(row, 0));
    held_actual.push_back(held.Int(row, 1));
    actual_of.emplace(held_proposed.back(), held_actual.back());
  }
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

  const Result added = Exec(
      "INSERT INTO vorsta.reception(beacon, time, station, source, az, el, illum) "
      "SELECT coalesce(m.actual, k.id), k.time, k.station, k.source, k.az, k.el, k.illum FROM keep_batch k "
      "LEFT JOIN unnest($1::bigint[], $2::bigint[]) AS m(proposed, actual) ON m.proposed = k.id "
      "ORDER BY 1, 4, 3, 2, k.seq ON CONFLICT DO NOTHING RETURNING beacon, time, station, source",
      Params().Ints(held_proposed).Ints(held_actual));
  if (!Step(added, error)) return false;
  summary.receptions_added = added.Rows();
  using ReceptionKey = std::tuple<int64_t, std::optional<int64_t>, int64_t, int64_t>;
  std::set<ReceptionKey> new_receptions;
  for (int row = 0; row < added.Rows(); ++row) {
    new_receptions.emplace(added.Int(row, 0),
                           added.IsNull(row, 1) ? std::nullopt : std::optional<int64_t>(added.Int(row, 1)),
                           added.Int(row, 2), added.Int(row, 3));
  }
  // The receptions that change a beacon kept before (or earlier in this batch), in the batch's order.
  std::vector<size_t> updates;
  std::vector<int64_t> to_lock;
  for (size_t i = 0; i < n; ++i) {
    const ReceptionKey key{actual[i], beacons[i].reception.unix_time, station[i], source[i]};
    if (new_receptions.erase(key) == 0) continue;
    const bool creating = first[i] == i && created.count(actual[i]) != 0;
    if (creating) continue;
    updates.push_back(i);
    if (created.count(actual[i]) == 0) to_lock.push_back(actual[i]);
  }
  std::sort(to_lock.begin(), to_lock.end());
  to_lock.erase(std::unique(to_lock.begin(), to_lock.end()), to_lock.end());

  std::unordered_map<int64_t, PeriodBeacon> now;     // each touched beacon as it is
  std::unordered_map<int64_t, PeriodBeacon> stored;  // as its beacon row has it
  std::vector<int64_t> hours;
  for (size_t i = 0; i < n; ++i) {
    if (first[i] == i && created.count(actual[i]) != 0) {
      now[actual[i]] = stored[actual[i]] = placed[i];
      hours.push_back(PeriodOf(placed[i].time));
    }
  }
  if (!to_lock.empty()) {
    const Result locked = Exec(
        "SELECT id, time, time_source FROM vorsta.beacon WHERE id = ANY($1::bigint[]) ORDER BY id FOR UPDATE",
        Params().Ints(to_lock));
    if (!Step(locked, error)) return false;
    for (int row = 0; row < locked.Rows(); ++row) {
      const PeriodBeacon beacon{locked.Int(row, 0), locked.Int(row, 1),
                                static_cast<TimeSource>(locked.Int(row, 2))};
      now[beacon.id] = stored[beacon.id] = beacon;
      hours.push_back(PeriodOf(beacon.time));
    }
  }
  for (const size_t i : updates) {
    if (beacons[i].reception.unix_time) hours.push_back(PeriodOf(*beacons[i].reception.unix_time));
  }
  std::sort(hours.begin(), hours.end());
  hours.erase(std::unique(hours.begin(), hours.end()), hours.end());

  // The hours are locked in ascending order, the same for every station; a station that keeps the
  // same hour waits, then reads the hour as the other left it.
  const Result hour_locks = Exec(
      "SELECT pg_advisory_xact_lock($1::integer, (h % 2147483647)::integer) "
      "FROM (SELECT h FROM unnest($2::bigint[]) AS h ORDER BY h) s",
      Params().Int(kApplicationId).Ints(hours));
  if (!Step(hour_locks, error)) return false;
  std::map<int64_t, PeriodColumns> periods;
  if (std::string failed = LoadPeriods(hours, periods); !failed.empty()) {
    error.text = failed;
    return false;
  }
  std::set<int64_t> stored_hours;
  for (const auto& entry : periods) stored_hours.insert(entry.first);
  for (size_t i = 0; i < n; ++i) {
    if (first[i] == i && created.count(actual[i]) != 0)
      periods[PeriodOf(placed[i].time)].Add(placed[i], beacons[i].value);
  }
  const auto period = [&](int64_t hour) -> PeriodColumns* { return &periods[hour]; };
  for (const size_t i : updates) {
    const auto it = now.find(actual[i]);
    if (it == now.end()) {
      error.text = "beacon " + std::to_string(actual[i]) + " vanished while it was kept";
      return false;
    }
    const auto moved = ApplyReception(it->second, beacons[i].reception, period);
    if (!moved) {
      error.text = "beacon " + std::to_string(actual[i]) + " is missing from its hour's channels";
      return false;
    }
    it->second = *moved;
  }

  std::vector<int64_t> moved_ids;
  std::vector<int64_t> moved_times;
  for (const auto& [id, beacon] : now) {
    const PeriodBeacon& before = stored[id];
    if (beacon.time != before.time || beacon.time_source != before.time_source) {
      moved_ids.push_back(id);
      moved_times.push_back(beacon.time);
    }
  }
  if (!moved_ids.empty()) {
    const Result moved = Exec(
        "UPDATE vorsta.beacon b SET time = u.time, time_source = 0 "
        "FROM unnest($1::bigint[], $2::bigint[]) AS u(id, time) WHERE b.id = u.id",
        Params().Ints(moved_ids).Ints(moved_times));
    if (!Step(moved, error)) return false;
  }
  if (!WritePeriods(periods, stored_hours, error)) return false;
  return Step(Exec("COMMIT"), error);
}

bool PostgresStore::WritePeriods(std::map<int64_t, PeriodColumns>& periods, const std::set<int64_t>& stored,
                                 StepError& error) {
  // Hours new to the archive go straight into their tables: holding their locks, no one else can
  // have added them. Hours kept before are replaced through the staging tables.
  CopyRows beacon_rows[2];
  CopyRows value_rows[2];
  bool any[2] = {false, false};
  std::vector<int64_t> emptied;
  for (auto& [hour, columns] : periods) {
    if (!columns.dirty) continue;
    if (columns.beacons.empty()) {
      emptied.push_back(hour);
      continue;
    }
    const size_t k = stored.count(hour);
    any[k] = true;
    columns.Sort();
    const auto& kept = columns.beacons;
    CopyRows& beacon_row = beacon_rows[k];
    beacon_row.Row(4);
    beacon_row.Int8(hour);
    beacon_row.Array<int64_t>(kept.size(), kInt8Oid, [&](size_t i) { return kept[i].id; });
    beacon_row.Array<int64_t>(kept.size(), kInt8Oid, [&](size_t i) { return kept[i].time; });
    beacon_row.Array<int16_t>(kept.size(), kInt2Oid,
                              [&](size_t i) { return static_cast<int16_t>(kept[i].time_source); });
    for (int c = 0; c < kChannelCount; ++c) {
      const std::vector<double>& values = columns.values[static_cast<size_t>(c)];
      CopyRows& value_row = value_rows[k];
      value_row.Row(3);
      value_row.Int2(static_cast<int16_t>(c));
      value_row.Int8(hour);
      value_row.Array<double>(values.size(), kFloat8Oid, [&](size_t i) { return values[i]; });
    }
  }
  if (any[0] &&
      (!PutCopy("COPY vorsta.hour_beacons FROM STDIN (FORMAT binary)", beacon_rows[0].Finish(), error) ||
       !PutCopy("COPY vorsta.hour_values FROM STDIN (FORMAT binary)", value_rows[0].Finish(), error))) {
    return false;
  }
  if (any[1]) {
    if (!PutCopy("COPY keep_hour_beacons FROM STDIN (FORMAT binary)", beacon_rows[1].Finish(), error) ||
        !PutCopy("COPY keep_hour_values FROM STDIN (FORMAT binary)", value_rows[1].Finish(), error) ||
        !Step(Exec("INSERT INTO vorsta.hour_beacons SELECT * FROM keep_hour_beacons ORDER BY hour "
                   "ON CONFLICT (hour) DO UPDATE SET id = excluded.id, time = excluded.time, "
                   "time_source = excluded.time_source"),
              error) ||
        !Step(Exec("INSERT INTO vorsta.hour_values SELECT * FROM keep_hour_values ORDER BY hour, channel "
                   "ON CONFLICT (channel, hour) DO UPDATE SET value = excluded.value"),
              error)) {
      return false;
    }
  }
  if (!emptied.empty()) {
    if (!Step(Exec("DELETE FROM vorsta.hour_beacons WHERE hour = ANY($1::bigint[])", Params().Ints(emptied)),
              error) ||
        !Step(Exec("DELETE FROM vorsta.hour_values WHERE hour = ANY($1::bigint[])", Params().Ints(emptied)),
              error)) {
      return false;
    }
  }
  return true;
}

CheckReport PostgresStore::Check() {
  CheckReport report;
  ReadTransaction read(*this);
  const auto fail = [&](const Result& result) {
    report.ok = false;
    report.error = Quoted(shown_) + ": " + result.Error(conn_.get());
    return report;
  };
  const Result counts =
      Exec("SELECT (SELECT count(*) FROM vorsta.beacon), (SELECT count(*) FROM vorsta.reception)");
  if (!counts.Ok() || counts.Rows() != 1) return fail(counts);
  report.beacons = counts.Int(0, 0);
  report.receptions = counts.Int(0, 1);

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
      // The hour blocks must list every beacon once, as the beacon table has it.
      "WITH listed AS (SELECT h.hour, u.id, u.time, u.time_source FROM vorsta.hour_beacons h,"
      " unnest(h.id, h.time, h.time_source) AS u(id, time, time_source))"
      " SELECT 'hour ' || coalesce(l.hour::text, '?') || ': beacon ' || coalesce(l.id, b.id)"
      " || ' does not match the beacon table' FROM listed l FULL JOIN vorsta.beacon b ON b.id = l.id"
      " WHERE l.id IS NULL OR b.id IS NULL OR b.time <> l.time OR b.time_source <> l.time_source"
      " OR l.hour <> CASE WHEN b.time >= 0 THEN b.time / 3600 ELSE -((-b.time - 1) / 3600) - 1 END"
      " LIMIT 100",
      "SELECT 'beacon ' || id || ' is listed in ' || count(*) || ' places' FROM"
      " (SELECT unnest(id) AS id FROM vorsta.hour_beacons) l GROUP BY id HAVING count(*) > 1 LIMIT 100",
      "SELECT 'hour ' || h.hour || ': ' || (125 - count(v.channel)) || ' channels missing or damaged'"
      " FROM vorsta.hour_beacons h LEFT JOIN vorsta.hour_values v ON v.hour = h.hour"
      " AND v.channel BETWEEN 0 AND 124 AND array_ndims(v.value) = 1"
      " AND cardinality(v.value) = cardinality(h.id)"
      " WHERE cardinality(h.time) = cardinality(h.id) AND cardinality(h.time_source) = cardinality(h.id)"
      " GROUP BY h.hour HAVING count(v.channel) <> 125"
      " UNION ALL SELECT 'hour ' || hour || ': damaged beacon list' FROM vorsta.hour_beacons"
      " WHERE cardinality(time) <> cardinality(id) OR cardinality(time_source) <> cardinality(id)"
      " LIMIT 100",
      "SELECT count(*) || ' channel rows of no hour' FROM vorsta.hour_values v"
      " WHERE v.channel NOT BETWEEN 0 AND 124"
      " OR NOT EXISTS (SELECT 1 FROM vorsta.hour_beacons h WHERE h.hour = v.hour) HAVING count(*) > 0",
  };
  for (const char* sql : queries) {
    const Result found = Exec(sql);
    if (!found.Ok()) return fail(found);
    for (int row = 0; row < found.Rows() && report.problems.size() < kMaxProblems; ++row)
      report.problems.push_back(found.Text(row, 0));
  }
  report.ok = true;
  return report;
}

std::string NewerVersion(const std::string& shown, const std::string& version) {
  return Quoted(shown) + " was written by a newer version of this program (archive version " + version +
         "; this one reads up to " + std::to_string(kPostgresSchemaVersion) + ")";
}

// Refuses what is not ours; creates the archive in a database of no tables. One opener at a time, so
// that stations starting together create it once.
std::string SetUpSchema(PGconn* conn, const std::string& shown, bool may_create) {
  const auto exec = [conn](const char* sql) { return Result(PQexec(conn, sql)); };
  const auto error = [&](const Result& result) {
    const std::string text = Quoted(shown) + ": " + result.Error(conn);
    exec("ROLLBACK");
    return text;
  };
  if (Result begun = exec("BEGIN"); !begun.Ok()) return error(begun);
  const std::string lock = "SELECT pg_advisory_xact_lock(" + std::to_string(kApplicationId) + ", 0)";
  if (Result locked = exec(lock.c_str()); !locked.Ok()) return error(locked);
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
    exec("ROLLBACK");
    if (!meta) return Quoted(shown) + " holds a schema 'vorsta' that is not a VORSTA archive";
    const Result rows = exec("SELECT key, value FROM vorsta.meta");
    if (!rows.Ok()) return Quoted(shown) + " cannot be read as a VORSTA archive: " + rows.Error(conn);
    std::map<std::string, std::string> entries;
    for (int row = 0; row < rows.Rows(); ++row)
      entries[PQgetvalue(rows.Raw(), row, 0)] = PQgetvalue(rows.Raw(), row, 1);
    if (entries["application_id"] != std::to_string(kApplicationId) || entries["format"] != kFormatName)
      return Quoted(shown) + " holds a schema 'vorsta' that is not a VORSTA archive";
    const std::string& version = entries["version"];
    int number = 0;
    const auto parsed = std::from_chars(version.data(), version.data() + version.size(), number);
    if (parsed.ec != std::errc() || parsed.ptr != version.data() + version.size() || number < 1)
      return Quoted(shown) + " is not a complete VORSTA archive";
    if (number > kPostgresSchemaVersion) return NewerVersion(shown, version);
    return {};
  }
  if (!may_create) {
    exec("ROLLBACK");
    return "there is no archive in " + Quoted(shown);
  }
  if (tables != "0") {
    exec("ROLLBACK");
    return Quoted(shown) + " holds other tables but no VORSTA archive; name a database of its own for it";
  }
  if (Result created = exec(kSchema); !created.Ok()) return error(created);
  if (Result view = exec(ViewSql().c_str()); !view.Ok()) return error(view);
  // Compiling a query of the view's 125 columns just in time takes seconds, longer than the query:
  // the archive's own database does without (when its owner creates it; others keep the default).
  if (Result jit = exec("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET jit = off', current_database()); "
                        "EXCEPTION WHEN insufficient_privilege THEN NULL; END $$");
      !jit.Ok()) {
    return error(jit);
  }
  const std::string id = std::to_string(kApplicationId);
  const std::string version = std::to_string(kPostgresSchemaVersion);
  const std::string format(kFormatName);
  const char* values[] = {id.c_str(), format.c_str(), version.c_str()};
  const Result meta_rows(
      PQexecParams(conn,
                   "INSERT INTO vorsta.meta VALUES ('application_id', $1), ('format', $2), "
                   "('version', $3)",
                   3, nullptr, values, nullptr, nullptr, 0));
  if (!meta_rows.Ok()) return error(meta_rows);
  if (Result committed = exec("COMMIT"); !committed.Ok()) return error(committed);
  return {};
}

}  // namespace

bool IsPostgresLocation(std::string_view location) {
  if (location.starts_with("postgresql://") || location.starts_with("postgres://")) return true;
  // "keyword=value ...": a keyword of letters and underscores, then '='.
  size_t i = 0;
  while (i < location.size() && (std::isalpha(static_cast<unsigned char>(location[i])) || location[i] == '_'))
    ++i;
  size_t j = i;
  while (j < location.size() && location[j] == ' ') ++j;
  if (i == 0 || j >= location.size() || location[j] != '=') return false;
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(std::string(location).c_str(), &error);
  PQfreemem(error);
  if (options == nullptr) return false;
  PQconninfoFree(options);
  return true;
}

std::string PostgresLocationText(const std::string& location) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(location.c_str(), &error);
  PQfreemem(error);
  if (options == nullptr) return "a PostgreSQL database (its location cannot be read)";
  std::map<std::string, std::string> given;
  for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    if (option->val != nullptr && option->val[0] != '\0') given[option->keyword] = option->val;
  }
  PQconninfoFree(options);
  given.erase("password");
  given.erase("sslpassword");
  if (location.starts_with("postgresql://") || location.starts_with("postgres://")) {
    std::string text = "postgresql://";
    if (given.count("user") != 0) text += given["user"] + "@";
    text += given["host"];
    if (given.count("port") != 0) text += ":" + given["port"];
    if (given.count("dbname") != 0) text += "/" + given["dbname"];
    return text;
  }
  std::string text;
  for (const auto& [key, value] : given) {
    if (!text.empty()) text += ' ';
    text += key + "=" + value;
  }
  return text;
}

PostgresOpenResult OpenPostgresArchive(const std::string& location, const ArchiveOpenOptions& options) {
  PostgresOpenResult result;
  const std::string shown = PostgresLocationText(location);
  // Keywords after the location override its own; a timeout of 0 leaves the location's.
  const std::string connect_timeout = std::to_string(options.connect_timeout_seconds);
  const char* keys[] = {"dbname", "fallback_application_name", "connect_timeout", nullptr};
  const char* values[] = {location.c_str(), "vorsta", connect_timeout.c_str(), nullptr};
  if (options.connect_timeout_seconds <= 0) keys[2] = nullptr;
  Conn conn(PQconnectdbParams(keys, values, 1));
  if (!conn || PQstatus(conn.get()) != CONNECTION_OK) {
    result.error = "cannot connect to " + Quoted(shown) + ": " +
                   (conn ? Trimmed(PQerrorMessage(conn.get())) : std::string("out of memory"));
    return result;
  }
  // The core never prints: the server's notices are not for the user.
  PQsetNoticeProcessor(conn.get(), IgnoreNotice, nullptr);
  if (options.statement_timeout_ms > 0) {
    const std::string set = "SET statement_timeout = " + std::to_string(options.statement_timeout_ms);
    const Result done(PQexec(conn.get(), set.c_str()));
    if (!done.Ok()) {
      result.error = Quoted(shown) + ": " + done.Error(conn.get());
      return result;
    }
  }
  result.error = SetUpSchema(conn.get(), shown, options.access == ArchiveAccess::kCreate);
  if (!result.error.empty()) return result;
  auto store = std::make_unique<PostgresStore>(shown, std::move(conn));
  if (std::string error = store->Prepare(); !error.empty()) {
    result.error = Quoted(shown) + ": " + error;
    return result;
  }
  result.store = std::move(store);
  return result;
}

}  // namespace vorsta
