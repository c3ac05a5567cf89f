#include "cli/alarms_command.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>
#include <utility>

#include "archive/utc_time.h"
#include "cli/limits_check.h"
#include "export/value_text.h"
#include "ingest/number_text.h"
#include "ingest/printable_text.h"
#include "limits/alarm_csv.h"
#include "limits/limits_location.h"
#include "limits/load_states.h"

namespace vorsta {

namespace {

// The open ends of a range without --from or --to, as the other commands take them.
constexpr int64_t kEarliest = std::numeric_limits<int64_t>::min() / 2;
constexpr int64_t kLatest = std::numeric_limits<int64_t>::max() / 2;

// Values go through the watch in chunks: bounded memory whatever blocks the archive hands over.
constexpr size_t kChunkValues = 4096;
// The first span read back for the values before the range; each further one is four times longer.
constexpr int64_t kFirstLookBackSeconds = 86400;
// The alarms of one span of time are sorted before they are written: spans of about this many beacons
// keep the memory small even when every value of every limited channel is out of limits.
constexpr int64_t kWindowBeacons = 50000;
constexpr size_t kOutputBlock = 64 * 1024;
constexpr int64_t kFirstWindowSeconds = 7 * 86400;
constexpr int64_t kLongestWindowSeconds = int64_t{1000} * 366 * 86400;

// The next span: as long as should hold kWindowBeacons beacons at the rate of the last one, no less
// than a quarter and no more than four times the last, and a minute at least.
int64_t NextSpan(int64_t span, int64_t beacons) {
  const double wanted =
      static_cast<double>(span) * kWindowBeacons / static_cast<double>(std::max<int64_t>(beacons, 1));
  const int64_t longest = std::min(span * 4, kLongestWindowSeconds);
  const int64_t shortest = std::max<int64_t>(span / 4, 60);
  return wanted >= static_cast<double>(longest) ? longest : std::max(static_cast<int64_t>(wanted), shortest);
}

// Feeds the values of a channel's blocks to the watch, chunk by chunk, keeping its alarms.
class ChannelAlarmStream {
 public:
  ChannelAlarmStream(const ChannelLimits& limits, ChannelWatch& watch, std::vector<StreamAlarm>& alarms)
      : limits_(limits), watch_(watch), alarms_(alarms) {
    chunk_.reserve(kChunkValues);
  }

  void Add(std::span<const int64_t> times, std::span<const double> values) {
    for (size_t i = 0; i < times.size(); ++i) {
      chunk_.push_back({times[i], values[i]});
      if (chunk_.size() == kChunkValues) Flush();
    }
    count_ += static_cast<int64_t>(times.size());
  }
  void Flush() {
    AppendStreamAlarms(watch_, limits_, chunk_, alarms_);
    chunk_.clear();
  }
  int64_t Count() const { return count_; }

 private:
  const ChannelLimits& limits_;
  ChannelWatch& watch_;
  std::vector<StreamAlarm>& alarms_;
  std::vector<TimedValue> chunk_;
  int64_t count_ = 0;
};

// A run of violations that began before the range carries into it: the watch is given the last
// persistence - 1 values of the channel before `from` (a missing value neither breaks nor extends a
// run, so only values count), read back in ever longer spans until they are found or the archive has
// no earlier beacon. As many values as the persistence less one give the watch its whole state.
StoreStatus CarryRunInto(ArchiveStore& store, int channel, const ChannelLimits& limits, int64_t from,
                         ChannelWatch& watch) {
  const auto needed = static_cast<size_t>(std::max(limits.persistence, 1) - 1);
  if (needed == 0 || from <= kEarliest) return {};
  std::vector<double> before;
  for (int64_t span = kFirstLookBackSeconds;; span *= 4) {
    const int64_t start = from - kEarliest > span ? from - span : kEarliest;
    before.clear();
    const StoreStatus read = store.ForEachChannelValue(
        channel, {start, from}, [&](std::span<const int64_t>, std::span<const double> values) {
          for (const double value : values) {
            if (!std::isnan(value)) before.push_back(value);
          }
        });
    if (!read.ok) return read;
    if (before.size() >= needed || start == kEarliest || !store.BeaconTimeBefore(start)) break;
  }
  for (size_t i = before.size() - std::min(before.size(), needed); i < before.size(); ++i)
    watch.Push(before[i]);
  return {};
}

}  // namespace

ArchiveAlarmsScan ScanArchiveAlarms(ArchiveStore& store, const LimitSet& set, const TimeRange& range,
                                    const std::function<bool(std::span<const ArchiveAlarm>)>& alarms) {
  ArchiveAlarmsScan scan;
  struct Watched {
    int channel;
    const ChannelLimits* limits;
    ChannelWatch watch;
  };
  std::vector<Watched> watched;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const ChannelLimits* limits = set.Limits(channel);
    if (limits == nullptr) continue;
    watched.push_back({channel, limits, ChannelWatch(limits)});
    if (const StoreStatus carried = CarryRunInto(store, channel, *limits, range.from, watched.back().watch);
        !carried.ok) {
      scan.error = carried.error;
      return scan;
    }
  }

  std::vector<StreamAlarm> found;
  std::vector<ArchiveAlarm> window_alarms;
  // A set that limits nothing still reads one channel, so that the beacons are counted.
  const size_t reads = std::max<size_t>(watched.size(), 1);
  const std::optional<int64_t> first = store.BeaconTimeFrom(range.from);
  TimeRange window{first && *first < range.to ? *first : range.from, range.to};
  int64_t span = kFirstWindowSeconds;
  for (;;) {
    if (range.to - window.from > span) window.to = window.from + span;
    window_alarms.clear();
    int64_t beacons = 0;
    for (size_t i = 0; i < reads; ++i) {
      found.clear();
      std::optional<ChannelAlarmStream> stream;
      if (i < watched.size()) stream.emplace(*watched[i].limits, watched[i].watch, found);
      const int channel = i < watched.size() ? watched[i].channel : 0;
      const StoreStatus read = store.ForEachChannelValue(
          channel, window, [&](std::span<const int64_t> times, std::span<const double> values) {
            if (stream) stream->Add(times, values);
            if (i == 0) beacons += static_cast<int64_t>(times.size());
          });
      if (!read.ok) {
        scan.error = read.error;
        return scan;
      }
      if (stream) stream->Flush();
      for (const StreamAlarm& alarm : found) window_alarms.push_back({channel, alarm});
    }
    scan.beacons += beacons;
    // Each channel's alarms are in time order and the channels come in catalogue order: a stable sort
    // by time alone keeps catalogue order at one time.
    std::stable_sort(
        window_alarms.begin(), window_alarms.end(),
        [](const ArchiveAlarm& a, const ArchiveAlarm& b) { return a.alarm.time < b.alarm.time; });
    if (!window_alarms.empty() && !alarms(window_alarms)) break;
    if (window.to == range.to) break;
    // The next span begins at the next beacon, so that months without a pass cost nothing, and is
    // sized to hold about kWindowBeacons beacons. When the archive says there is no next beacon, the
    // last span reaches to the end of the range all the same: a read that fails is reported, and
    // beacons kept meanwhile are listed.
    const std::optional<int64_t> next = store.BeaconTimeFrom(window.to);
    window.from = next && *next < range.to ? *next : window.to;
    if (!next || *next >= range.to)
      span = range.to - window.from;
    else
      span = NextSpan(span, beacons);
    window.to = range.to;
  }
  scan.ok = true;
  return scan;
}

namespace {

// The names of the sets of a file, for the message about a set it lacks.
std::string SetNames(const LimitSets& sets) {
  std::string names;
  for (const LimitSet& set : sets.sets) names += (names.empty() ? "\"" : ", \"") + set.name + "\"";
  return names;
}

// "2015-02-25T13:20:45Z;Battery Volt;6.20;red_low;6.4;red;battery"
void AppendAlarmLine(std::string& out, const ArchiveAlarm& entry, const LimitSet& set, char decimal) {
  const StreamAlarm& alarm = entry.alarm;
  out += IsoUtcText(alarm.time);
  out += ';';
  AppendCsvField(out, kChannelCatalogue[static_cast<size_t>(entry.channel)].name);
  out += ';';
  AppendTwoDecimals(out, alarm.value, decimal);
  out += ';';
  out += LimitKindName(alarm.limit);
  out += ';';
  out += FormatGeneralNumber(alarm.limit_value, decimal);
  out += ';';
  out += StateName(alarm.state);
  out += ';';
  const ChannelLimits* limits = set.Limits(entry.channel);
  // The list is shown on a terminal as often as not: the note's control characters go.
  AppendCsvField(out, limits != nullptr ? PrintableText(limits->note) : std::string());
  out += '\n';
}

}  // namespace

int RunAlarms(const AlarmsRequest& request, const std::function<ArchiveOpenResult()>& open_archive,
              std::ostream& out, std::ostream& err) {
  // The set --set names wins over the file's "active" one, which is then not looked at.
  const LimitsRead read =
      LoadLimits(request.limits, request.set ? ActiveSet::kChosenByCaller : ActiveSet::kFromFile);
  if (!read.limits) {
    err << "vorsta-archive: " << read.error << '\n';
    return 1;
  }
  const LimitSet* set = request.set ? read.limits->Find(*request.set) : &read.limits->Active();
  if (set == nullptr) {
    err << PrintableText("vorsta-archive: no limit set \"" + *request.set + "\" in " + read.path +
                         " (it holds " + SetNames(*read.limits) + ")")
        << '\n';
    return 2;
  }
  const ArchiveOpenResult opened = open_archive();
  if (!opened.store) {
    err << "vorsta-archive: " << opened.error << '\n';
    return 1;
  }
  std::array<bool, kChannelCount> out_of_limits{};
  std::array<bool, kChannelCount> red{};
  std::string text = "UTC;channel;value;limit;limit value;state;note\n";
  const ArchiveAlarmsScan scan =
      ScanArchiveAlarms(*opened.store, *set, {request.from.value_or(kEarliest), request.to.value_or(kLatest)},
                        [&](std::span<const ArchiveAlarm> alarms) {
                          for (const ArchiveAlarm& alarm : alarms) {
                            const auto channel = static_cast<size_t>(alarm.channel);
                            out_of_limits[channel] = true;
                            red[channel] = red[channel] || alarm.alarm.state == LimitState::kRed;
                            AppendAlarmLine(text, alarm, *set, request.decimal_separator);
                            if (text.size() >= kOutputBlock) {
                              out << text;
                              text.clear();
                            }
                          }
                          return out.good();
                        });
  out << text << std::flush;
  if (!scan.ok) {
    err << "vorsta-archive: " << scan.error << "; the alarm list is incomplete\n";
    return 1;
  }
  if (!out.good()) {
    err << "vorsta-archive: the alarm list could not be written\n";
    return 1;
  }

  const auto channels = static_cast<int>(std::count(out_of_limits.begin(), out_of_limits.end(), true));
  const auto red_channels = static_cast<int>(std::count(red.begin(), red.end(), true));
  err << PrintableText("limits \"" + set->name + "\" (" + read.path + "): ")
      << ChannelsOutOfLimitsText(channels) << " in " << scan.beacons
      << (scan.beacons == 1 ? " beacon" : " beacons");
  if (channels > 0) err << ", " << red_channels << " red";
  err << '\n';
  return red_channels > 0 ? kRedLimitExitStatus : 0;
}

}  // namespace vorsta
