// Beacons for the archive tests: real frames from the beacon encoder, whose channel values the test
// sets directly (the archive keeps what it is given).
#pragma once

#include <optional>
#include <string>

#include "archive/archive_store.h"
#include "support/beacon_encoder.h"

namespace vorsta {

inline constexpr int64_t kPassStart = 1424870405;  // 2015-02-25 13:20:05 UTC

// Beacon n: the satellite clock a second behind kPassStart + 10 n, channel c holding n + c / 4.
inline BeaconToKeep TestBeacon(int n, std::optional<int64_t> time, const std::string& source = "pass.kss",
                               const std::string& station = "QZ9XQ") {
  BeaconRawValues raw{};
  raw[0] = kPassStart - 1 + 10 * n;
  raw[1] = n;
  BeaconToKeep beacon;
  beacon.frame = EncodeBeaconFrame(raw);
  for (int c = 0; c < kChannelCount; ++c) beacon.value[static_cast<size_t>(c)] = n + c / 4.0;
  beacon.value[0] = static_cast<double>(raw[0]);
  beacon.value[kSatAzChannel] = beacon.value[kSatElChannel] = beacon.value[kSatIllumChannel] = 0;
  beacon.reception = {time, station, source, SourceKind::kKissLog, {}};
  return beacon;
}

}  // namespace vorsta
