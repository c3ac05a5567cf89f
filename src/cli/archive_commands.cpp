#include "cli/archive_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>

#include "archive/archive.h"
#include "archive/archive_sink.h"
#include "archive/pg_store.h"
#include "archive/utc_time.h"
#include "export/channel_csv.h"
#include "ingest/log_reader.h"
#include "ingest/number_text.h"

#ifndef VORSTA_VERSION
#error "VORSTA_VERSION must name the program's version"
#endif

namespace vorsta {

namespace {

constexpr std::string_view kHelp = R"(Usage: vorsta-archive [--archive LOCATION] COMMAND [OPTIONS]
Keeps decoded VORSTA beacons in an archive: an SQLite file (by default
$XDG_DATA_HOME/vorsta/archive.sqlite or ~/.local/share/vorsta/archive.sqlite), or a
PostgreSQL database that many stations share (postgresql://USER@HOST/DB or service=NAME;
the password goes in ~/.pgpass or the service file, never on the command line).

Commands:
  import [--station NAME] LOG...      keep the beacons of KISS logs (.kss) and server logs; each
                                      frame once, each reception of it once; --kiss FILE and
                                      --serverlog FILE force the kind
  passes [--from T] [--to T]          list the passes (beacons no more than 20 minutes apart)
  export --from T --to T [--csv FILE] write the beacons of [T, T) as all_vorsta.csv (or FILE)
  trend CHANNEL --from T --to T [--points N]
                                      minimum, maximum and mean of a channel (name or number)
                                      in N buckets (100 unless given)
  check                               check the archive's consistency
  copy FROM TO                        keep every beacon of archive FROM, with all its
                                      receptions, in archive TO (what TO has is not added again)
  forget (--source LOG | --station NAME | --pass START) [--dry-run]
                                      forget the receptions of a log, a station or the pass that
                                      begins at START, and every beacon left with none
                                      (--dry-run: only say what would go)

Times are UTC, ISO 8601: 2015-02-25, 2015-02-25T13:20 or 2015-02-25T13:20:05Z.
Options:
  --archive LOCATION   the archive to use: a file or a PostgreSQL connection string
  --decimal C          decimal separator of exported numbers (default: the locale's)
  --wait SECONDS       a command that writes gives up after waiting this long for another
                       program writing to the archive (default: it waits, saying so every 10 s)
  --help, --version
Exit status: 0 success, 1 a file or the archive could not be used, 2 a bad command line.
)";

constexpr int kDefaultTrendPoints = 100;

struct CommandLine {
  std::string archive;
  std::optional<char> decimal;
  std::string command;
  std::vector<LogFile> logs;
  std::string station;
  std::optional<int64_t> from;
  std::optional<int64_t> to;
  std::string csv = kAllChannelsCsvName;
  std::string channel;
  std::vector<std::string> copy;  // FROM and TO
  int points = kDefaultTrendPoints;
  std::optional<int> wait;  // seconds; none: as long as it takes
  // forget: what, and whether only to tell
  std::optional<std::string> forget_source;
  std::optional<int64_t> forget_pass;
  bool station_given = false;
  bool dry_run = false;
  bool help = false;
  bool version = false;
  std::string error;
};

std::optional<int> ParseCount(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

CommandLine Parse(const std::vector<std::string>& args, const ArchiveRunSettings& settings) {
  CommandLine line;
  line.archive = settings.default_location;
  for (size_t i = 0; i < args.size() && line.error.empty(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        line.error = arg + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    const auto time = [&]() -> std::optional<int64_t> {
      const auto text = value();
      if (!text) return std::nullopt;
      const auto parsed = ParseUtcTime(*text);
      if (!parsed) line.error = "'" + *text + "' is no UTC time (2015-02-25T13:20:05Z)";
      return parsed;
    };
    if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (arg == "--archive") {
      if (const auto v = value()) line.archive = *v;
    } else if (arg == "--decimal") {
      const auto v = value();
      if (v && v->size() == 1) {
        line.decimal = (*v)[0];
      } else if (v) {
        line.error = "--decimal takes one character";
      }
    } else if (arg == "--station") {
      if (const auto v = value()) line.station = *v;
      line.station_given = true;
    } else if (arg == "--source") {
      if (const auto v = value()) line.forget_source = *v;
    } else if (arg == "--pass") {
      line.forget_pass = time();
    } else if (arg == "--dry-run") {
      line.dry_run = true;
    } else if (arg == "--wait") {
      if (const auto v = value()) {
        line.wait = ParseCount(*v);
        if (!line.wait) line.error = "--wait takes a number of seconds";
      }
    } else if (arg == "--kiss" || arg == "--serverlog") {
      if (const auto v = value())
        line.logs.push_back({*v, arg == "--kiss" ? LogKind::kKiss : LogKind::kServerLog});
    } else if (arg == "--from") {
      line.from = time();
    } else if (arg == "--to") {
      line.to = time();
    } else if (arg == "--csv") {
      if (const auto v = value()) line.csv = *v;
    } else if (arg == "--points") {
      if (const auto v = value()) {
        const auto n = ParseCount(*v);
        if (!n || *n < 1 || *n > kMaxTrendBuckets) {
          line.error = "--points takes a number from 1 to " + std::to_string(kMaxTrendBuckets);
        } else {
          line.points = *n;
        }
      }
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      line.error = "unknown option " + arg;
    } else if (line.command.empty()) {
      line.command = arg;
    } else if (line.command == "import") {
      line.logs.push_back({arg, LogKindOfPath(arg)});
    } else if (line.command == "trend" && line.channel.empty()) {
      line.channel = arg;
    } else if (line.command == "copy" && line.copy.size() < 2) {
      line.copy.push_back(arg);
    } else {
      line.error = "unexpected argument '" + arg + "'";
    }
  }
  if (!line.error.empty() || line.help || line.version) return line;
  const std::string& c = line.command;
  if (c.empty()) {
    line.error = "no command given";
  } else if (c != "import" && c != "passes" && c != "export" && c != "trend" && c != "check" && c != "copy" &&
             c != "forget") {
    line.error = "unknown command '" + c + "'";
  } else if (c == "forget" &&
             (line.forget_source.has_value() + line.station_given + line.forget_pass.has_value()) != 1) {
    line.error = "forget needs one of --source LOG, --station NAME or --pass START";
  } else if (c != "forget" && (line.forget_source || line.forget_pass || line.dry_run)) {
    line.error = "--source, --pass and --dry-run go with forget";
  } else if (c == "copy" && line.copy.size() != 2) {
    line.error = "copy needs FROM and TO";
  } else if (c == "import" && line.logs.empty()) {
    line.error = "import needs at least one LOG";
  } else if ((c == "export" || c == "trend") && (!line.from || !line.to)) {
    line.error = c + " needs --from and --to";
  } else if (c == "trend" && line.channel.empty()) {
    line.error = "trend needs a CHANNEL";
  } else if (line.from && line.to && *line.to <= *line.from) {
    line.error = "--to must lie after --from";
  }
  return line;
}

// A command that writes waits for another writer as long as --wait allows, saying every 10 s that it
// waits; reading never waits for writers.
ArchiveOpenOptions OpenOptions(ArchiveAccess access, const CommandLine& line, const std::string& location,
                               std::ostream& err) {
  ArchiveOpenOptions options;
  options.access = access;
  options.wait_seconds = line.wait.value_or(-1);
  options.waiting = [&err, shown = IsPostgresLocation(location) ? PostgresLocationText(location)
                                                                : location](int64_t seconds) {
    err << "vorsta-archive: waiting for '" << shown << "': another program is writing to it (" << seconds
        << " s)" << std::endl;
  };
  return options;
}

std::string Plural(int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The source a reception names: a log's full path, as import keeps it, or a TNC's host:port.
std::string SourceName(const std::string& given) {
  const bool host_port = given.find(':') != std::string::npos && given.find('/') == std::string::npos;
  if (host_port) return given;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(given, ec).lexically_normal();
  return ec ? given : absolute.string();
}

int Forget(ArchiveStore& store, const CommandLine& line, std::ostream& out, std::ostream& err) {
  ForgetWhat what;
  if (line.forget_source) {
    what = {ForgetWhat::Kind::kSource, SourceName(*line.forget_source), 0};
  } else if (line.forget_pass) {
    what = {ForgetWhat::Kind::kPass, {}, *line.forget_pass};
  } else {
    what = {ForgetWhat::Kind::kStation, line.station, 0};
  }
  const ForgetResult result = store.Forget(what, line.dry_run);
  if (!result.ok) {
    err << "vorsta-archive: " << result.error << '\n';
    return 1;
  }
  out << (line.dry_run ? "would forget " : "forgot ") << Plural(result.receptions, "reception", "receptions")
      << ": " << Plural(result.beacons, "beacon", "beacons") << " with no reception left, "
      << Plural(result.beacons_kept, "beacon keeps", "beacons keep") << " other receptions\n";
  return 0;
}

int ChannelOf(const std::string& text) {
  if (const auto number = ParseCount(text)) return IsChannel(*number) ? *number : -1;
  return ChannelByName(text);
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

int Import(ArchiveStore& store, const CommandLine& line, std::ostream& out, std::ostream& err) {
  int status = 0;
  ArchiveSink sink(line.station);
  for (const LogFile& log : line.logs) {
    if (SameFile(log.path, store.Location())) {
      err << "vorsta-archive: '" << log.path << "' is the archive itself, not a log\n";
      status = 1;
      continue;
    }
    // The reception's source is the log's full path: the same log imported from another folder is the
    // same source.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(log.path, ec).lexically_normal();
    const auto stopped = [&](const std::string& error) {
      err << "vorsta-archive: " << log.path << ": " << error << "\nvorsta-archive: import stopped; "
          << "nothing of this file was kept, the files before it are\n";
      return 1;
    };
    // One transaction a file, written in batches as the file is read: any size in bounded memory.
    std::string error;
    const std::unique_ptr<KeepTransaction> transaction = store.BeginKeep(error);
    if (transaction == nullptr) return stopped(error);
    sink.BeginFile(*transaction);
    const FileReadSummary read = ReadLogFile({ec ? log.path : absolute.string(), log.kind}, sink, nullptr);
    if (!read.opened || !read.error.empty()) {
      err << "vorsta-archive: " << log.path << ": " << read.error << " (nothing kept from it)\n";
      sink.Discard();
      status = 1;
      continue;
    }
    const KeepResult kept = sink.EndFile();
    if (!kept.ok) return stopped(kept.error);
    if (const StoreStatus committed = transaction->Commit(); !committed.ok) return stopped(committed.error);
    out << log.path << ": " << read.frames << " frames, " << kept.summary.beacons_new << " beacons new, "
        << kept.summary.beacons_known << " beacons already known, " << kept.summary.receptions_added
        << " receptions added";
    // A beacon whose satellite clock cannot be trusted and that no source gave a time.
    if (kept.summary.beacons_without_time > 0)
      out << ", " << Plural(kept.summary.beacons_without_time, "beacon", "beacons") << " without time";
    out << '\n';
  }
  return status;
}

TimeRange RangeOf(const CommandLine& line) {
  return {line.from.value_or(std::numeric_limits<int64_t>::min() / 2),
          line.to.value_or(std::numeric_limits<int64_t>::max() / 2)};
}

int Passes(ArchiveStore& store, const CommandLine& line, std::ostream& out, std::ostream& err) {
  const PassesResult result = ListPasses(store, RangeOf(line));
  if (!result.ok) {
    err << "vorsta-archive: " << result.error << '\n';
    return 1;
  }
  out << "start                 end                   beacons  stations\n";
  for (const Pass& pass : result.passes) {
    std::string beacons = std::to_string(pass.beacons);
    beacons.resize(std::max<size_t>(beacons.size(), 7), ' ');
    out << IsoUtcText(pass.start) << "  " << IsoUtcText(pass.end) << "  " << beacons << "  ";
    for (size_t i = 0; i < pass.stations.size(); ++i) out << (i > 0 ? "," : "") << pass.stations[i];
    out << '\n';
  }
  int64_t without_time = 0;
  if (const StoreStatus counted = store.BeaconsWithoutTime(without_time); !counted.ok) {
    err << "vorsta-archive: " << counted.error << '\n';
    return 1;
  }
  if (without_time > 0) out << Plural(without_time, "beacon", "beacons") << " without time, in no pass\n";
  return 0;
}

// The CSV goes to a temporary file beside the target, renamed into place when every row is written.
class StreamedFile {
 public:
  explicit StreamedFile(std::string path)
      : path_(std::move(path)), temporary_(path_ + ".tmp-" + std::to_string(::getpid())) {
    file_ = std::fopen(temporary_.c_str(), "wb");
    if (file_ == nullptr) error_ = std::strerror(errno);
  }
  ~StreamedFile() {
    if (file_ != nullptr) std::fclose(file_);
    if (!committed_) std::remove(temporary_.c_str());
  }
  StreamedFile(const StreamedFile&) = delete;
  StreamedFile& operator=(const StreamedFile&) = delete;

  void Write(std::string& text) {
    if (error_.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size())
      error_ = std::strerror(errno);
    text.clear();
  }
  bool Commit() {
    if (!error_.empty()) return false;
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
      error_ = std::strerror(errno);
      return false;
    }
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
      error_ = std::strerror(errno);
      return false;
    }
    committed_ = true;
    return true;
  }
  const std::string& Error() const { return error_; }

 private:
  std::string path_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
  std::string error_;
  bool committed_ = false;
};

int Export(ArchiveStore& store, const CommandLine& line, char decimal, std::ostream& out, std::ostream& err) {
  if (SameFile(line.csv, store.Location())) {
    err << "vorsta-archive: '" << line.csv << "' is the archive itself; choose another --csv file\n";
    return 1;
  }
  StreamedFile file(line.csv);
  std::string text;
  AppendAllChannelsCsvHeader(text);
  int64_t records = 0;
  constexpr size_t kBlock = 1 << 20;
  const StoreStatus status =
      ForEachRecord(store, RangeOf(line), [&](const ArchivedBeacon&, const TelemetryRecord& record) {
        AppendAllChannelsCsvRow(text, record, decimal);
        ++records;
        if (text.size() >= kBlock) file.Write(text);
        return file.Error().empty();
      });
  file.Write(text);
  if (!status.ok) {
    err << "vorsta-archive: " << status.error << "; " << line.csv << " not written\n";
    return 1;
  }
  if (!file.Commit()) {
    err << "vorsta-archive: cannot write " << line.csv << ": " << file.Error() << '\n';
    return 1;
  }
  out << line.csv << ": " << records << " records written\n";
  return 0;
}

int Trend(ArchiveStore& store, const CommandLine& line, char decimal, std::ostream& out, std::ostream& err) {
  const int channel = ChannelOf(line.channel);
  if (channel < 0) {
    err << "vorsta-archive: no channel '" << line.channel << "' (a catalogue name or a number 0..124)\n";
    return 2;
  }
  const TrendResult result = vorsta::Trend(store, channel, {*line.from, *line.to}, line.points);
  if (!result.ok) {
    err << "vorsta-archive: " << result.error << '\n';
    return 1;
  }
  out << "UTC;min;max;mean;count; " << ChannelTitle(channel) << '\n';
  for (const TrendBucket& bucket : result.buckets) {
    out << IsoUtcText(bucket.from) << ';' << FormatGeneralNumber(bucket.min, decimal) << ';'
        << FormatGeneralNumber(bucket.max, decimal) << ';' << FormatGeneralNumber(bucket.mean, decimal) << ';'
        << bucket.count << '\n';
  }
  return 0;
}

int Check(ArchiveStore& store, std::ostream& out, std::ostream& err) {
  const CheckReport report = store.Check();
  if (!report.ok) {
    err << "vorsta-archive: " << report.error << '\n';
    return 1;
  }
  for (const std::string& problem : report.problems) out << problem << '\n';
  out << store.Location() << ": " << report.beacons << " beacons";
  if (report.beacons_without_time > 0) out << " (" << report.beacons_without_time << " without time)";
  out << ", " << report.receptions << " receptions, "
      << (report.problems.empty() ? "consistent" : "NOT consistent") << '\n';
  return report.problems.empty() ? 0 : 1;
}

int Copy(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string& from_location = line.copy[0];
  const std::string& to_location = line.copy[1];
  if (from_location == to_location || SameFile(from_location, to_location)) {
    err << "vorsta-archive: copy needs two different archives\n";
    return 2;
  }
  ArchiveOpenResult from =
      OpenArchive(from_location, OpenOptions(ArchiveAccess::kRead, line, from_location, err));
  if (!from.store) {
    err << "vorsta-archive: " << from.error << '\n';
    return 1;
  }
  ArchiveOpenResult to =
      OpenArchive(to_location, OpenOptions(ArchiveAccess::kCreate, line, to_location, err));
  if (!to.store) {
    err << "vorsta-archive: " << to.error << '\n';
    return 1;
  }
  const CopyResult copied = CopyArchive(*from.store, *to.store);
  const std::string counts = std::to_string(copied.beacons) + " beacons read, " +
                             std::to_string(copied.kept.beacons_new) + " new, " +
                             std::to_string(copied.kept.receptions_added) + " receptions added";
  if (!copied.ok) {
    err << "vorsta-archive: " << copied.error << "\nvorsta-archive: copy stopped after " << counts
        << "; copying again completes it\n";
    return 1;
  }
  out << from.store->Location() << " -> " << to.store->Location() << ": " << counts << '\n';
  return 0;
}

}  // namespace

std::string_view ArchiveHelpText() { return kHelp; }

int RunArchiveCommand(const std::vector<std::string>& args, const ArchiveRunSettings& settings,
                      std::ostream& out, std::ostream& err) {
  const CommandLine line = Parse(args, settings);
  if (line.help) {
    out << kHelp;
    return 0;
  }
  if (line.version) {
    out << "vorsta-archive " << VORSTA_VERSION << '\n';
    return 0;
  }
  if (!line.error.empty()) {
    err << "vorsta-archive: " << line.error << "\nTry 'vorsta-archive --help' for more information.\n";
    return 2;
  }
  if (line.command == "copy") return Copy(line, out, err);
  // Only an import may create the archive: every other command names a location that is not there.
  const ArchiveAccess access = line.command == "import"   ? ArchiveAccess::kCreate
                               : line.command == "forget" ? ArchiveAccess::kWrite
                                                          : ArchiveAccess::kRead;
  ArchiveOpenResult opened = OpenArchive(line.archive, OpenOptions(access, line, line.archive, err));
  if (!opened.store) {
    err << "vorsta-archive: " << opened.error << '\n';
    return 1;
  }
  ArchiveStore& store = *opened.store;
  const char decimal = line.decimal.value_or(settings.decimal_separator);
  if (line.command == "import") return Import(store, line, out, err);
  if (line.command == "passes") return Passes(store, line, out, err);
  if (line.command == "export") return Export(store, line, decimal, out, err);
  if (line.command == "trend") return Trend(store, line, decimal, out, err);
  if (line.command == "forget") return Forget(store, line, out, err);
  return Check(store, out, err);
}

}  // namespace vorsta
