/*
 * Spools beacons that cannot reach the archive into a folder as KISS files, each beside an .origin
 * text file naming its station, source, kind and beacon count. Write groups frames by source and
 * kind and encodes time stamps, position info frames and beacon frames. It writes the origin and
 * then the data atomically, under a byte limit on the whole folder. Waiting lists the spool files
 * of finished writers or of this process, sorted by name. Keep reads one file back through
 * OriginSink, which gives every frame the origin's source and kind, into an ArchiveSink inside one
 * transaction. It deletes both files only after the commit.
 */
#include "archive/archive_spool.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "archive/archive_keeper.h"
#include "archive/archive_sink.h"
#include "ingest/kiss_encoding.h"
#include "ingest/kiss_log_reader.h"
#include "ingest/output_file.h"

namespace vorsta {

namespace {

constexpr std::string_view kKissSuffix = ".kss";
constexpr std::string_view kOriginSuffix = ".origin";

struct KindName {
  SourceKind kind;
  std::string_view name;
};
// A kind not in this table is written as an empty kind=, and an origin with that line never sets
// has_kind when read.
constexpr KindName kKindNames[] = {
    {SourceKind::kKissLog, "kiss-log"},
    {SourceKind::kServerLog, "server-log"},
    {SourceKind::kKissTcp, "kiss-tcp"},
    {SourceKind::kArchive, "archive"},
};

// The path must end in .kss: "a/x.kss" becomes "a/x.origin".
std::string OriginPath(std::string_view kiss_path) {
  return std::string(kiss_path.substr(0, kiss_path.size() - kKissSuffix.size())) + std::string(kOriginSuffix);
}

// A value on one line: a backslash and every control byte written as \xHH, so that a path holding a
// line break stays one value.
std::string Escaped(std::string_view value) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    // A line break (0x0A) becomes \x0A and a backslash becomes \x5C, so the value never spans
    // lines.
    if (byte < 0x20 || byte == 0x7F || c == '\\') {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> Unescaped(std::string_view value) {
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') {
      out += value[i];
      continue;
    }
    // Only "\x" followed by two uppercase hex digits is accepted, which matches what Escaped
    // writes; any other backslash makes the whole value unreadable.
    if (i + 3 >= value.size() || value[i + 1] != 'x' || hex(value[i + 2]) < 0 || hex(value[i + 3]) < 0)
      return std::nullopt;
    out += static_cast<char>(hex(value[i + 2]) * 16 + hex(value[i + 3]));
    i += 3;
  }
  return out;
}

std::string OriginText(const SpoolOrigin& origin) {
  std::string kind;
  for (const KindName& known : kKindNames) {
    // The last matching entry wins, and a kind with no entry leaves the text empty.
    if (known.kind == origin.kind) kind = known.name;
  }
  return "# VORSTA beacons waiting for the archive: where those of the .kss file beside this were received\n"
         "station=" +
         Escaped(origin.station) + "\nsource=" + Escaped(origin.source) + "\nkind=" + kind +
         "\nbeacons=" + std::to_string(origin.beacons) + "\n";
}

// ";azimuth;elevation;illumination" in the shortest text that reads back as the same numbers.
std::string PositionText(const SatellitePosition& position) {
  std::string text;
  for (const double value : {position.az, position.el, position.illum}) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    text += ';';
    text.append(buffer, written.ptr);
  }
  return text;
}

bool SamePosition(const SatellitePosition& a, const SatellitePosition& b) {
  // NaN counts as equal to NaN here, so a run of frames whose unknown coordinates are NaN is not
  // given an info frame each time.
  const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
  return a.source == b.source && same(a.az, b.az) && same(a.el, b.el) && same(a.illum, b.illum);
}

void Append(std::string& out, const std::vector<uint8_t>& bytes) { out.append(bytes.begin(), bytes.end()); }

// The process that wrote a spool file, from its name STAMP-PID-N.kss; 0 when the name says none.
pid_t WriterOf(const std::string& name) {
  // "STAMP-1234-7.kss" gives 1234. A name without two dashes, or with anything but digits between
  // them, gives 0.
  const size_t first = name.find('-');
  const size_t second = first == std::string::npos ? first : name.find('-', first + 1);
  if (second == std::string::npos) return 0;
  long pid = 0;
  const char* begin = name.data() + first + 1;
  const auto [end, error] = std::from_chars(begin, name.data() + second, pid);
  return error == std::errc() && end == name.data() + second ? static_cast<pid_t>(pid) : 0;
}

bool RunsElsewhere(pid_t pid) {
  // Signal 0 only probes. Any failure other than ESRCH, such as a permission error, still means
  // the process exists. This process's own files count as free.
  return pid > 0 && pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH);
}

}  // namespace

std::optional<SpoolOrigin> ReadSpoolOrigin(const std::string& kiss_path, std::string& error) {
  error.clear();
  // A path that is not .kss, or an origin that cannot be opened, gives nullopt with an empty
  // error.
  if (!kiss_path.ends_with(kKissSuffix)) return std::nullopt;
  const std::string path = OriginPath(kiss_path);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  SpoolOrigin origin;
  bool has_station = false;
  bool has_source = false;
  bool has_kind = false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string_view key = std::string_view(line).substr(0, equals);
    const std::optional<std::string> value = Unescaped(std::string_view(line).substr(equals + 1));
    // A badly escaped value ends the reading, so keys on later lines are never seen.
    if (!value) break;
    if (key == "station") {
      origin.station = *value;
      has_station = true;
    } else if (key == "source") {
      origin.source = *value;
      has_source = true;
    } else if (key == "kind") {
      for (const KindName& known : kKindNames) {
        if (known.name == *value) {
          origin.kind = known.kind;
          has_kind = true;
        }
      }
    } else if (key == "beacons") {
      // A beacons value that does not parse leaves the count as it was.
      std::from_chars(value->data(), value->data() + value->size(), origin.beacons);
    }
  }
  // beacons is optional, but station, source and a known kind must all be present, and the station
  // must pass IsStationName.
  if (!has_station || !has_source || !has_kind || !IsStationName(origin.station)) {
    error = "'" + path + "' does not say where the beacons of '" + kiss_path +
            "' were received (station=, source= and kind= lines)";
    return std::nullopt;
  }
  return origin;
}

ReceivedFrame OriginSink::Renamed(const ReceivedFrame& frame) const {
  ReceivedFrame renamed = frame;
  renamed.source = origin_.source;
  renamed.kind = origin_.kind;
  return renamed;
}

FrameVerdict OriginSink::OnFrame(const ReceivedFrame& frame) { return inner_.OnFrame(Renamed(frame)); }

bool OriginSink::Takes(const ReceivedFrame& frame) const { return inner_.Takes(Renamed(frame)); }

ArchiveSpool::ArchiveSpool(std::string folder, uint64_t max_bytes)
    : folder_(std::move(folder)), max_bytes_(max_bytes) {}

uint64_t ArchiveSpool::BytesInUse() const {
  uint64_t bytes = 0;
  std::error_code ec;
  // Every file in the folder counts, whatever its name. Files whose size cannot be read are
  // skipped, and a missing folder gives 0.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    std::error_code size_error;
    const uintmax_t size = entry.file_size(size_error);
    if (!size_error) bytes += size;
  }
  return bytes;
}

std::string ArchiveSpool::NewName() {
  // The UTC time first, so that the names sort oldest first; the process and a count make it unique.
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  // written_ rises on every try, so the loop ends at the first name for which neither the .kss nor
  // the .origin file exists.
  for (;;) {
    const std::string path = folder_ + "/" + stamp + "-" + std::to_string(::getpid()) + "-" +
                             std::to_string(++written_) + std::string(kKissSuffix);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !std::filesystem::exists(OriginPath(path), ec)) return path;
  }
}

SpoolWriteResult ArchiveSpool::Write(std::span<const ReceivedFrame> frames, std::string_view station) {
  SpoolWriteResult result;
  if (frames.empty()) return result;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    result.dropped = static_cast<int64_t>(frames.size());
    result.error = "cannot make the spool folder '" + folder_ + "': " + ec.message();
    return result;
  }
  uint64_t in_use = BytesInUse();
  // One file a source, in the order the sources first came.
  std::vector<bool> done(frames.size(), false);
  for (size_t first = 0; first < frames.size(); ++first) {
    if (done[first]) continue;
    const ReceivedFrame& lead = frames[first];
    std::vector<size_t> members;
    for (size_t i = first; i < frames.size(); ++i) {
      // Frames join a group only when both source and kind match the group's first frame.
      if (!done[i] && frames[i].source == lead.source && frames[i].kind == lead.kind) {
        members.push_back(i);
        done[i] = true;
      }
    }
    // A log starts with no time: the beacons without one come first, so that none takes the time of a
    // beacon before it. A time a KISS time stamp cannot carry is left out in the same way.
    const auto timed = [&](size_t i) {
      return frames[i].unix_time && IsKissTimeStampTime(*frames[i].unix_time * 1000);
    };
    // The frames without a usable time move to the front, each group keeping its own order.
    std::stable_partition(members.begin(), members.end(), [&](size_t i) { return !timed(i); });
    std::string bytes;
    SatellitePosition position;
    int64_t beacons = 0;
    for (const size_t i : members) {
      const ReceivedFrame& frame = frames[i];
      std::string piece;
      if (timed(i)) Append(piece, EncodeKissTimeStamp(*frame.unix_time * 1000));
      // An info frame is written only when the position differs from the one written last,
      // starting from a default position.
      if (!SamePosition(frame.position, position))
        Append(piece, EncodeKissInfoFrame(PositionText(frame.position)));
      Append(piece, EncodeKissFrame(frame.bytes));
      // The limit covers the folder plus this file so far. Once a piece does not fit, the rest of
      // this source are dropped, but the next source is still tried from its own first piece.
      if (in_use + bytes.size() + piece.size() > max_bytes_) {
        result.dropped += static_cast<int64_t>(members.size()) - beacons;
        result.error = "the spool '" + folder_ + "' is full (" + std::to_string(max_bytes_ >> 20) + " MiB)";
        break;
      }
      position = frame.position;
      bytes += piece;
      ++beacons;
    }
    // When not even the first piece fit, no file is written.
    if (beacons == 0) continue;
    const SpoolOrigin origin{std::string(station), SourceAsKept(lead.source, lead.kind), lead.kind, beacons};
    const std::string path = NewName();
    // The origin first: a spool file is never without it.
    WriteResult written = WriteFileAtomically(OriginPath(path), OriginText(origin));
    if (written.ok) written = WriteFileAtomically(path, bytes);
    if (!written.ok) {
      // On failure the origin is removed too, so no origin stays without data and the group's
      // beacons count as dropped.
      std::filesystem::remove(OriginPath(path), ec);
      result.dropped += beacons;
      result.error = written.error;
      continue;
    }
    // Only the KISS bytes are added, and the origin's bytes are counted by the next BytesInUse.
    in_use += bytes.size();
    result.files.push_back({path, beacons});
  }
  return result;
}

std::vector<SpoolFile> ArchiveSpool::Waiting() const {
  std::vector<SpoolFile> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    // Files whose writer still runs elsewhere are skipped, and so are those whose origin cannot be
    // read.
    if (!name.ends_with(kKissSuffix) || RunsElsewhere(WriterOf(name))) continue;
    std::string error;
    const std::string path = entry.path().string();
    const std::optional<SpoolOrigin> origin = ReadSpoolOrigin(path, error);
    if (!origin) continue;
    files.push_back({path, origin->beacons});
  }
  // Names start with a UTC stamp, so sorting by path in one folder puts the oldest first.
  std::sort(files.begin(), files.end(),
            [](const SpoolFile& a, const SpoolFile& b) { return a.path < b.path; });
  return files;
}

SpoolKeepResult ArchiveSpool::Keep(ArchiveStore& store, const std::string& path) {
  SpoolKeepResult result;
  std::string error;
  const std::optional<SpoolOrigin> origin = ReadSpoolOrigin(path, error);
  if (!origin) {
    result.error = error.empty() ? "'" + path + "' is no spool file: there is no origin beside it" : error;
    // bad_file marks problems of the file itself, such as a missing origin or an unreadable log,
    // as opposed to failures of the store.
    result.bad_file = true;
    return result;
  }
  const std::unique_ptr<KeepTransaction> transaction = store.BeginKeep(error);
  if (transaction == nullptr) {
    result.error = error;
    return result;
  }
  ArchiveSink sink(origin->station);
  sink.BeginFile(*transaction);
  OriginSink named(sink, *origin);
  const FileReadSummary read = ReadKissLog(path, named);
  if (!read.opened || !read.error.empty()) {
    // On a read error the collected beacons are dropped and the transaction is never committed.
    sink.Discard();
    result.error = read.opened ? path + ": " + read.error : read.error;
    result.bad_file = true;
    return result;
  }
  const KeepResult kept = sink.EndFile();
  if (!kept.ok) {
    result.error = kept.error;
    return result;
  }
  const StoreStatus committed = transaction->Commit();
  if (!committed.ok) {
    result.error = committed.error;
    // maybe_kept is passed on from the failed commit.
    result.maybe_kept = committed.maybe_kept;
    return result;
  }
  std::error_code ec;
  // Both files are deleted only after the commit succeeds, and errors while deleting them are
  // ignored.
  std::filesystem::remove(path, ec);
  std::filesystem::remove(OriginPath(path), ec);
  result.ok = true;
  result.beacons = read.beacons;
  result.kept = kept.summary;
  return result;
}

}  // namespace vorsta
