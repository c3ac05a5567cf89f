#include "archive/period_columns.h"

#include <algorithm>
#include <numeric>

namespace vorsta {

std::optional<size_t> PeriodColumns::Find(int64_t id) const {
  for (size_t i = 0; i < beacons.size(); ++i) {
    if (beacons[i].id == id) return i;
  }
  return std::nullopt;
}

void PeriodColumns::Add(const PeriodBeacon& beacon, const std::array<double, kChannelCount>& value) {
  beacons.push_back(beacon);
  for (size_t c = 0; c < values.size(); ++c) values[c].push_back(value[c]);
  dirty = true;
}

std::array<double, kChannelCount> PeriodColumns::Remove(size_t index) {
  std::array<double, kChannelCount> value{};
  beacons.erase(beacons.begin() + static_cast<std::ptrdiff_t>(index));
  for (size_t c = 0; c < values.size(); ++c) {
    value[c] = values[c][index];
    values[c].erase(values[c].begin() + static_cast<std::ptrdiff_t>(index));
  }
  dirty = true;
  return value;
}

void PeriodColumns::Sort() {
  std::vector<size_t> order(beacons.size());
  std::iota(order.begin(), order.end(), size_t{0});
  const auto earlier = [this](size_t a, size_t b) {
    return beacons[a].time != beacons[b].time ? beacons[a].time < beacons[b].time
                                              : beacons[a].id < beacons[b].id;
  };
  if (std::is_sorted(order.begin(), order.end(), earlier)) return;
  std::sort(order.begin(), order.end(), earlier);
  std::vector<PeriodBeacon> sorted_beacons;
  sorted_beacons.reserve(order.size());
  for (const size_t i : order) sorted_beacons.push_back(beacons[i]);
  beacons = std::move(sorted_beacons);
  std::vector<double> column(order.size());
  for (std::vector<double>& values_of_channel : values) {
    for (size_t i = 0; i < order.size(); ++i) column[i] = values_of_channel[order[i]];
    values_of_channel.swap(column);
  }
}

bool PeriodColumns::ForEachBeacon(const TimeRange& range, ArchivedBeacon& beacon,
                                  const std::function<bool(const ArchivedBeacon&)>& callback) const {
  for (size_t i = 0; i < beacons.size(); ++i) {
    const PeriodBeacon& kept = beacons[i];
    if (kept.time < range.from || kept.time >= range.to) continue;
    beacon.id = kept.id;
    beacon.time = kept.time;
    beacon.time_source = kept.time_source;
    for (size_t c = 0; c < values.size(); ++c) beacon.value[c] = values[c][i];
    if (!callback(beacon)) return false;
  }
  return true;
}

std::optional<PeriodBeacon> ApplyReception(const PeriodBeacon& known, const Reception& reception,
                                           const std::function<PeriodColumns*(int64_t)>& period) {
  PeriodColumns* columns = period(PeriodOf(known.time));
  if (columns == nullptr) return std::nullopt;
  const auto index = columns->Find(known.id);
  if (!index) return std::nullopt;
  const SatellitePosition& position = reception.position;
  if (position.az != 0 || position.el != 0 || position.illum != 0) {
    const auto at = [&](int channel) -> double& {
      return columns->values[static_cast<size_t>(channel)][*index];
    };
    if (at(kSatAzChannel) == 0 && at(kSatElChannel) == 0 && at(kSatIllumChannel) == 0) {
      at(kSatAzChannel) = position.az;
      at(kSatElChannel) = position.el;
      at(kSatIllumChannel) = position.illum;
      columns->dirty = true;
    }
  }
  const bool earlier = reception.unix_time &&
                       (known.time_source != TimeSource::kReception || *reception.unix_time < known.time);
  if (!earlier) return known;
  const PeriodBeacon moved{known.id, *reception.unix_time, TimeSource::kReception};
  const auto value = columns->Remove(*index);
  PeriodColumns* target = period(PeriodOf(moved.time));
  if (target == nullptr) return std::nullopt;
  target->Add(moved, value);
  return moved;
}

}  // namespace vorsta
