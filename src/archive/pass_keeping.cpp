#include "archive/pass_keeping.h"

#include <algorithm>

#include "archive/archive.h"

namespace vorsta {

namespace {

// Changed times further apart than this are brought up to date one group at a time, so that a keep of
// beacons from two ends of the mission does not read the years between them.
constexpr int64_t kGroupGapSeconds = 86400;

}  // namespace

void PassBuilder::EndPass() {
  if (passes_.empty()) return;
  PassRow& pass = passes_.back();
  for (const std::string& station : stations_) {
    if (station.empty()) continue;
    if (!pass.stations.empty()) pass.stations += ',';
    pass.stations += station;
  }
  pass.sources = static_cast<int64_t>(sources_.size());
  stations_.clear();
  sources_.clear();
}

void PassBuilder::Add(const TimedReception& reception) {
  if (passes_.empty() || reception.time - passes_.back().end > kPassGapSeconds) {
    EndPass();
    passes_.push_back({reception.time, reception.time, 0, {}, 0});
  }
  PassRow& pass = passes_.back();
  pass.end = reception.time;
  // A beacon's receptions come together: it is counted once.
  if (pass.beacons == 0 || reception.beacon != last_beacon_) ++pass.beacons;
  last_beacon_ = reception.beacon;
  if (stations_.find(reception.station) == stations_.end()) stations_.emplace(reception.station);
  sources_.insert(reception.source);
}

std::vector<PassRow> PassBuilder::Finish() {
  EndPass();
  return std::move(passes_);
}

std::string UpdatePasses(PassStore& store, std::vector<int64_t> changed_times) {
  std::sort(changed_times.begin(), changed_times.end());
  changed_times.erase(std::unique(changed_times.begin(), changed_times.end()), changed_times.end());
  std::vector<PassRow> old_passes;
  for (size_t first = 0; first < changed_times.size();) {
    size_t last = first;
    while (last + 1 < changed_times.size() &&
           changed_times[last + 1] - changed_times[last] <= kGroupGapSeconds)
      ++last;
    // The passes a changed time could join, split or end: those within the gap of it.
    int64_t from = changed_times[first];
    int64_t to = changed_times[last];
    old_passes.clear();
    if (std::string error = store.PassesNear(from - kPassGapSeconds, to + kPassGapSeconds, old_passes);
        !error.empty()) {
      return error;
    }
    for (const PassRow& pass : old_passes) {
      from = std::min(from, pass.start);
      to = std::max(to, pass.end);
    }
    PassBuilder builder;
    if (std::string error =
            store.TimedReceptions(from, to, [&](const TimedReception& reception) { builder.Add(reception); });
        !error.empty()) {
      return error;
    }
    const std::vector<PassRow> new_passes = builder.Finish();
    if (std::string error = store.ReplacePasses(old_passes, new_passes); !error.empty()) return error;
    first = last + 1;
  }
  return {};
}

void ComparePasses(std::span<const PassRow> kept, std::span<const PassRow> derived,
                   const std::function<void(std::string)>& problem) {
  const auto text = [](const PassRow& pass) {
    return std::to_string(pass.start) + ".." + std::to_string(pass.end) + " (" +
           std::to_string(pass.beacons) + " beacons, stations '" + pass.stations + "', " +
           std::to_string(pass.sources) + " sources)";
  };
  size_t i = 0;
  size_t j = 0;
  while (i < kept.size() || j < derived.size()) {
    const bool same = i < kept.size() && j < derived.size() && kept[i].start == derived[j].start;
    if (same) {
      const PassRow& a = kept[i++];
      const PassRow& b = derived[j++];
      if (a.end != b.end || a.beacons != b.beacons || a.stations != b.stations || a.sources != b.sources)
        problem("pass " + text(a) + " should be " + text(b));
    } else if (j == derived.size() || (i < kept.size() && kept[i].start < derived[j].start)) {
      problem("pass " + text(kept[i++]) + " has no beacons");
    } else {
      problem("pass " + text(derived[j++]) + " is missing from the pass table");
    }
  }
}

std::vector<std::string> SplitStations(std::string_view stations) {
  std::vector<std::string> names;
  while (!stations.empty()) {
    const size_t comma = stations.find(',');
    names.emplace_back(stations.substr(0, comma));
    if (comma == std::string_view::npos) break;
    stations.remove_prefix(comma + 1);
  }
  return names;
}

}  // namespace vorsta
