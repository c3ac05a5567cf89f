// A synthetic VORSTA pass over the station QZ9XQ on 2015-02-25 from 13:20 UTC: the satellite's
// physical state every 10 s (power, temperatures, spin, magnetic field, counters) turned into the
// raw beacon fields, and the station's view of it. Deterministic for a given seed.
#pragma once

#include <cstdint>
#include <vector>

#include "support/beacon_encoder.h"

namespace vorsta::samples {

// Acquisition of signal 13:19:55 UTC, loss of signal ten minutes later.
inline constexpr int64_t kAosSeconds = 1424870395;
inline constexpr int kPassSeconds = 600;
inline constexpr int kBeaconCount = 60;
inline constexpr int kBeaconInterval = 10;  // seconds
inline constexpr int64_t kFirstBeaconSeconds = kAosSeconds + 10;

struct StationView {
  double azimuth;       // degrees
  double elevation;     // degrees
  double illumination;  // percent of the satellite in sunlight
};

struct PassBeacon {
  int64_t received_ms;  // reception time, milliseconds since 1970 (UTC)
  BeaconRawValues raw;
};

// Where the station sees the satellite, t seconds after acquisition.
StationView ViewAt(double t);

// The beacons of the pass in the order received.
std::vector<PassBeacon> SimulatePass(uint32_t seed);

}  // namespace vorsta::samples
