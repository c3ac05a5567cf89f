/*
 * Holds a period's beacons in memory as parallel columns and plans which pieces a transaction
 * writes. PeriodColumns marks removed beacons in place and keeps an id index built lazily; holes
 * are dropped and order restored only in Sort. PeriodChanges keeps, per period, the pieces listed
 * once. New beacons are collected unloaded, but any change to a kept beacon loads every piece.
 * Write then appends, merges or rewrites each period through PieceStore, and clears the plan only
 * when every write succeeded.
 */
#include "archive/period_columns.h"

#include <algorithm>
#include <ctime>
#include <numeric>

namespace vorsta {

namespace {

// A removed beacon's place until the columns are sorted again.
constexpr int64_t kRemovedId = INT64_MIN;
// Pieces a period takes as they come before WriteAppended starts merging new beacons into its last
// pieces.
constexpr size_t kFreePieces = 8;

}  // namespace

void PeriodColumns::Clear() {
  beacons.clear();
  for (std::vector<double>& column : values) column.clear();
  index_.clear();
  indexed_ = false;
  removed_ = 0;
}

void PeriodColumns::Add(const PeriodBeacon& beacon, const std::array<double, kChannelCount>& value) {
  // The index is kept current only once built, otherwise Find builds it later. Order is not kept
  // here: Sort must run before the columns are read by range or written.
  if (indexed_) index_[beacon.id] = beacons.size();
  beacons.push_back(beacon);
  for (size_t c = 0; c < values.size(); ++c) values[c].push_back(value[c]);
}

void PeriodColumns::Append(const PeriodColumns& more) {
  for (size_t i = 0; i < more.beacons.size(); ++i) {
    if (more.beacons[i].id == kRemovedId) continue;
    if (indexed_) index_[more.beacons[i].id] = beacons.size();
    beacons.push_back(more.beacons[i]);
    for (size_t c = 0; c < values.size(); ++c) values[c].push_back(more.values[c][i]);
  }
}

std::optional<size_t> PeriodColumns::Find(int64_t id) {
  // Built from every place still holding a beacon; if an id sat in two places, the later place
  // would win.
  if (!indexed_) {
    index_.clear();
    index_.reserve(beacons.size());
    for (size_t i = 0; i < beacons.size(); ++i) {
      if (beacons[i].id != kRemovedId) index_[beacons[i].id] = i;
    }
    indexed_ = true;
  }
  const auto it = index_.find(id);
  if (it == index_.end()) return std::nullopt;
  return it->second;
}

std::array<double, kChannelCount> PeriodColumns::Remove(size_t index) {
  std::array<double, kChannelCount> value{};
  for (size_t c = 0; c < values.size(); ++c) value[c] = values[c][index];
  if (indexed_) index_.erase(beacons[index].id);
  // The place is only marked, not erased, so positions the index holds for other beacons stay
  // valid. Size subtracts removed_, and Sort drops the place.
  beacons[index].id = kRemovedId;
  ++removed_;
  return value;
}

void PeriodColumns::Sort() {
  std::vector<size_t> order;
  order.reserve(Size());
  for (size_t i = 0; i < beacons.size(); ++i) {
    if (beacons[i].id != kRemovedId) order.push_back(i);
  }
  const auto earlier = [this](size_t a, size_t b) {
    return beacons[a].time != beacons[b].time ? beacons[a].time < beacons[b].time
                                              : beacons[a].id < beacons[b].id;
  };
  if (removed_ == 0 && std::is_sorted(order.begin(), order.end(), earlier)) return;
  std::sort(order.begin(), order.end(), earlier);
  std::vector<PeriodBeacon> sorted_beacons;
  sorted_beacons.reserve(order.size());
  for (const size_t i : order) sorted_beacons.push_back(beacons[i]);
  beacons = std::move(sorted_beacons);
  // One buffer serves every channel: after the swap it holds the old column, and resizing readies
  // it for the next.
  std::vector<double> column(order.size());
  for (std::vector<double>& values_of_channel : values) {
    for (size_t i = 0; i < order.size(); ++i) column[i] = values_of_channel[order[i]];
    values_of_channel.swap(column);
    column.resize(order.size());
  }
  removed_ = 0;
  indexed_ = false;
  index_.clear();
}

bool PeriodColumns::ForEachBeacon(const TimeRange& range, ArchivedBeacon& beacon,
                                  const std::function<bool(const ArchivedBeacon&)>& callback) const {
  // The first beacon of the range, found by halving: a pass is a small part of its day.
  const auto first = std::lower_bound(beacons.begin(), beacons.end(), range.from,
                                      [](const PeriodBeacon& kept, int64_t t) { return kept.time < t; });
  // Stops at the first beacon at or past range.to. The one beacon object is refilled for each call
  // rather than built anew.
  for (auto i = static_cast<size_t>(first - beacons.begin()); i < beacons.size(); ++i) {
    const PeriodBeacon& kept = beacons[i];
    if (kept.time >= range.to) break;
    beacon.id = kept.id;
    beacon.time = kept.time;
    beacon.time_source = kept.time_source;
    for (size_t c = 0; c < values.size(); ++c) beacon.value[c] = values[c][i];
    if (!callback(beacon)) return false;
  }
  return true;
}

Leftover WhatIsLeft(std::span<const ReceptionLeft> receptions) {
  Leftover left;
  bool positioned = false;
  // Receptions (500, forgotten), (700, no position) and (600, received position P) give remaining
  // true, earliest 600 and P. If all are forgotten, remaining stays false with no time and a
  // default position.
  for (const ReceptionLeft& reception : receptions) {
    if (reception.forgotten) continue;
    left.remaining = true;
    if (reception.time && (!left.earliest || *reception.time < *left.earliest))
      left.earliest = reception.time;
    const SatellitePosition& p = reception.position;
    if (!positioned && p.source == PositionSource::kReceived) {
      left.position = p;
      positioned = true;
    }
  }
  return left;
}

PeriodChanges::Change* PeriodChanges::Period(int64_t period, std::string& error) {
  const auto it = periods_.find(period);
  // A period's pieces are listed once per plan. Later calls return the same Change, whose address
  // survives further periods being added since std::map never moves its elements.
  if (it != periods_.end()) return &it->second;
  Change& change = periods_[period];
  error = store_.ListPieces(period, change.pieces);
  return error.empty() ? &change : nullptr;
}

PeriodChanges::Change* PeriodChanges::Loaded(int64_t period, std::string& error) {
  Change* change = Period(period, error);
  if (change == nullptr || change->loaded) return change;
  // Kept pieces load first, then the beacons added while unloaded; from here on AddNew puts new
  // beacons straight into all.
  for (const PieceRow& piece : change->pieces) {
    error = store_.LoadPiece(piece, change->all);
    if (!error.empty()) return nullptr;
  }
  change->all.Append(change->added);
  change->added.Clear();
  change->loaded = true;
  return change;
}

std::string PeriodChanges::AddNew(const PeriodBeacon& beacon,
                                  const std::array<double, kChannelCount>& value) {
  std::string error;
  Change* change = Period(PeriodOf(beacon.time), error);
  if (change == nullptr) return error;
  (change->loaded ? change->all : change->added).Add(beacon, value);
  return {};
}

std::string PeriodChanges::ApplyReception(PeriodBeacon& known, const Reception& reception) {
  const SatellitePosition& position = reception.position;
  const bool has_position = position.source == PositionSource::kReceived;
  // Any reception time beats a time from the satellite clock or from none; another reception time
  // is beaten only by a strictly earlier one. With neither a position nor an earlier time, nothing
  // is loaded.
  const bool earlier = reception.unix_time &&
                       (known.time_source != TimeSource::kReception || *reception.unix_time < known.time);
  if (!has_position && !earlier) return {};
  std::string error;
  Change* change = Loaded(PeriodOf(known.time), error);
  if (change == nullptr) return error;
  PeriodColumns& columns = change->all;
  const auto index = columns.Find(known.id);
  if (!index) return "beacon " + std::to_string(known.id) + " is missing from its day's channels";
  if (has_position) {
    const auto at = [&](int channel) -> double& {
      return columns.values[static_cast<size_t>(channel)][*index];
    };
    // All three channels at zero stand for no position yet; a position known before is never
    // replaced.
    if (at(kSatAzChannel) == 0 && at(kSatElChannel) == 0 && at(kSatIllumChannel) == 0) {
      at(kSatAzChannel) = position.az;
      at(kSatElChannel) = position.el;
      at(kSatIllumChannel) = position.illum;
    }
  }
  if (!earlier) return {};
  // The position is written before Remove, so the moved channels carry it. A beacon at 86400
  // (period 1) with a reception at 86399 leaves period 1's columns for period 0's.
  const PeriodBeacon moved{known.id, *reception.unix_time, TimeSource::kReception};
  const auto value = columns.Remove(*index);
  Change* target = Loaded(PeriodOf(moved.time), error);
  if (target == nullptr) return error;
  target->all.Add(moved, value);
  known = moved;
  return {};
}

std::string PeriodChanges::Reshape(PeriodBeacon& known, bool remaining, std::optional<int64_t> earliest,
                                   const SatellitePosition& position) {
  std::string error;
  Change* change = Loaded(PeriodOf(known.time), error);
  if (change == nullptr) return error;
  const auto index = change->all.Find(known.id);
  if (!index) return "beacon " + std::to_string(known.id) + " is missing from its day's channels";
  std::array<double, kChannelCount> value = change->all.Remove(*index);
  // With no reception left the beacon stays removed; its empty place is dropped when the period is
  // sorted for writing.
  if (!remaining) return {};
  value[kSatAzChannel] = position.az;
  value[kSatElChannel] = position.el;
  value[kSatIllumChannel] = position.illum;
  Reception left;
  left.unix_time = earliest;
  // No log's median to weigh the clock against here: a clock ahead of this moment is not trusted.
  PeriodBeacon placed = PlaceBeacon(left, value, value[0] <= static_cast<double>(std::time(nullptr)));
  placed.id = known.id;
  Change* target = Loaded(PeriodOf(placed.time), error);
  if (target == nullptr) return error;
  target->all.Add(placed, value);
  known = placed;
  return {};
}

std::string PeriodChanges::WriteAppended(int64_t period, Change& change) {
  PeriodColumns& added = change.added;
  added.Sort();
  // A period takes a few pieces as they come (an import of logs in time order adds one or two a day);
  // beyond them, a new piece is merged with the last ones while they are no more than twice its size,
  // so that the pieces' sizes fall by halves: a day of a live session holds a few dozen at most, and
  // each beacon is rewritten a few times, never once per transaction.
  while (change.pieces.size() >= kFreePieces &&
         change.pieces.back().count <= 2 * static_cast<int64_t>(added.Size())) {
    // With eight pieces, the last holding 20, and 15 new beacons, 20 <= 30 merges them into 35 and
    // leaves seven pieces, so the loop stops. Had the last held 100, the 15 would become a ninth
    // piece. Merged columns stay in time order because Write sends here only beacons at or after
    // the last piece's last time.
    const PieceRow last = change.pieces.back();
    PeriodColumns merged;
    if (std::string error = store_.LoadPiece(last, merged); !error.empty()) return error;
    merged.Append(added);
    added = std::move(merged);
    if (std::string error = store_.DeletePiece(last); !error.empty()) return error;
    change.pieces.pop_back();
  }
  return store_.WritePiece(period, added);
}

std::string PeriodChanges::Write() {
  for (auto& [period, change] : periods_) {
    if (!change.loaded) {
      if (change.added.Empty()) continue;
      change.added.Sort();
      // New beacons after every kept one (ties go by id, and theirs are the highest) follow as a piece.
      if (change.pieces.empty() || change.added.beacons.front().time >= change.pieces.back().last_time) {
        if (std::string error = WriteAppended(period, change); !error.empty()) return error;
        continue;
      }
      // New beacons fall among kept ones, so the period is loaded, which takes them into all, and
      // is rewritten whole below.
      std::string error;
      if (Loaded(period, error) == nullptr) return error;
    }
    // Every listed piece is deleted and the sorted columns written as one piece; a period every
    // beacon left keeps no piece.
    for (const PieceRow& piece : change.pieces) {
      if (std::string error = store_.DeletePiece(piece); !error.empty()) return error;
    }
    if (change.all.Empty()) continue;
    change.all.Sort();
    if (std::string error = store_.WritePiece(period, change.all); !error.empty()) return error;
  }
  // Reached only when every period was written; an error above returns with the plan still held.
  periods_.clear();
  return {};
}

}  // namespace vorsta
