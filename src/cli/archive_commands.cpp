/*
 * Turns the vorsta-archive command line into a CommandLine, checks that every option goes with its
 * command, then runs that command's handler and returns its exit status. A share command line is
 * handed whole to RunShareCommand before any parsing here. copy, channels and station run without
 * opening the --archive location; alarms gets a function that opens it, so RunAlarms chooses when;
 * every other command opens it first, with the access its command needs. Handlers write results to
 * out and diagnostics to err, and return 0 on success, 1 when a file or the archive cannot be
 * used, 2 for a bad command line.
 */
#include "cli/archive_commands.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>

#include "archive/archive.h"
#include "archive/archive_sink.h"
#include "archive/archive_spool.h"
#include "archive/pg_location.h"
#include "archive/pg_store.h"
#include "archive/utc_time.h"
#include "cli/alarms_command.h"
#include "cli/argument_cursor.h"
#include "cli/argument_passwords.h"
#include "cli/locale_decimal.h"
#include "cli/share_command.h"
#include "decode/channel_catalogue.h"
#include "export/channel_csv.h"
#include "export/value_text.h"
#include "ingest/block_file.h"
#include "ingest/file_identity.h"
#include "ingest/log_reader.h"
#include "ingest/output_file.h"
#include "ingest/settings_file.h"
#include "ingest/station_setting.h"

#ifndef VORSTA_VERSION
#error "VORSTA_VERSION must name the program's version"
#endif

namespace vorsta {

namespace {

// Printed as it stands for --help and handed out by ArchiveHelpText; the share lines only sketch
// that command, whose own help is kShareHelp.
constexpr std::string_view kHelp = R"(Usage: vorsta-archive [--archive LOCATION] COMMAND [OPTIONS]
Keeps decoded VORSTA beacons in an archive: an SQLite file (by default
$XDG_DATA_HOME/vorsta/archive.sqlite or ~/.local/share/vorsta/archive.sqlite), or a
PostgreSQL database that many stations share (postgresql://USER@HOST/DB or service=NAME;
the password goes in ~/.pgpass or the service file, never on the command line).

Commands:
  import [--station NAME] LOG...      keep the beacons of KISS logs and server logs, each known
                                      by what it holds (- reads standard input); each frame
                                      once, each reception of it once; --kiss FILE and
                                      --serverlog FILE force the kind; without --station the
                                      station set for the user, else "unknown"; a spool file
                                      of the window (NAME.kss beside NAME.origin) keeps the
                                      station and source of its receptions
  passes [--from T] [--to T]          list the passes (beacons no more than 20 minutes apart)
  export --from T --to T [--csv FILE] write the beacons of [T, T) as all_vorsta.csv (or FILE;
                                      - writes standard output)
  trend CHANNEL [--from T] [--to T] [--points N]
                                      minimum, maximum and mean of a channel (name, any case, or
                                      number) in N buckets (100 unless given); without --from
                                      and --to over the whole archive
  alarms [--from T] [--to T] [--set NAME] [--limits FILE]
                                      list the values beyond channel limits: UTC, channel,
                                      value, limit, its value, state and note, ;-separated;
                                      the file's active set unless --set names another;
                                      without --from and --to over the whole archive
  channels                            list the channels: number, name and unit
  check                               check the archive's consistency
  copy FROM TO                        keep every beacon of archive FROM, with all its
                                      receptions, in archive TO (what TO has is not added again)
  forget (--source LOG | --station NAME | --pass START) [--dry-run]
                                      forget the receptions of a log, a station or the pass that
                                      begins at START, and every beacon left with none
                                      (--dry-run: only say what would go)
  station [NAME]                      set the station of this user, kept with the window's
                                      settings (~/.config/vorsta/vorsta.conf); without NAME,
                                      show it
  share [--from T] [--to T] [--dry-run | --status] [--server URL] [--norad N] [--call SIGN]
        [--lon DEG] [--lat DEG] [--age-limit DAYS] [--on | --off] [--retry-given-up]
        [--wait SECONDS] [--drop-server URL]
                                      send the beacon frames with a reception time to a SiDS
                                      server (default SatNOGS DB), each once; what a server
                                      failed to take waits for a later run, or is tried again
                                      for up to --wait SECONDS. Settings given are kept
                                      ([share] of the settings file). Nothing is sent before
                                      --on, --norad, a call sign and --lon/--lat are set.
                                      --dry-run prints what would be sent; --status tells
                                      per server what was sent, refused, given up, waits;
                                      --retry-given-up puts the frames given up back to
                                      waiting; --drop-server removes a mistyped server from
                                      the queue. 'vorsta-archive share --help' tells more

Times are UTC, ISO 8601: 2015-02-25, 2015-02-25T13:20 or 2015-02-25T13:20:05Z.
Options:
  --archive LOCATION   the archive to use: a file or a PostgreSQL connection string
  --decimal C          decimal separator of exported numbers, one punctuation character
                       other than ; + - (default: the locale's)
  --limits FILE        the limits of alarms (default: ~/.config/vorsta/limits.yaml, else
                       the limits installed with the program)
  --wait SECONDS       a command that writes gives up after waiting this long for another
                       program writing to the archive (default: it waits, saying so every 10 s);
                       share keeps trying a server that failed for up to this long
  --help, --version
Exit status: 0 success, 1 a file or the archive could not be used (share: also frames
still wait after a server failed), 2 a bad command line, 3 alarms found a value beyond a
red limit.
)";

// Passed to RunShareCommand, which shows it for a share command line; nothing in this file prints
// it.
constexpr std::string_view kShareHelp = R"(Usage: vorsta-archive [--archive LOCATION] share [OPTIONS]
Sends the beacon frames of the archive that have a reception time to a SiDS server, one
HTTP POST a frame, each frame once to each server, in the order of reception. The archive
keeps each frame's state for each server: waiting, sent, refused (an HTTP 4xx other than
408 and 429, kept with the answer) or given up (older than the age limit).

A network error, a timeout, 408, 429, 5xx or a redirect leaves the frame, and the frames
received after it, waiting: it is tried again after 1 s, 2 s, 4 s ... up to 30 minutes, or
the server's Retry-After. A run without --wait ends there; a run ends with what waits,
when the next try is due and why the last one failed, and a later run goes on from there.

Settings, kept in [share] of ~/.config/vorsta/vorsta.conf for later runs and the window:
  --server URL         the SiDS server (default https://db.satnogs.org/api/telemetry/); a
                       token may go in its query, which no message shows; a URL with a user
                       name or password is refused
  --norad N            the satellite's catalogue number, 1..999999999
  --call SIGN          the call sign sent as the frames' source (default: the station set
                       with 'vorsta-archive station')
  --lon DEG            the station's longitude, degrees, east positive
  --lat DEG            the station's latitude, degrees, north positive
  --age-limit DAYS     frames received longer ago are given up, not sent (default 7)
  --on, --off          switch sharing on or off; nothing is sent before it is on and the
                       satellite number, the call sign and the position are set
What the run does:
  --from T, --to T     queue only the beacons of [T, T) newly (UTC, 2015-02-25T13:20:05Z);
                       what waits already goes all the same
  --wait SECONDS       keep trying a server that failed for up to SECONDS from the start of
                       the run (it ends as soon as nothing is left to try by then); also how
                       long to wait for another program writing to the archive
  --retry-given-up     put the frames given up back to waiting first (those the age limit
                       still rules out are given up again)
  --drop-server URL    remove a server (one mistyped) with all its frames from the queue, and
                       send nothing; not the server set while sharing is on (give --server
                       or --off in the same command). URL as given or as --status shows it
  --dry-run            say what the run would send, give up, put back or drop; change nothing
  --status             per server: frames waiting, sent, refused and given up, the last
                       refusal, and for a server that failed when it is tried next and why
  -h, --help           show this help
Exit status: 0 every frame due went (sent, refused or given up); 1 frames still wait after
a server failed, or the archive, the settings or a server could not be used, or a server
to drop is not in the queue; 2 a bad command line.
)";

// The bucket count of a trend without --points; Parse replaces it only with a value it has checked
// to lie in 1..kMaxTrendBuckets.
constexpr int kDefaultTrendPoints = 100;

// The words Parse accepts as COMMAND. share is absent: RunArchiveCommand hands a command line that
// IsShareCommand recognises to RunShareCommand before Parse sees it.
constexpr std::string_view kCommands[] = {"import", "passes",   "export", "trend", "forget",
                                          "alarms", "channels", "check",  "copy",  "station"};

bool IsCommand(std::string_view word) {
  return std::find(std::begin(kCommands), std::end(kCommands), word) != std::end(kCommands);
}

// What Parse makes of the arguments. A non-empty error makes the whole line unusable; fields that
// no option set keep these defaults.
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
  std::vector<std::string> copy;            // FROM and TO
  std::optional<std::string> station_name;  // station NAME
  int points = kDefaultTrendPoints;
  // OpenOptions turns none into -1 for the archive's wait_seconds.
  std::optional<int> wait;  // seconds; none: as long as it takes
  // forget: what, and whether only to tell
  std::optional<std::string> forget_source;
  // alarms: the limit set and the limits file
  std::optional<std::string> limit_set;
  std::optional<std::string> limits_file;
  std::optional<int64_t> forget_pass;
  // Set even when --station brings no value, so forget counts it as a chosen selector and import
  // lets it win over a spool file's station.
  bool station_given = false;
  bool dry_run = false;
  bool help = false;
  bool version = false;
  std::string error;
};

// Digits only: no sign, no space, no empty text. Nine digits at most keep value within 999999999,
// so the int cannot overflow; "007" gives 7, "0" gives 0, "1234567890" gives none.
std::optional<int> ParseCount(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// One pass over the arguments, then checks that need the whole line. The loop goes on after an
// error, and a later assignment to line.error replaces an earlier message; the checks after the
// loop run only when no error was found and neither --help nor --version was given.
CommandLine Parse(const std::vector<std::string>& args, const ArchiveRunSettings& settings) {
  CommandLine line;
  // An --archive later on the line replaces this default.
  line.archive = settings.default_location;
  // Value and Time yield optionals; where they yield none, the field they were meant for stays
  // unset.
  for (ArgumentCursor cursor(args, line.error); !cursor.AtEnd(); cursor.Next()) {
    const std::string& arg = cursor.Current();
    const auto value = [&] { return cursor.Value(); };
    const auto time = [&] { return cursor.Time(); };
    if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (arg == "--archive") {
      if (const auto v = value()) line.archive = TypedArchiveLocation(*v);
    } else if (arg == "--decimal") {
      if (const auto v = value()) {
        line.decimal = ParseDecimalSeparator(*v);
        // A separator ParseDecimalSeparator refuses leaves decimal unset and names the refused
        // text in the error.
        if (!line.decimal) line.error = DecimalSeparatorError(*v);
      }
    } else if (arg == "--station") {
      if (const auto v = value()) {
        line.station = *v;
        if (const std::string problem = StationNameProblem(*v); !problem.empty()) {
          line.error = "--station: " + problem;
        }
      }
      // Set outside the value check, so a bare --station still counts as given.
      line.station_given = true;
    } else if (arg == "--source") {
      if (const auto v = value()) line.forget_source = *v;
    } else if (arg == "--pass") {
      // None when the cursor yields no time, which leaves forget without this selector.
      line.forget_pass = time();
    } else if (arg == "--set") {
      // Assigned directly, so an option without a value leaves the set unchosen.
      line.limit_set = value();
    } else if (arg == "--limits") {
      line.limits_file = value();
    } else if (arg == "--dry-run") {
      line.dry_run = true;
    } else if (arg == "--wait") {
      if (const auto v = value()) {
        // Zero is a valid count of seconds here; only text that is not plain digits, or has more
        // than nine of them, is refused.
        line.wait = ParseCount(*v);
        if (!line.wait) line.error = "--wait takes a number of seconds";
      }
    } else if (arg == "--kiss" || arg == "--serverlog") {
      // The kind is forced for the file; unlike a positional LOG this is accepted whatever the
      // command, and only import's check that it has logs looks at them.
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
        // The count is checked against 1 and kMaxTrendBuckets before it replaces the default, so
        // points never leaves that range.
        if (!n || *n < 1 || *n > kMaxTrendBuckets) {
          line.error = "--points takes a number from 1 to " + std::to_string(kMaxTrendBuckets);
        } else {
          line.points = *n;
        }
      }
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      // Never the password of a location typed in a wrong place (--archive=LOCATION).
      line.error = "unknown option " + WithoutPassword(arg);
    } else if (line.command.empty()) {
      // The first positional word is the command; an unknown one is kept too, with the error, so
      // no later word is taken as the command.
      line.command = arg;
      if (!IsCommand(arg)) line.error = "unknown command '" + WithoutPassword(arg) + "'";
    } else if (line.command == "import") {
      // Each further word of an import is a log whose kind LogKindOfPath chooses from the path.
      line.logs.push_back({arg, LogKindOfPath(arg), true});
    } else if (line.command == "station" && !line.station_name) {
      line.station_name = arg;
      if (const std::string problem = StationNameProblem(arg); !problem.empty()) line.error = problem;
    } else if (line.command == "trend" && line.channel.empty()) {
      line.channel = arg;
    } else if (line.command == "copy" && line.copy.size() < 2) {
      line.copy.push_back(TypedArchiveLocation(arg));
    } else {
      line.error = "unexpected argument '" + WithoutPassword(arg) + "'";
    }
  }
  // A line with an error, or one asking for help or the version, skips the checks below;
  // RunArchiveCommand looks at help and version before the error.
  if (!line.error.empty() || line.help || line.version) return line;
  const std::string& c = line.command;
  if (c.empty()) {
    line.error = "no command given";
  } else if (c == "forget" &&
             (line.forget_source.has_value() + line.station_given + line.forget_pass.has_value()) != 1) {
    line.error = "forget needs one of --source LOG, --station NAME or --pass START";
  } else if (c != "forget" && (line.forget_source || line.forget_pass || line.dry_run)) {
    line.error = "--source, --pass and --dry-run go with forget";
  } else if (c != "alarms" && (line.limit_set || line.limits_file)) {
    line.error = "--set and --limits go with alarms";
  } else if (c == "copy" && line.copy.size() != 2) {
    line.error = "copy needs FROM and TO";
  } else if (c == "import" && line.logs.empty()) {
    line.error = "import needs at least one LOG";
  } else if (c == "export" && (!line.from || !line.to)) {
    line.error = "export needs --from and --to";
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
  // wait_seconds -1 stands for no --wait.
  ArchiveOpenOptions options;
  options.access = access;
  options.wait_seconds = line.wait.value_or(-1);
  // A PostgreSQL location is shown through PostgresLocationText, a file location as given; the
  // text is worked out once and copied into the callback, while err is held by reference, so the
  // options must not be used once err is gone.
  options.waiting = [&err, shown = IsPostgresLocation(location) ? PostgresLocationText(location)
                                                                : location](int64_t seconds) {
    err << "vorsta-archive: waiting for '" << shown << "': another program is writing to it (" << seconds
        << " s)" << std::endl;
  };
  return options;
}

// Only exactly 1 takes the singular: Count(0, "beacon", "beacons") gives "0 beacons", Count(1,
// ...) gives "1 beacon".
std::string Count(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The source a reception names: a log's full path, as import keeps it, or a TNC's host:port.
std::string SourceName(const std::string& given) {
  const size_t colon = given.rfind(':');
  const bool host_port = colon != std::string::npos && colon + 1 < given.size() &&
                         given.find('/') == std::string::npos &&
                         std::all_of(given.begin() + static_cast<std::ptrdiff_t>(colon) + 1, given.end(),
                                     [](char c) { return c >= '0' && c <= '9'; });
  if (host_port) return given;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(given, ec).lexically_normal();
  return ec ? given : absolute.string();
}

// A forget that found nothing lists at most this many names, those with the given file name first.
constexpr size_t kNamesOffered = 8;

// Two passes keep the order of the archive's list: first up to kNamesOffered names with the same
// file name as given, then other names to fill the list, each not yet offered. Given "/x/a.kss"
// and names "/y/b.kss", "/y/a.kss", the result is "/y/a.kss", "/y/b.kss".
std::vector<std::string> NamesToOffer(const std::vector<std::string>& names, const std::string& given) {
  const std::string file_name = std::filesystem::path(given).filename().string();
  std::vector<std::string> offered;
  for (const std::string& name : names) {
    if (offered.size() < kNamesOffered && std::filesystem::path(name).filename() == file_name)
      offered.push_back(name);
  }
  for (const std::string& name : names) {
    if (offered.size() >= kNamesOffered) break;
    if (std::find(offered.begin(), offered.end(), name) == offered.end()) offered.push_back(name);
  }
  return offered;
}

// Builds one ForgetWhat from the selector Parse let through: a source through SourceName, a pass
// by its start time, otherwise the station of --station; the fields the kind does not use stay
// empty or 0. dry_run goes to the store, which reports the same counts without forgetting.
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
  // A mistyped name forgets nothing: say so, and which names the archive does know.
  if (result.receptions == 0 && what.kind != ForgetWhat::Kind::kPass) {
    const bool source = what.kind == ForgetWhat::Kind::kSource;
    err << "vorsta-archive: no reception of the " << (source ? "source '" : "station '")
        << KeptName(what.name) << "' in " << store.Location() << "; nothing forgotten\n";
    std::vector<std::string> names;
    // Failing to list the names is reported, but the status stays 1 for the forget that found
    // nothing.
    if (const StoreStatus listed = store.Names(what.kind, names); !listed.ok) {
      err << "vorsta-archive: " << listed.error << '\n';
    } else if (names.empty()) {
      err << "vorsta-archive: the archive holds no reception of any " << (source ? "source" : "station")
          << '\n';
    } else {
      err << "vorsta-archive: " << (source ? "sources" : "stations") << " in the archive:\n";
      for (const std::string& name : NamesToOffer(names, what.name)) err << "  " << name << '\n';
      // The remainder counts every name not shown: 11 names with 8 offered print "... and 3 more".
      if (names.size() > kNamesOffered) err << "  ... and " << names.size() - kNamesOffered << " more\n";
    }
    return 1;
  }
  out << (line.dry_run ? "would forget " : "forgot ") << Count(result.receptions, "reception", "receptions")
      << ": " << Count(result.beacons, "beacon", "beacons") << " with no reception left, "
      << Count(result.beacons_kept, "beacon keeps", "beacons keep") << " other receptions\n";
  return 0;
}

// Plain digits are taken as a number and must name a catalogue channel, else -1; so an all-digit
// text is never looked up as a name. Any other text goes to the case-blind name lookup.
int ChannelOf(const std::string& text) {
  if (const auto number = ParseCount(text)) return IsChannel(*number) ? *number : -1;
  return ChannelByNameIgnoringCase(text);
}

// Each log is read and kept in its own transaction. A log that is the archive, has a bad spool
// origin or cannot be read is reported, sets status 1 and is skipped; a failure to begin, keep or
// commit stops the import at once with status 1, leaving earlier files kept.
int Import(ArchiveStore& store, const CommandLine& line, const std::string& station, std::ostream& out,
           std::ostream& err) {
  int status = 0;
  // Shared by every log that is not a spool file, with the station RunArchiveCommand settled.
  ArchiveSink sink(station);
  for (const LogFile& log : line.logs) {
    const bool standard_input = log.path == kStandardInputName;
    // Writing the archive's own file into itself as a log is refused before it is opened as one.
    if (!standard_input && IsSameFile(log.path, store.Location())) {
      err << "vorsta-archive: '" << log.path << "' is the archive itself, not a log\n";
      status = 1;
      continue;
    }
    // The reception's source is the log's full path: the same log imported from another folder is the
    // same source. Standard input names no file and stays "-".
    LogFile source = log;
    if (!standard_input) {
      std::error_code ec;
      const std::filesystem::path absolute = std::filesystem::absolute(log.path, ec).lexically_normal();
      if (!ec) source.path = absolute.string();
    }
    // A spool file of the window keeps its beacons with the station and the source they were received
    // with, as the window would have kept them.
    std::string origin_error;
    // Standard input is never looked at for a spool origin; a non-empty origin_error skips the
    // file even when an origin was returned.
    const std::optional<SpoolOrigin> origin =
        standard_input ? std::nullopt : ReadSpoolOrigin(log.path, origin_error);
    if (!origin_error.empty()) {
      err << "vorsta-archive: " << origin_error << "; nothing kept from it\n";
      status = 1;
      continue;
    }
    // A spool file gets a fresh sink with its own station, unless --station was given on the
    // command line, which then wins over what the spool file kept.
    ArchiveSink spool_sink(origin && !line.station_given ? origin->station : station);
    ArchiveSink& keeping = origin ? spool_sink : sink;
    // Built for every log, with an empty SpoolOrigin when there is none, but used as target only
    // for a spool file; other logs feed the sink directly.
    OriginSink named(keeping, origin.value_or(SpoolOrigin{}));
    FrameSink& target = origin ? static_cast<FrameSink&>(named) : keeping;
    // Used for failures that end the whole import: the current file keeps nothing, files already
    // committed stay.
    const auto stopped = [&](const std::string& error) {
      err << "vorsta-archive: " << log.path << ": " << error << "\nvorsta-archive: import stopped; "
          << "nothing of this file was kept, the files before it are\n";
      return 1;
    };
    // One transaction a file, written in batches as the file is read: any size in bounded memory.
    std::string error;
    const std::unique_ptr<KeepTransaction> transaction = store.BeginKeep(error);
    // Without a transaction nothing can be kept, so the import stops rather than trying later
    // files.
    if (transaction == nullptr) return stopped(error);
    // Ties the sink to this file's transaction before ReadLogFile sends it frames.
    keeping.BeginFile(*transaction);
    const FileReadSummary read = ReadLogFile(source, target, nullptr);
    // A file that did not open has read.error alone; one that opened but failed gets its path and
    // a note. Either way the sink discards the file and the transaction goes out of scope without
    // Commit.
    if (!read.opened || !read.error.empty()) {
      err << "vorsta-archive: "
          << (read.opened ? log.path + ": " + read.error + " (nothing kept from it)" : read.error) << '\n';
      keeping.Discard();
      status = 1;
      continue;
    }
    // The counts printed below come from this result, taken before the commit.
    const KeepResult kept = keeping.EndFile();
    if (!kept.ok) return stopped(kept.error);
    if (const StoreStatus committed = transaction->Commit(); !committed.ok) {
      // maybe_kept marks a commit whose outcome is unknown; one known to have failed stops with
      // the usual message.
      if (!committed.maybe_kept) return stopped(committed.error);
      err << "vorsta-archive: " << log.path << ": " << committed.error << "\nvorsta-archive: import stopped; "
          << "the server went away before it answered the commit of this file, which may or may not be kept; "
          << "the files before it are; importing it again completes it without doubles\n";
      return 1;
    }
    // Said as soon as it is committed, also through a pipe: a run killed later has reported what it kept.
    out << log.path << ": " << Count(read.frames, "frame", "frames") << ", "
        << Count(kept.summary.beacons_new, "beacon new", "beacons new") << ", "
        << Count(kept.summary.beacons_known, "beacon already known", "beacons already known") << ", "
        << Count(kept.summary.receptions_added, "reception added", "receptions added");
    // A beacon whose satellite clock cannot be trusted and that no source gave a time.
    if (kept.summary.beacons_without_time > 0)
      out << ", " << Count(kept.summary.beacons_without_time, "beacon", "beacons") << " without time";
    // std::endl flushes the line, so the report of a committed file reaches a pipe before the next
    // file is read.
    out << std::endl;
  }
  return status;
}

// Open ends become half of the int64 extremes rather than the extremes, so to - from of a fully
// open range, about 2^63 - 1, still fits in int64.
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
  // Each beacon count is padded to 7 columns, left aligned; a wider count is not cut.
  out << "start                 end                   beacons  stations\n";
  for (const Pass& pass : result.passes) {
    std::string beacons = std::to_string(pass.beacons);
    beacons.resize(std::max<size_t>(beacons.size(), 7), ' ');
    out << IsoUtcText(pass.start) << "  " << IsoUtcText(pass.end) << "  " << beacons << "  ";
    for (size_t i = 0; i < pass.stations.size(); ++i) out << (i > 0 ? "," : "") << pass.stations[i];
    out << '\n';
  }
  // Beacons without time belong to no pass, so they are counted apart and named after the list; a
  // failed count turns the whole command to status 1 after the passes were printed.
  int64_t without_time = 0;
  if (const StoreStatus counted = store.BeaconsWithoutTime(without_time); !counted.ok) {
    err << "vorsta-archive: " << counted.error << '\n';
    return 1;
  }
  if (without_time > 0) out << Count(without_time, "beacon", "beacons") << " without time, in no pass\n";
  return 0;
}

int Export(ArchiveStore& store, const CommandLine& line, char decimal, std::ostream& out, std::ostream& err) {
  // Refuses a --csv path that would overwrite the archive or a file beside it before anything is
  // written.
  if (const std::optional<InputClash> clash = ClashWithInputs(line.csv, {store.Location()})) {
    err << "vorsta-archive: '" << line.csv << "' is " << clash->Of("the archive")
        << "; choose another --csv file\n";
    return 1;
  }
  OutputFile file(line.csv);
  std::string text;
  AppendAllChannelsCsvHeader(text);
  int64_t records = 0;
  // Rows gather in text and go to the file whenever it reaches 1 MiB, keeping memory bounded;
  // returning file.Ok() stops the scan after a failed write.
  constexpr size_t kBlock = 1 << 20;
  const StoreStatus status =
      ForEachRecord(store, RangeOf(line), [&](const ArchivedBeacon&, const TelemetryRecord& record) {
        AppendAllChannelsCsvRow(text, record, decimal);
        ++records;
        if (text.size() >= kBlock) {
          file.Write(text);
          text.clear();
        }
        return file.Ok();
      });
  // The last partial block is written before the status check; on failure Commit is skipped, so
  // the file is not written.
  file.Write(text);
  if (!status.ok) {
    err << "vorsta-archive: " << status.error << "; " << line.csv << " not written\n";
    return 1;
  }
  const WriteResult written = file.Commit();
  if (!written.ok) {
    err << "vorsta-archive: " << written.error << '\n';
    return 1;
  }
  // Standard output carries the CSV alone.
  (NamesStandardOutput(line.csv) ? err : out)
      << line.csv << ": " << Count(records, "record", "records") << " written\n";
  return 0;
}

// Adds up to three nearest names: "no channel 'x'; did you mean "a", "b"? (...)", and with no near
// name simply "no channel 'x' (...)".
std::string UnknownChannelText(const std::string& typed) {
  std::string text = "no channel '" + typed + "'";
  const std::vector<int> nearest = NearestChannels(typed, 3);
  for (size_t i = 0; i < nearest.size(); ++i) {
    text += i == 0 ? "; did you mean \"" : ", \"";
    text += kChannelCatalogue[static_cast<size_t>(nearest[i])].name;
    text += "\"";
  }
  return text + (nearest.empty() ? "" : "?") + " ('vorsta-archive channels' lists every name and number)";
}

// The range of a trend: what --from and --to give, the first and the last beacon of the archive for what
// they leave open. None when the archive holds no beacon there.
std::optional<TimeRange> TrendRange(ArchiveStore& store, const CommandLine& line) {
  const TimeRange open = RangeOf(line);
  const std::optional<int64_t> first = line.from ? line.from : store.BeaconTimeFrom(open.from);
  const std::optional<int64_t> last =
      line.to ? std::optional<int64_t>(*line.to - 1) : store.BeaconTimeBefore(open.to);
  // No beacon found, or a last beacon before the first, as when --from lies after every beacon,
  // gives none.
  if (!first || !last || *last < *first) return std::nullopt;
  return TimeRange{*first, *last + 1};
}

// An unknown channel exits 2 like a bad command line. The header is written before the range is
// looked up, so an archive with no beacon in range prints the header alone and exits 0.
int Trend(ArchiveStore& store, const CommandLine& line, char decimal, std::ostream& out, std::ostream& err) {
  const int channel = ChannelOf(line.channel);
  if (channel < 0) {
    err << "vorsta-archive: " << UnknownChannelText(line.channel) << '\n';
    return 2;
  }
  out << "UTC;min;max;mean;count; " << ChannelTitle(channel) << '\n';
  const std::optional<TimeRange> range = TrendRange(store, line);
  if (!range) return 0;
  int points = line.points;
  // A range the archive gave may be shorter than the buckets asked for: a second a bucket at least.
  if (!line.from || !line.to) points = static_cast<int>(std::min<int64_t>(points, range->to - range->from));
  const TrendResult result = vorsta::Trend(store, channel, *range, points);
  if (!result.ok) {
    err << "vorsta-archive: " << result.error << '\n';
    return 1;
  }
  // Values as the exports write them: the channel's two decimals, a missing one empty.
  for (const TrendBucket& bucket : result.buckets) {
    out << IsoUtcText(bucket.from) << ';' << FormatTwoDecimals(bucket.min, decimal) << ';'
        << FormatTwoDecimals(bucket.max, decimal) << ';' << FormatTwoDecimals(bucket.mean, decimal) << ';'
        << bucket.count << '\n';
  }
  return 0;
}

// The number is right aligned in three columns; units line up two spaces past the longest name,
// and a channel without a unit gets no padding.
int Channels(std::ostream& out) {
  size_t width = 0;
  for (const ChannelInfo& info : kChannelCatalogue) width = std::max(width, info.name.size());
  for (size_t i = 0; i < kChannelCatalogue.size(); ++i) {
    const ChannelInfo& info = kChannelCatalogue[i];
    std::string row = std::to_string(i);
    row.insert(0, 3 - row.size(), ' ');
    row += "  ";
    row += info.name;
    if (!info.unit.empty()) {
      row.append(width - info.name.size() + 2, ' ');
      row += info.unit;
    }
    out << row << '\n';
  }
  return 0;
}

// An empty settings_path means no folder could be found, which is reported before any reading or
// writing.
int Station(const CommandLine& line, const std::string& settings_path, std::ostream& out, std::ostream& err) {
  if (settings_path.empty()) {
    err << "vorsta-archive: no folder for the settings: neither XDG_CONFIG_HOME nor HOME is set\n";
    return 1;
  }
  if (line.station_name) {
    const WriteResult written = SetStationOfUser(settings_path, *line.station_name);
    if (!written.ok) {
      err << "vorsta-archive: " << written.error << '\n';
      return 1;
    }
    out << "station " << *line.station_name << " set for this user in " << settings_path << '\n';
    return 0;
  }
  // A setting that reads but holds no name is an error too, exit 1, with the command that sets it.
  const StationSetting setting = StationOfUser(settings_path);
  if (!setting.ok) {
    err << "vorsta-archive: " << setting.error << '\n';
    return 1;
  }
  if (setting.name.empty()) {
    err << "vorsta-archive: no station is set; 'vorsta-archive station NAME' sets it\n";
    return 1;
  }
  out << setting.name << '\n';
  return 0;
}

// Each problem is listed on its own line before the summary; any problem gives status 1 even
// though the check itself ran.
int Check(ArchiveStore& store, std::ostream& out, std::ostream& err) {
  const CheckReport report = store.Check();
  if (!report.ok) {
    err << "vorsta-archive: " << report.error << '\n';
    return 1;
  }
  for (const std::string& problem : report.problems) out << problem << '\n';
  out << store.Location() << ": " << Count(report.beacons, "beacon", "beacons");
  if (report.beacons_without_time > 0) out << " (" << report.beacons_without_time << " without time)";
  out << ", " << Count(report.receptions, "reception", "receptions") << ", "
      << (report.problems.empty() ? "consistent" : "NOT consistent") << '\n';
  return report.problems.empty() ? 0 : 1;
}

// Both archives are checked against each other before either is opened; the same location twice,
// or one lying in place of the other or of a file beside it, is a bad command line, status 2. FROM
// is only read, TO may be created.
int Copy(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string& from_location = line.copy[0];
  const std::string& to_location = line.copy[1];
  // Either archive in the place of the other, or of a file SQLite keeps beside it, would be destroyed.
  std::optional<InputClash> clash = ClashWithInputs(to_location, {from_location});
  if (!clash) clash = ClashWithInputs(from_location, {to_location});
  if (from_location == to_location || clash) {
    err << "vorsta-archive: copy needs two different archives";
    if (clash && !clash->companion.empty()) err << ": one is " << clash->Of("the other");
    err << '\n';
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
  if (to.created) err << "vorsta-archive: into " << NewArchiveText(to_location) << '\n';
  const CopyResult copied = CopyArchive(*from.store, *to.store);
  // The counts so far are shown on failure too, since a copy that stopped keeps what it already
  // added.
  const std::string counts = Count(copied.beacons, "beacon", "beacons") + " read, " +
                             std::to_string(copied.kept.beacons_new) + " new, " +
                             Count(copied.kept.receptions_added, "reception", "receptions") + " added";
  if (!copied.ok) {
    err << "vorsta-archive: " << copied.error << "\nvorsta-archive: copy stopped after " << counts
        << "; copying again completes it\n";
    return 1;
  }
  out << from.store->Location() << " -> " << to.store->Location() << ": " << counts << '\n';
  return 0;
}

}  // namespace

// The same text that --help prints.
std::string_view ArchiveHelpText() { return kHelp; }

// Help wins over version, and both over a parse error: --help with an unknown option still prints
// help and exits 0.
int RunArchiveCommand(const std::vector<std::string>& args, const ArchiveRunSettings& settings,
                      std::ostream& out, std::ostream& err) {
  if (IsShareCommand(args))
    return RunShareCommand(args, settings.default_location, settings.settings_path, kShareHelp, out, err);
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
  // These three need no --archive location: copy opens its own two, channels only reads the
  // catalogue, station only the settings file.
  if (line.command == "copy") return Copy(line, out, err);
  if (line.command == "channels") return Channels(out);
  if (line.command == "station") return Station(line, settings.settings_path, out, err);
  std::string station = line.station;
  // Only an import settles its station here; when SettleStation fails the command ends with status
  // 1 before the archive is opened.
  if (line.command == "import" && !SettleStation(station, settings.settings_path, "vorsta-archive", err))
    return 1;
  // Only an import may create the archive: every other command names a location that is not there.
  const ArchiveAccess access = line.command == "import"   ? ArchiveAccess::kCreate
                               : line.command == "forget" ? ArchiveAccess::kWrite
                                                          : ArchiveAccess::kRead;
  // Kept as a function so that alarms can open the archive after reading its limits, while every
  // other command calls it at once below.
  const auto open = [&] { return OpenArchive(line.archive, OpenOptions(access, line, line.archive, err)); };
  const char decimal = line.decimal.value_or(settings.decimal_separator);
  // The status RunAlarms returns is the command's exit status unchanged.
  if (line.command == "alarms")
    return RunAlarms({line.from, line.to, line.limit_set, line.limits_file, decimal}, open, out, err);
  ArchiveOpenResult opened = open();
  if (!opened.store) {
    err << "vorsta-archive: " << opened.error << '\n';
    return 1;
  }
  ArchiveStore& store = *opened.store;
  // Said on err only when the open created the archive, which only import's kCreate access allows.
  if (opened.created) err << "vorsta-archive: into " << NewArchiveText(line.archive) << '\n';
  if (line.command == "import") return Import(store, line, station, out, err);
  if (line.command == "passes") return Passes(store, line, out, err);
  if (line.command == "export") return Export(store, line, decimal, out, err);
  if (line.command == "trend") return Trend(store, line, decimal, out, err);
  if (line.command == "forget") return Forget(store, line, out, err);
  // check is the only command left once Parse has accepted the line.
  return Check(store, out, err);
}

}  // namespace vorsta
