/*
 * Keeps the pass table in step with the beacons. PassBuilder turns receptions handed over in time
 * order into pass rows, starting a new pass wherever two receptions are more than kPassGapSeconds
 * apart. PassChanges gathers the beacons and times a transaction changed. Its Write clusters those
 * times, fetches the passes near each cluster, derives that stretch again and swaps the rows
 * through PassStore. ReadPasses and ComparePasses read rows back, the latter reporting where the
 * table and passes derived afresh disagree.
 */
#include "archive/pass_keeping.h"

#include <algorithm>

#include "archive/archive.h"

namespace vorsta {

namespace {

// Changed times further apart than this are brought up to date one group at a time, so that a keep of
// beacons from two ends of the mission does not read the years between them.
constexpr int64_t kGroupGapSeconds = 86400;

}  // namespace

// Closes the last pass. Its stations come from the ordered set already sorted, are comma-joined
// and skip empty names; sources counts the distinct source ids seen since the pass began. Both
// sets are emptied for the next pass, and with no pass yet nothing happens.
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
  // EndPass runs before the new row is pushed, so the sets still describe the pass being closed; a
  // later reception that arrived out of time order would make the gap negative and wrongly extend
  // the pass.
  if (passes_.empty() || reception.time - passes_.back().end > kPassGapSeconds) {
    EndPass();
    passes_.push_back({reception.time, reception.time, 0, {}, 0});
  }
  PassRow& pass = passes_.back();
  pass.end = reception.time;
  // A beacon's receptions come together: it is counted once.
  if (pass.beacons == 0 || reception.beacon != last_beacon_) ++pass.beacons;
  last_beacon_ = reception.beacon;
  // The transparent comparator looks the string_view up directly, so a std::string is built only
  // for a station not yet in the set.
  if (stations_.find(reception.station) == stations_.end()) stations_.emplace(reception.station);
  sources_.insert(reception.source);
}

std::vector<PassRow> PassBuilder::Finish() {
  EndPass();
  return std::move(passes_);
}

void PassChanges::AddNew(const PeriodBeacon& placed, std::string_view station, int64_t source) {
  Fresh& fresh = fresh_[placed.id];
  fresh.beacon = placed;
  fresh.receptions.emplace_back(station, source);
}

void PassChanges::AddToNew(const PeriodBeacon& now, std::string_view station, int64_t source) {
  Fresh& fresh = fresh_[now.id];
  fresh.beacon = now;
  fresh.receptions.emplace_back(station, source);
}

std::string PassChanges::Write(PassStore& store) {
  // Every changed time, and whether a beacon kept before lies there.
  std::vector<std::pair<int64_t, bool>> changed;
  std::vector<TimedReception> fresh;
  for (const auto& [id, beacon] : fresh_) {
    // A beacon with no time belongs to no pass, so it neither marks a changed time nor gives
    // receptions.
    if (beacon.beacon.time_source == TimeSource::kNone) continue;
    changed.emplace_back(beacon.beacon.time, false);
    for (const auto& [station, source] : beacon.receptions)
      fresh.push_back({beacon.beacon.time, id, station, source});
  }
  for (const int64_t time : touched_) changed.emplace_back(time, true);
  std::sort(changed.begin(), changed.end());
  // Ordered by time, then beacon, so each beacon's receptions lie together, as PassBuilder's
  // counting of beacons needs.
  std::sort(fresh.begin(), fresh.end(), [](const TimedReception& a, const TimedReception& b) {
    return a.time != b.time ? a.time < b.time : a.beacon < b.beacon;
  });
  std::vector<PassRow> old_passes;
  // Changed times no more than a day apart form one group that is read and rebuilt at once: 1000,
  // 50000 and 200000 give the groups {1000, 50000} and {200000}.
  for (size_t first = 0; first < changed.size();) {
    size_t last = first;
    bool touched = changed[first].second;
    while (last + 1 < changed.size() && changed[last + 1].first - changed[last].first <= kGroupGapSeconds) {
      ++last;
      touched = touched || changed[last].second;
    }
    // The passes a changed time could join, split or end: those within the gap of it.
    int64_t from = changed[first].first;
    int64_t to = changed[last].first;
    old_passes.clear();
    // A pass reaching within kPassGapSeconds of the group could join it. Those passes are fetched
    // and the span widened to cover them wholly, so the rebuilt rows replace them exactly.
    if (std::string error = store.PassesNear(from - kPassGapSeconds, to + kPassGapSeconds, old_passes);
        !error.empty()) {
      return error;
    }
    for (const PassRow& pass : old_passes) {
      from = std::min(from, pass.start);
      to = std::max(to, pass.end);
    }
    PassBuilder builder;
    // The table holds a pass for every timed beacon, so no pass near means no kept beacon near.
    // The fresh receptions in [from, to], found by halving, are then the whole stretch.
    if (!touched && old_passes.empty()) {
      // No pass near and no beacon kept before changed: the new beacons are all there is.
      const auto begin = std::lower_bound(fresh.begin(), fresh.end(), from,
                                          [](const TimedReception& r, int64_t t) { return r.time < t; });
      for (auto it = begin; it != fresh.end() && it->time <= to; ++it) builder.Add(*it);
    } else if (std::string error = store.TimedReceptions(
                   from, to, [&](const TimedReception& reception) { builder.Add(reception); });
               !error.empty()) {
      return error;
    }
    if (std::string error = store.ReplacePasses(old_passes, builder.Finish()); !error.empty()) return error;
    first = last + 1;
  }
  fresh_.clear();
  touched_.clear();
  return {};
}

std::string ReadPasses(PassStore& store, const TimeRange& range, std::vector<Pass>& passes) {
  passes.clear();
  // PassesNear takes both bounds inclusively, so the half-open range becomes [from, to - 1]: [100,
  // 200) asks for passes ending at or after 100 and starting at or before 199.
  if (range.to <= range.from) return {};
  std::vector<PassRow> rows;
  if (std::string error = store.PassesNear(range.from, range.to - 1, rows); !error.empty()) return error;
  for (PassRow& row : rows)
    passes.push_back({row.start, row.end, row.beacons, SplitStations(row.stations), row.sources});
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
  // Walks both lists in step, which needs each ordered by start. Equal starts are compared field
  // by field. A kept row that comes first, or is left over, has no derived counterpart. A derived
  // row that comes first is absent from the table.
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
  // Empty text gives no names, empty names between commas are kept, and a trailing comma adds none
  // because the loop stops once the rest is empty: "a," gives just "a".
  while (!stations.empty()) {
    const size_t comma = stations.find(',');
    names.emplace_back(stations.substr(0, comma));
    if (comma == std::string_view::npos) break;
    stations.remove_prefix(comma + 1);
  }
  return names;
}

}  // namespace vorsta
