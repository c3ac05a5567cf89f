// Lossless packing of the columns of an archive piece: the beacons (id, time, how the time is known)
// and the values of one channel, in the beacons' order. A value is kept in its shortest exact form: a
// whole number of units, tenths ... ten-thousandths, a binary fraction, or its 8 bytes; missing (NaN) in one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorsta {

// How a beacon's archive time was found.
enum class TimeSource : uint8_t {
  kReception = 0,       // the earliest reception time a source knew
  kSatelliteClock = 1,  // no reception time: the satellite's clock (channel 0)
  kNone = 2,            // neither: placed at 1970-01-01 00:00:00
};

struct PeriodBeacon {
  int64_t id = 0;
  int64_t time = 0;  // Unix seconds, UTC
  TimeSource time_source = TimeSource::kReception;
};

// Appends the packed beacons to out; unpacking gives them back, or nothing for damaged bytes.
void PackBeacons(std::span<const PeriodBeacon> beacons, std::string& out);
std::optional<std::vector<PeriodBeacon>> UnpackBeacons(std::span<const uint8_t> bytes);
// How many beacons packed beacons hold, read from their first bytes; none for damaged bytes.
std::optional<uint64_t> PackedBeaconCount(std::span<const uint8_t> first_bytes);

void PackValues(std::span<const double> values, std::string& out);
// Unpacks into out (cleared first); false for damaged bytes.
bool UnpackValues(std::span<const uint8_t> bytes, std::vector<double>& out);

}  // namespace vorsta
