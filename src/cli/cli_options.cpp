/*
 * Parses vorsta-decode's arguments in one pass into CliOptions. A local cursor supplies each
 * option's value either inline after '=' or as the next argument. The first bad option ends
 * parsing through fail, which returns the options gathered so far with an error. After the loop,
 * rules across options reject combinations that do not fit and a command line with nothing to
 * read. Callers must check error before using options.
 */
#include "cli/cli_options.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "archive/archive.h"
#include "cli/locale_decimal.h"
#include "decode/record_store.h"
#include "ingest/log_reader.h"
#include "ingest/station_setting.h"

namespace vorsta {

namespace {

// "--name=value" or "--name" followed by the value as the next argument.
class ArgumentCursor {
 public:
  explicit ArgumentCursor(const std::vector<std::string>& args) : args_(args) {}

  bool Done() const { return next_ >= args_.size(); }
  // The caller checks Done() first; Take has no bounds check of its own.
  const std::string& Take() { return args_[next_++]; }
  // The next argument without taking it; nullptr at the end.
  const std::string* Peek() const { return Done() ? nullptr : &args_[next_]; }

  // An inline value wins even when empty: "--station=" yields "" and the caller rejects it.
  // Otherwise the next argument is taken as it stands, even if it starts with '-'.
  std::optional<std::string> TakeValue(std::string_view inline_value, bool has_inline_value) {
    if (has_inline_value) return std::string(inline_value);
    if (Done()) return std::nullopt;
    return Take();
  }

 private:
  const std::vector<std::string>& args_;
  size_t next_ = 0;
};

// --limits takes its FILE inline (--limits=FILE) or as the next argument when that names a YAML file,
// so that "--limits pass.kss" still reads pass.kss as a LOG with the default limits.
bool IsYamlName(std::string_view path) { return path.ends_with(".yaml") || path.ends_with(".yml"); }

// The whole text must be digits within 1..kCapacity. "12x" leaves ptr short of end, "0" is below
// 1, and a value too big for an int sets ec. Each of these gives nullopt.
std::optional<int> ParseRecordNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 1 || value > RecordStore::kCapacity) return std::nullopt;
  return value;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  CliOptions& options = parsed.options;
  ArgumentCursor cursor(args);
  // After "--", every remaining argument is a log, even one that starts with '-'.
  bool only_logs = false;
  bool limits_given = false;

  // The returned copy keeps the options gathered so far, with error set.
  auto fail = [&parsed](std::string error) {
    parsed.error = std::move(error);
    return parsed;
  };

  while (!cursor.Done()) {
    const std::string& arg = cursor.Take();
    // A plain name, an empty argument or a lone "-" is taken as a log. Its kind is found by
    // LogKindOfPath.
    if (only_logs || arg.empty() || arg[0] != '-' || arg == "-") {
      options.logs.push_back({arg, LogKindOfPath(arg), true});
      continue;
    }
    if (arg == "--") {
      only_logs = true;
      continue;
    }

    // The split is at the first '=', so "--archive=a=b" gives the name "--archive" and the value
    // "a=b".
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const bool has_inline = equals != std::string::npos;
    const std::string_view inline_value =
        has_inline ? std::string_view(arg).substr(equals + 1) : std::string_view();

    if (name == "--help" || name == "-h") {
      if (has_inline) return fail(name + " takes no value");
      options.help = true;
    } else if (name == "--version") {
      if (has_inline) return fail("--version takes no value");
      options.version = true;
    } else if (name == "--retry") {
      if (has_inline) return fail("--retry takes no value");
      options.retry = true;
    } else if (name == "--share") {
      if (has_inline) return fail("--share takes no value");
      options.share = true;
    } else if (name == "--kiss-tcp") {
      const std::optional<std::string> value = cursor.TakeValue(inline_value, has_inline);
      if (!value || value->empty()) return fail("--kiss-tcp needs HOST:PORT");
      if (options.kiss_tcp) return fail("--kiss-tcp given twice");
      HostPortParse endpoint = ParseHostPort(*value);
      if (!endpoint.error.empty()) return fail("--kiss-tcp: " + endpoint.error);
      options.kiss_tcp = std::move(endpoint.endpoint);
    } else if (name == "--archive") {
      const std::optional<std::string> location = cursor.TakeValue(inline_value, has_inline);
      if (!location) return fail("--archive needs a LOCATION");
      if (options.archive) return fail("--archive given twice");
      // Unlike most options, --archive accepts an empty value.
      options.archive = TypedArchiveLocation(*location);
    } else if (name == "--station") {
      const std::optional<std::string> station = cursor.TakeValue(inline_value, has_inline);
      if (!station || station->empty()) return fail("--station needs a NAME");
      if (const std::string problem = StationNameProblem(*station); !problem.empty()) {
        return fail("--station: " + problem);
      }
      options.station = *station;
    } else if (name == "--record") {
      const std::optional<std::string> path = cursor.TakeValue(inline_value, has_inline);
      if (!path || path->empty()) return fail("--record needs a FILE");
      if (!options.record_path.empty()) return fail("--record given twice");
      // Standard output carries the beacon lines of the session.
      if (*path == "-") return fail("--record needs a FILE: standard output holds the beacon lines");
      options.record_path = *path;
    } else if (name == "--limits") {
      // The FILE is optional. It is taken only inline or from a following .yaml or .yml name, as
      // in "--limits my.yml pass.kss". Otherwise limits_path stays empty and the next argument is
      // parsed normally.
      if (limits_given) return fail("--limits given twice");
      limits_given = true;
      options.check_limits = true;
      if (has_inline) {
        if (inline_value.empty()) return fail("--limits= needs a FILE");
        options.limits_path = std::string(inline_value);
      } else if (const std::string* next = cursor.Peek(); next != nullptr && IsYamlName(*next)) {
        options.limits_path = cursor.Take();
      }
    } else if (name == "--alarms") {
      const std::optional<std::string> path = cursor.TakeValue(inline_value, has_inline);
      if (!path || path->empty()) return fail("--alarms needs a FILE");
      if (!options.alarms_path.empty()) return fail("--alarms given twice");
      options.alarms_path = *path;
      options.check_limits = true;
    } else if (name == "--csv" || name == "--mag") {
      if (has_inline) return fail(name + " takes no value");
      (name == "--csv" ? options.write_csv : options.write_mag) = true;
    } else if (name == "--kiss" || name == "--serverlog") {
      const std::optional<std::string> path = cursor.TakeValue(inline_value, has_inline);
      if (!path || path->empty()) return fail(name + " needs a FILE");
      // These logs have a forced kind. Each use adds another log, so repeating the option is
      // allowed.
      options.logs.push_back({*path, name == "--kiss" ? LogKind::kKiss : LogKind::kServerLog});
    } else if (name == "--continuum") {
      const std::optional<std::string> path = cursor.TakeValue(inline_value, has_inline);
      if (!path || path->empty()) return fail("--continuum needs a FILE");
      // Repeating --continuum is allowed, and the files keep their command-line order.
      options.continuum_files.push_back(*path);
    } else if (name == "--tlm") {
      const std::optional<std::string> value = cursor.TakeValue(inline_value, has_inline);
      if (!value) return fail("--tlm needs a record number N");
      if (options.tlm_record) return fail("--tlm given twice");
      options.tlm_record = ParseRecordNumber(*value);
      if (!options.tlm_record) {
        return fail("--tlm: '" + *value + "' is not a record number from 1 to " +
                    std::to_string(RecordStore::kCapacity));
      }
    } else if (name == "--decimal") {
      const std::optional<std::string> value = cursor.TakeValue(inline_value, has_inline);
      if (!value) return fail("--decimal needs a character");
      if (options.decimal_separator) return fail("--decimal given twice");
      // This runs only once, because the "given twice" check above rejects a second --decimal.
      options.decimal_separator = ParseDecimalSeparator(*value);
      if (!options.decimal_separator) {
        return fail(DecimalSeparatorError(*value));
      }
    } else {
      return fail("unknown option " + name);
    }
  }

  // A live session and logs are exclusive, and so are a live session and continuum merging.
  if (options.kiss_tcp) {
    if (!options.logs.empty()) return fail("--kiss-tcp reads no LOG: give either LOGs or --kiss-tcp");
    if (!options.continuum_files.empty()) return fail("--continuum cannot be combined with --kiss-tcp");
  } else if (!options.record_path.empty() || options.retry || options.share) {
    return fail(std::string(options.retry   ? "--retry"
                            : options.share ? "--share"
                                            : "--record") +
                " needs --kiss-tcp");
  }
  // --help or --version alone needs no input. Otherwise there must be a log, a continuum file or
  // --kiss-tcp.
  if (!options.help && !options.version && !options.kiss_tcp && options.logs.empty() &&
      options.continuum_files.empty()) {
    return fail("no LOG given");
  }
  return parsed;
}

}  // namespace vorsta
