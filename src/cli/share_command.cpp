/*
 * Runs the 'share' command of vorsta-archive. It parses the arguments, writes any share settings
 * given into the user's settings file, reads them back and opens the archive, read-only for
 * --status and --dry-run and for writing otherwise. Then exactly one path runs: Status prints each
 * server's queue, DropServers removes named servers, DryRun prints the forms a run would post, and
 * the default path queues the timed frames of the range for every server set and lets a
 * ShareSender send what waits. ForEachFrameToShare feeds both the dry run and the real run, and
 * PrintServer shows queue state for --status and after sending.
 */
#include "cli/share_command.h"

#include <algorithm>
#include <optional>

#include "archive/archive.h"
#include "archive/pg_location.h"
#include "archive/utc_time.h"
#include "cli/argument_cursor.h"
#include "cli/argument_passwords.h"
#include "ingest/settings_file.h"
#include "ingest/station_setting.h"
#include "share/share_sender.h"
#include "share/sids_form.h"
#include "vorsta_version.h"

namespace vorsta {

namespace {

// The parsed command line. RunShareCommand refuses the whole command with status 2 when error is
// not empty, unless help was asked for.
struct ShareLine {
  std::string archive;
  // Seconds from --wait, checked to lie in 0..1000000, which keeps the cast to int exact. When it
  // is absent no retry deadline is set.
  std::optional<int> wait;
  // With to, the optional bounds from --from and --to. When one is absent, RunShareCommand leaves
  // the range open on that side.
  std::optional<int64_t> from;
  std::optional<int64_t> to;
  bool dry_run = false;
  bool status = false;
  bool retry_given_up = false;
  bool help = false;
  std::vector<std::string> drop_servers;  // as given
  // Settings given, as they are kept.
  std::vector<std::pair<const char*, std::string>> kept;
  std::string error;
};

// Global options of vorsta-archive that take a value and may stand before the command.
bool TakesValue(const std::string& arg) {
  // IsShareCommand skips the argument after each of these, so in "--archive share share" the first
  // "share" is taken as the archive and not as the command.
  return arg == "--archive" || arg == "--decimal" || arg == "--wait";
}

// Walks the arguments once. Only the first "share" is taken as the command; a second one falls
// through to the unknown-option error. The checks for options that do not go together run only
// when nothing was wrong before, so the message names the earliest problem found by them.
ShareLine Parse(const std::vector<std::string>& args, const std::string& default_location) {
  ShareLine line;
  line.archive = default_location;
  bool command_seen = false;
  for (ArgumentCursor cursor(args, line.error); !cursor.AtEnd(); cursor.Next()) {
    const std::string& arg = cursor.Current();
    const auto value = [&] { return cursor.Value(); };
    const auto time = [&] { return cursor.Time(); };
    // Keeps a setting only when a value was read. A problem text becomes the error prefixed by the
    // option, for example "--lat: ...", and then nothing is kept for it.
    const auto keep = [&](const char* key, const std::optional<std::string>& text,
                          const std::string& problem) {
      if (!text) return;
      if (!problem.empty()) {
        line.error = arg + ": " + problem;
        return;
      }
      line.kept.emplace_back(key, *text);
    };
    if (arg == "share" && !command_seen) {
      command_seen = true;
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--drop-server") {
      if (auto v = value()) line.drop_servers.push_back(*v);
    } else if (arg == "--archive") {
      if (auto v = value()) line.archive = TypedArchiveLocation(*v);
    } else if (arg == "--decimal") {
      // The value of --decimal is taken so that it is not read as an option, but it has no effect
      // on this command.
      value();
    } else if (arg == "--wait") {
      const auto v = value();
      const auto seconds = v ? ParseShareWhole(*v) : std::nullopt;
      if (v && (!seconds || *seconds < 0 || *seconds > 1000000)) line.error = "--wait needs whole seconds";
      if (seconds) line.wait = static_cast<int>(*seconds);
    } else if (arg == "--from") {
      line.from = time();
    } else if (arg == "--to") {
      line.to = time();
    } else if (arg == "--dry-run") {
      line.dry_run = true;
    } else if (arg == "--status") {
      line.status = true;
    } else if (arg == "--retry-given-up") {
      line.retry_given_up = true;
    } else if (arg == "--on" || arg == "--off") {
      // --on and --off keep the enabled key directly; there is no value to check.
      line.kept.emplace_back(kShareEnabledKey, arg == "--on" ? "true" : "false");
    } else if (arg == "--server") {
      const auto v = value();
      // When the URL normalizes without error, its normal form is kept; otherwise the text as
      // given goes to keep together with the error, which keep turns into the message.
      const ServerUrl url = v ? NormalizeServerUrl(*v) : ServerUrl{};
      keep(kShareServerKey, url.error.empty() && v ? std::optional(url.url) : v, url.error);
    } else if (arg == "--norad" || arg == "--lon" || arg == "--lat" || arg == "--age-limit") {
      const char* key = arg == "--norad" ? kShareNoradKey
                        : arg == "--lon" ? kShareLongitudeKey
                        : arg == "--lat" ? kShareLatitudeKey
                                         : kShareAgeLimitKey;
      const auto v = value();
      // Each numeric setting is checked by ShareNumberProblem against its own key.
      keep(key, v, v ? ShareNumberProblem(key, *v) : "");
    } else if (arg == "--call") {
      const auto v = value();
      keep(kShareCallKey, v, v ? StationNameProblem(*v) : "");
    } else {
      line.error = "share: unknown option '" + WithoutPassword(arg) + "'";
    }
  }
  if (line.error.empty() && line.status && line.dry_run)
    line.error = "--status and --dry-run do not go together";
  if (line.error.empty() && line.status && line.retry_given_up)
    line.error = "--status and --retry-given-up do not go together";
  // Equal bounds are refused too, because they would give an empty range.
  if (line.error.empty() && line.from && line.to && *line.to <= *line.from)
    line.error = "--to must be after --from";
  // --drop-server may still go with --dry-run and with the settings options.
  if (line.error.empty() && !line.drop_servers.empty() &&
      (line.status || line.retry_given_up || line.from || line.to))
    line.error = "--drop-server does not go with --status, --retry-given-up, --from or --to";
  return line;
}

std::string QuotedLocation(const std::string& location) {
  return IsPostgresLocation(location) ? PostgresLocationText(location) : location;
}

ArchiveOpenOptions OpenOptions(ArchiveAccess access, const ShareLine& line, std::ostream& err) {
  ArchiveOpenOptions options;
  options.access = access;
  options.wait_seconds = line.wait.value_or(-1);
  // The location text is worked out once and captured by value. Only err is held by reference, so
  // err must outlive the opening of the archive.
  options.waiting = [&err, shown = QuotedLocation(line.archive)](int64_t seconds) {
    err << "vorsta-archive: waiting for '" << shown << "': another program is writing to it (" << seconds
        << " s)" << std::endl;
  };
  return options;
}

std::string MsText(int64_t unix_ms) { return SidsTimestamp(unix_ms); }

// The frames of the archive's beacons in the range as they are shared: each beacon's earliest timed
// reception; beacons kept without a reception time are not shared.
StoreStatus ForEachFrameToShare(ArchiveStore& store, const TimeRange& range,
                                const std::function<void(const FrameToShare&)>& frame) {
  // The buffers are reused for every beacon. inner keeps the first failure of Frame or Receptions,
  // which ends the walk by returning false.
  std::vector<uint8_t> bytes;
  std::vector<Reception> receptions;
  StoreStatus inner;
  const StoreStatus status = store.ForEachBeacon(range, [&](const ArchivedBeacon& beacon) {
    if (beacon.time_source != TimeSource::kReception) return true;
    inner = store.Frame(beacon.id, bytes);
    if (inner.ok) inner = store.Receptions(beacon.id, receptions);
    if (!inner.ok) return false;
    // The frame takes the time and position of the first reception listed. A beacon whose first
    // reception has no time is passed over, and the walk goes on.
    if (receptions.empty() || !receptions.front().unix_time) return true;
    ReceivedFrame received;
    received.bytes = bytes;
    received.unix_time = receptions.front().unix_time;
    received.position = receptions.front().position;
    // FrameForSharing may decline a frame; such a frame is not passed to the callback.
    if (const auto shared = FrameForSharing(received)) frame(*shared);
    return true;
  });
  // A failure of the walk itself is reported in preference to one met inside the callback.
  return status.ok ? inner : status;
}

// Says on standard error what became of each frame that was not simply sent.
class ReportingObserver : public ShareObserver {
 public:
  // retries_until_ms: until when the run tries again (the system clock's UTC milliseconds); none: it
  // does not.
  ReportingObserver(std::ostream& err, std::optional<int64_t> retries_until_ms)
      : err_(err), retries_until_ms_(retries_until_ms) {}
  void OnRefused(const QueuedFrame& frame, const ServerAnswer& answer) override {
    err_ << "vorsta-archive: " << ShownServerUrl(frame.server) << " refused the frame received "
         << MsText(frame.frame.received_ms) << ": HTTP " << answer.status
         << (answer.first_line.empty() ? "" : ": ") << answer.first_line << '\n';
  }
  void OnRetry(const QueuedFrame& frame, const std::string& why, std::chrono::milliseconds wait) override {
    // The wait is rounded up to whole seconds: 1500 ms shows as 2 s, and 1 ms as 1 s.
    const int64_t seconds = (wait.count() + 999) / 1000;
    // The retry is said to come in this run only when a deadline exists and now plus the wait does
    // not pass it. For example, with 10 s of the deadline left, a 30 s wait is told as being for a
    // later run.
    const bool in_this_run =
        retries_until_ms_ && SystemShareClock().NowMs() + wait.count() <= *retries_until_ms_;
    err_ << "vorsta-archive: " << ShownServerUrl(frame.server) << ": " << why << "; the frame waits, "
         << (in_this_run ? "tried again in " : "for a later run (next try in ") << seconds
         << (in_this_run ? " s\n" : " s)\n");
  }
  void OnGivenUp(const std::string& server, int64_t count) override {
    err_ << "vorsta-archive: " << ShownServerUrl(server) << ": " << count
         << " frames older than the age limit given up\n";
  }
  // The wait is not shown; only that another program holds the next frame.
  void OnHeldElsewhere(const std::string& server, std::chrono::milliseconds) override {
    err_ << "vorsta-archive: " << ShownServerUrl(server) << ": another program is sending the next frame\n";
  }
  void OnQueueError(const std::string& message) override { err_ << "vorsta-archive: " << message << '\n'; }

 private:
  std::ostream& err_;
  std::optional<int64_t> retries_until_ms_;
};

struct ServerShown {
  bool ok = false;  // else the queue could not be read, which err says
  // Status uses this count to warn about a server that still has waiting frames but is no longer
  // set.
  int64_t waiting = 0;
  bool failing = false;  // the server's next frame waits after a failed attempt
};

// A server's frames by state, its last refusal and, when its next frame waits after a failed attempt,
// when it is tried again and why the last attempt failed.
ServerShown PrintServer(ShareQueue& queue, const std::string& server, int64_t now_ms, std::ostream& out,
                        std::ostream& err) {
  // NextWaiting is asked only when the counts could be read. Either failure prints its own error
  // and returns ok false, which makes the callers end with status 1.
  const CountsResult counts = queue.Counts(server);
  const NextFrame next = counts.ok ? queue.NextWaiting(server) : NextFrame{};
  if (!counts.ok || !next.ok) {
    err << "vorsta-archive: " << (counts.ok ? next.error : counts.error) << '\n';
    return {};
  }
  const ShareCounts& c = counts.counts;
  out << ShownServerUrl(server) << "\n  waiting " << c.waiting << ", sent " << c.sent << ", refused "
      << c.refused << ", given up " << c.given_up << '\n';
  if (c.last_refusal) {
    const Refusal& refusal = *c.last_refusal;
    out << "  last refusal " << MsText(refusal.refused_ms) << " (frame received "
        << MsText(refusal.received_ms) << "): HTTP " << refusal.answer.status
        << (refusal.answer.first_line.empty() ? "" : ": ") << refusal.answer.first_line << '\n';
  }
  // failing is true only when the first waiting frame has already had at least one attempt.
  const ServerShown shown{true, c.waiting, next.frame && next.frame->attempts > 0};
  if (!shown.failing) return shown;
  // The frames go in the order of reception: the first that waits holds back the rest.
  const QueuedFrame& frame = *next.frame;
  // A failing frame without a retry time counts as due now and is shown "(now)".
  const int64_t due_ms = frame.retry_at_ms.value_or(now_ms);
  // The due time is rounded up to the next whole second, so 1500 ms is shown as second 2.
  out << "  next try due " << IsoUtcText((due_ms + 999) / 1000);
  if (due_ms > now_ms) {
    // The seconds left are rounded up too, so 1 ms left shows as "in 1 s".
    out << " (in " << (due_ms - now_ms + 999) / 1000 << " s)";
  } else {
    out << " (now)";
  }
  out << " after " << frame.attempts << (frame.attempts == 1 ? " failed attempt" : " failed attempts");
  if (!frame.last_failure.empty()) out << ", the last: " << frame.last_failure;
  out << '\n';
  return shown;
}

// Lists every server the queue has entries for, then adds each server set that is not yet among
// them, so each one set is shown even with all counts at zero.
int Status(ArchiveStore& store, const ShareSettings& settings, std::ostream& out, std::ostream& err) {
  std::vector<std::string> servers;
  const QueueStatus listed = store.Shares().Servers(servers);
  if (!listed.ok) {
    err << "vorsta-archive: " << listed.error << '\n';
    return 1;
  }
  for (const std::string& server : settings.servers) {
    if (std::find(servers.begin(), servers.end(), server) == servers.end()) servers.push_back(server);
  }
  // This line is printed only when neither the queue nor the settings name any server.
  if (servers.empty()) out << "no frames have been shared from " << store.Location() << '\n';
  const int64_t now_ms = SystemShareClock().NowMs();
  for (const std::string& server : servers) {
    const ServerShown shown = PrintServer(store.Shares(), server, now_ms, out, err);
    if (!shown.ok) return 1;
    const bool set =
        std::find(settings.servers.begin(), settings.servers.end(), server) != settings.servers.end();
    // Only a server with waiting frames that is not among those set gets the --drop-server hint.
    if (!set && shown.waiting > 0) {
      out << "  not the server set: its frames wait until it is set again ('vorsta-archive share "
             "--drop-server "
          << ShownServerUrl(server) << "' removes them)\n";
    }
  }
  const std::string problem = ShareSettingsProblem(settings);
  // A settings problem is told on standard output, and --status still ends with 0.
  if (!problem.empty()) out << "nothing is sent: " << problem << '\n';
  return 0;
}

// The server of the queue that the user names: the URL as given or in its usual form, else the one
// that is shown so (messages show a URL without its query). Empty, with the error, when the queue
// holds none or several.
std::string QueueServerOf(const std::string& given, const std::vector<std::string>& servers,
                          std::string& error) {
  // First looks for an exact match on the text as given or on its normal form. Failing that, it
  // compares the shown forms, which leave out the query.
  const ServerUrl normal = NormalizeServerUrl(given);
  const auto same = [&](const std::string& server) {
    return server == given || (normal.error.empty() && server == normal.url);
  };
  if (const auto found = std::find_if(servers.begin(), servers.end(), same); found != servers.end())
    return *found;
  const std::string shown = ShownServerUrl(normal.error.empty() ? normal.url : given);
  std::vector<std::string> matches;
  for (const std::string& server : servers) {
    if (ShownServerUrl(server) == shown) matches.push_back(server);
  }
  // Exactly one match is taken. For example, two queued URLs with the same path but different
  // queries both match and give the "give the whole URL" error.
  if (matches.size() == 1) return matches.front();
  if (matches.empty()) {
    error = "the share queue holds no frame for '" + ShownServerUrl(given) + "'";
  } else {
    error = "'" + shown + "' is " + std::to_string(matches.size()) +
            " servers of the share queue, which differ in their query: give the whole URL";
  }
  return {};
}

// Removes each server named with --drop-server and its frames from the queue, or with --dry-run
// says what would go. The server sharing is on for is kept: its frames would be queued again.
int DropServers(ArchiveStore& store, const ShareSettings& settings, const ShareLine& line, std::ostream& out,
                std::ostream& err) {
  // The queue's servers are listed once, before any is dropped.
  std::vector<std::string> servers;
  if (const QueueStatus listed = store.Shares().Servers(servers); !listed.ok) {
    err << "vorsta-archive: " << listed.error << '\n';
    return 1;
  }
  int status = 0;
  // Each name is handled on its own: a failure sets status 1 and goes on with the next name. Only
  // a failure to read counts during --dry-run ends the command at once.
  for (const std::string& given : line.drop_servers) {
    std::string error;
    const std::string server = QueueServerOf(given, servers, error);
    if (server.empty()) {
      err << "vorsta-archive: " << error << " in " << store.Location() << "; nothing dropped\n";
      err << "vorsta-archive: "
          << (servers.empty() ? "the share queue holds no server" : "servers in the share queue:") << '\n';
      for (const std::string& known : servers) err << "  " << ShownServerUrl(known) << '\n';
      status = 1;
      continue;
    }
    const std::string shown = ShownServerUrl(server);
    // Because RunShareCommand keeps --server or --off before this runs, the same command can
    // change the setting and drop the old server. With sharing off, a server that is set can be
    // dropped.
    if (settings.enabled &&
        std::find(settings.servers.begin(), settings.servers.end(), server) != settings.servers.end()) {
      err << "vorsta-archive: " << shown
          << " is the server sharing sends to, and the next run would queue its frames again; name another "
             "with --server, or switch sharing off with --off, in the same command\n";
      status = 1;
      continue;
    }
    ShareCounts dropped;
    // --dry-run reports the counts the server holds now instead of removing them.
    if (line.dry_run) {
      const CountsResult counts = store.Shares().Counts(server);
      if (!counts.ok) {
        err << "vorsta-archive: " << counts.error << '\n';
        return 1;
      }
      dropped = counts.counts;
    } else if (const QueueStatus done = store.Shares().DropServer(server, dropped); !done.ok) {
      err << "vorsta-archive: " << done.error << '\n';
      status = 1;
      continue;
    }
    out << (line.dry_run ? "would drop " : "dropped ") << shown
        << " from the share queue: " << dropped.waiting << " waiting, " << dropped.sent << " sent, "
        << dropped.refused << " refused, " << dropped.given_up << " given up\n";
  }
  return status;
}

// What a run would send to each server: the frames waiting (with --retry-given-up those given up
// too), and those of the range it holds no entry for, in the order of reception, each as its form.
int DryRun(ArchiveStore& store, const ShareSettings& settings, const ShareLine& line, const TimeRange& range,
           std::ostream& out, std::ostream& err) {
  // The frames of the range are read once and then checked against each server.
  std::vector<FrameToShare> candidates;
  const StoreStatus read =
      ForEachFrameToShare(store, range, [&](const FrameToShare& f) { candidates.push_back(f); });
  if (!read.ok) {
    err << "vorsta-archive: " << read.error << '\n';
    return 1;
  }
  const int64_t now_ms = SystemShareClock().NowMs();
  // Frames received before the cutoff would be given up. For example, with now at 10,000,000 ms
  // and an age limit of one hour, the cutoff is 6,400,000.
  const int64_t cutoff =
      now_ms - std::chrono::duration_cast<std::chrono::milliseconds>(settings.age_limit).count();
  for (const std::string& server : settings.servers) {
    const std::string shown = ShownServerUrl(server);
    std::vector<std::pair<int64_t, FrameToShare>> frames;
    const auto take = [&](const QueuedFrame& queued) {
      frames.emplace_back(queued.frame.received_ms, queued.frame);
      return true;
    };
    QueueStatus waiting = store.Shares().ForEachWaiting(server, take);
    const size_t was_waiting = frames.size();
    // The number of given-up frames is the growth of frames over what was waiting before.
    if (waiting.ok && line.retry_given_up) {
      waiting = store.Shares().ForEachGivenUp(server, take);
      out << shown << ": " << frames.size() - was_waiting
          << " given-up frames would be put back to waiting\n";
    }
    if (!waiting.ok) {
      err << "vorsta-archive: " << waiting.error << '\n';
      return 1;
    }
    for (const FrameToShare& frame : candidates) {
      // Only candidates with no entry of any state for this server would be newly queued; the
      // others were counted above or are already done.
      const StateResult state = store.Shares().StateOf(frame.bytes, server);
      if (!state.ok) {
        err << "vorsta-archive: " << state.error << '\n';
        return 1;
      }
      if (!state.state) frames.emplace_back(frame.received_ms, frame);
    }
    // The sort is stable, so frames with equal reception times keep the order in which they were
    // gathered: waiting, then given up, then new.
    std::stable_sort(frames.begin(), frames.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    int64_t sent = 0;
    int64_t too_old = 0;
    for (const auto& [received_ms, frame] : frames) {
      // The age check only changes what is printed. Nothing is written, because the archive was
      // opened read-only.
      if (received_ms < cutoff) {
        ++too_old;
        continue;
      }
      out << "POST " << shown << ' ' << FormEncoded(SidsFormFields(frame, settings, kVersion)) << '\n';
      ++sent;
    }
    out << shown << ": " << sent << " frames would be sent, " << too_old
        << " would be given up as older than the age limit\n";
  }
  return 0;
}

}  // namespace

// Skips the global options and their values, and the first other argument decides. ["--archive",
// "x", "share"] gives true, while ["--dry-run", "share"] gives false.
bool IsShareCommand(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (TakesValue(args[i])) {
      ++i;
    } else {
      return args[i] == "share";
    }
  }
  return false;
}

// Exit status is 0 on success, 2 for a command line that cannot be used, and 1 for any other
// failure, including frames left waiting after a failed attempt.
int RunShareCommand(const std::vector<std::string>& args, const std::string& default_location,
                    const std::string& settings_path, std::string_view help, std::ostream& out,
                    std::ostream& err) {
  const int64_t started_ms = SystemShareClock().NowMs();
  const ShareLine line = Parse(args, default_location);
  // --help is honoured before any parse error is reported.
  if (line.help) {
    out << help;
    return 0;
  }
  if (!line.error.empty()) {
    err << "vorsta-archive: " << line.error << "\nTry 'vorsta-archive share --help' for more information.\n";
    return 2;
  }
  if (!line.kept.empty() && settings_path.empty()) {
    err << "vorsta-archive: no settings file to keep the share settings in (neither XDG_CONFIG_HOME nor HOME "
           "is set)\n";
    return 1;
  }
  // Settings are written one at a time; a failure partway leaves the earlier ones written.
  for (const auto& [key, value] : line.kept) {
    const WriteResult written = WriteSetting(settings_path, kShareGroup, key, value);
    if (!written.ok) {
      err << "vorsta-archive: " << written.error << '\n';
      return 1;
    }
  }
  // The settings are read back after writing, so a command such as "share --off --drop-server X"
  // already acts on the new values.
  ShareSettingsRead read = ShareSettingsOfUser(settings_path);
  if (!read.ok) {
    err << "vorsta-archive: " << read.error << '\n';
    return 1;
  }
  const ShareSettings& settings = read.settings;
  if (!line.kept.empty()) out << "share settings kept in " << settings_path << '\n';

  const ArchiveAccess access = line.status || line.dry_run ? ArchiveAccess::kRead : ArchiveAccess::kWrite;
  ArchiveOpenResult opened = OpenArchive(line.archive, OpenOptions(access, line, err));
  if (!opened.store) {
    err << "vorsta-archive: " << opened.error << '\n';
    return 1;
  }
  ArchiveStore& store = *opened.store;
  // --status comes before --drop-server, and --drop-server comes before sending.
  if (line.status) return Status(store, settings, out, err);
  if (!line.drop_servers.empty()) return DropServers(store, settings, line, out, err);

  // An absent bound becomes half the int64 limit on its side, leaving the range open there.
  const TimeRange range{line.from.value_or(INT64_MIN / 2), line.to.value_or(INT64_MAX / 2)};
  if (line.dry_run) {
    // A copy with sharing forced on is checked, so that missing settings are named even when
    // sharing is off; being switched off only adds a note.
    ShareSettings complete = settings;
    complete.enabled = true;
    if (const std::string problem = ShareSettingsProblem(complete); !problem.empty()) {
      err << "vorsta-archive: nothing can be shared: " << problem << '\n';
      return 1;
    }
    if (!settings.enabled) out << "sharing is switched off ('vorsta-archive share --on' switches it on)\n";
    return DryRun(store, settings, line, range, out, err);
  }
  // A real run needs sharing switched on and set up in full.
  if (const std::string problem = ShareSettingsProblem(settings); !problem.empty()) {
    err << "vorsta-archive: nothing is shared: " << problem << '\n';
    return 1;
  }
  // Before anything is sent: the sender gives up again what the age limit still rules out.
  if (line.retry_given_up) {
    for (const std::string& server : settings.servers) {
      int64_t put_back = 0;
      const QueueStatus status = store.Shares().RetryGivenUp(server, put_back);
      if (!status.ok) {
        err << "vorsta-archive: " << status.error << '\n';
        return 1;
      }
      out << ShownServerUrl(server) << ": " << put_back << " given-up frames put back to waiting\n";
    }
  }
  // Read first, then queued: the archive's read of the range is over before the queue writes.
  std::vector<FrameToShare> frames;
  const StoreStatus read_frames =
      ForEachFrameToShare(store, range, [&](const FrameToShare& frame) { frames.push_back(frame); });
  if (!read_frames.ok) {
    err << "vorsta-archive: " << read_frames.error << '\n';
    return 1;
  }
  int64_t added = 0;
  for (const FrameToShare& frame : frames) {
    // Each frame is queued for every server set; added sums what the queue reports as new.
    const EnqueueResult result = store.Shares().Enqueue(frame, settings.servers);
    if (!result.ok) {
      err << "vorsta-archive: " << result.error << '\n';
      return 1;
    }
    added += result.added;
  }
  // --wait counts from the start: a run that waited for another writer has that much less to retry in.
  std::optional<int64_t> retries_until_ms;
  // For example, a run started at T with --wait 60 keeps retrying until T + 60000 ms. Without
  // --wait there is no deadline, and the observer tells every retry as being for a later run.
  if (line.wait) retries_until_ms = started_ms + int64_t{*line.wait} * 1000;
  SystemShareClock clock;
  ReportingObserver observer(err, retries_until_ms);
  ShareSender sender(store.Shares(), settings, clock, &observer);
  // A non-empty answer from SendWaiting ends the command with 1 before any counts are printed.
  if (const std::string refused = sender.SendWaiting(retries_until_ms); !refused.empty()) {
    err << "vorsta-archive: " << refused << '\n';
    return 1;
  }
  out << added << " frames newly queued\n";
  const int64_t now_ms = clock.NowMs();
  bool any_failing = false;
  for (const std::string& server : settings.servers) {
    const ServerShown shown = PrintServer(store.Shares(), server, now_ms, out, err);
    if (!shown.ok) return 1;
    any_failing = any_failing || shown.failing;
  }
  // Frames are kept after a failure, but the command still ends with 1 so that scripts see that
  // they did not go.
  if (any_failing) {
    err << "vorsta-archive: frames still wait after a failure: a later run sends them once their next try "
           "is due ('share --wait SECONDS' keeps a run trying)\n";
    return 1;
  }
  return 0;
}

}  // namespace vorsta
