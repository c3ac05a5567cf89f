/*
 * Turns what a reception reports into what the archive keeps: the time a beacon is placed at, a
 * name escaped to valid UTF-8, and whether a satellite clock may be trusted. ClockSample keeps a
 * bounded, evenly spaced sample of channel-0 clocks per source. TrustSatelliteClocks first adds a
 * batch's clocks to that sample and only then judges each untimed beacon against its source's
 * median. PlaceBeacon later reads the clock_trusted flag that this sets.
 */
#include "archive/archive_store.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

namespace vorsta {

namespace {

// The satellite clock counts unsigned 32-bit seconds; anything else is not a clock reading.
constexpr double kLastClockSecond = 4294967295.0;

// Floors to whole seconds: 12.7 gives 12, while NaN, negatives and values past 2^32-1 give none.
std::optional<int64_t> ClockOf(const std::array<double, kChannelCount>& value) {
  const double clock = value[0];
  if (std::isfinite(clock) && clock >= 0 && clock <= kLastClockSecond)
    return static_cast<int64_t>(std::floor(clock));
  return std::nullopt;
}

}  // namespace

SatellitePosition StoredPosition(double az, double el, double illum) {
  // A real position of exactly 0, 0, 0 is stored as not received.
  const bool received = az != 0 || el != 0 || illum != 0;
  return {az, el, illum, received ? PositionSource::kReceived : PositionSource::kNone};
}

std::string KeptName(std::string_view name) {
  std::string kept;
  kept.reserve(name.size());
  size_t i = 0;
  while (i < name.size()) {
    const auto byte = static_cast<unsigned char>(name[i]);
    // The length of a well-formed UTF-8 sequence starting here, 0 when there is none.
    size_t length = 0;
    if (byte < 0x80) {
      length = 1;
    } else if (byte >= 0xC2 && byte <= 0xDF) {
      length = 2;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      length = 3;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      length = 4;
    }
    // A sequence running past the end is invalid, and each continuation byte must be 10xxxxxx.
    bool valid = length > 0 && i + length <= name.size();
    for (size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
    }
    if (valid && length >= 3) {
      const auto second = static_cast<unsigned char>(name[i + 1]);
      // Overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
      if ((byte == 0xE0 && second < 0xA0) || (byte == 0xED && second > 0x9F) ||
          (byte == 0xF0 && second < 0x90) || (byte == 0xF4 && second > 0x8F)) {
        valid = false;
      }
    }
    if (valid) {
      kept.append(name.substr(i, length));
      i += length;
    } else {
      // Escapes only the offending byte and resumes at the next one: a trailing Latin-1 0xE9
      // becomes the four characters \xE9.
      constexpr char kHex[] = "0123456789ABCDEF";
      kept += "\\x";
      kept += kHex[byte >> 4];
      kept += kHex[byte & 0xF];
      ++i;
    }
  }
  return kept;
}

bool IsStationName(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

PeriodBeacon PlaceBeacon(const Reception& reception, const std::array<double, kChannelCount>& value,
                         bool clock_trusted) {
  // A reception time wins even over a trusted clock; an untrusted or unreadable clock yields time
  // 0 with kNone.
  if (reception.unix_time) return {0, *reception.unix_time, TimeSource::kReception};
  if (const auto clock = ClockOf(value); clock && clock_trusted)
    return {0, *clock, TimeSource::kSatelliteClock};
  return {0, 0, TimeSource::kNone};
}

void ClockSample::Add(std::string_view source, int64_t clock) {
  // A few thousand clocks spread evenly over the log give its median closely enough to tell a
  // clock a month off.
  constexpr size_t kMaxClocks = 4096;
  auto it = sources_.find(source);
  if (it == sources_.end()) it = sources_.emplace(std::string(source), OfSource{}).first;
  OfSource& of_source = it->second;
  // seen counts every clock offered, but only every stride-th is stored.
  if (of_source.seen++ % of_source.stride != 0) return;
  of_source.clocks.push_back(clock);
  if (of_source.clocks.size() < kMaxClocks) return;
  // Full: every other clock goes, and from now on every other one is taken.
  for (size_t i = 0; i < of_source.clocks.size() / 2; ++i) of_source.clocks[i] = of_source.clocks[2 * i];
  of_source.clocks.resize(of_source.clocks.size() / 2);
  of_source.stride *= 2;
}

std::optional<int64_t> ClockSample::Median(std::string_view source) const {
  const auto it = sources_.find(source);
  if (it == sources_.end() || it->second.clocks.empty()) return std::nullopt;
  std::vector<int64_t> clocks = it->second.clocks;
  // Works on a copy because nth_element reorders and Median is const; an even count gives the
  // upper middle.
  const auto middle = clocks.begin() + static_cast<std::ptrdiff_t>(clocks.size() / 2);
  std::nth_element(clocks.begin(), middle, clocks.end());
  return *middle;
}

void TrustSatelliteClocks(std::span<BeaconToKeep> beacons, int64_t now, ClockSample& sample) {
  // Adds every clock of the batch, timed beacons included, before judging, so a first batch is
  // judged by a median that includes itself.
  for (const BeaconToKeep& beacon : beacons) {
    if (const auto clock = ClockOf(beacon.value)) sample.Add(beacon.reception.source, *clock);
  }
  // Keys are views into the beacons' source strings, valid only during this call; each source's
  // median is looked up once.
  std::map<std::string_view, std::optional<int64_t>> medians;
  for (BeaconToKeep& beacon : beacons) {
    if (beacon.reception.unix_time) continue;
    const auto clock = ClockOf(beacon.value);
    auto median = medians.find(beacon.reception.source);
    if (median == medians.end())
      median = medians.emplace(beacon.reception.source, sample.Median(beacon.reception.source)).first;
    // With a median of 1,000,000,000, a clock of 1,002,592,001 is one second beyond 30 days and is
    // not trusted; neither is any clock later than now.
    beacon.clock_trusted = clock && median->second && *clock <= now &&
                           *clock >= *median->second - kClockTrustSeconds &&
                           *clock <= *median->second + kClockTrustSeconds;
  }
}

// A fresh sample means the beacons are judged by this batch alone.
void TrustSatelliteClocks(std::span<BeaconToKeep> beacons, int64_t now) {
  ClockSample sample;
  TrustSatelliteClocks(beacons, now, sample);
}

}  // namespace vorsta
