// KISS streams of a pass as a TNC sends them, built with the beacon encoder, and the comparison of
// record stores, shared by the live tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "decode/beacon_encoder.h"
#include "decode/record_store.h"

namespace vorsta {

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes& out, const Bytes& part) { out.insert(out.end(), part.begin(), part.end()); }

// Every channel a random raw value: FEND and FESC bytes turn up in most beacons.
inline Bytes RandomBeaconFrame(std::mt19937& random) {
  BeaconRawValues raw{};
  for (int64_t& value : raw) value = static_cast<int64_t>(random());
  return EncodeBeaconFrame(raw);
}

// A pass of `beacons` beacons: an info frame first and every fifth beacon, a gr-satellites time
// stamp before each beacon (every one when stamp_all, else all but every third), and a frame to
// another station now and then, which the beacon test passes over.
inline Bytes RecordedPass(uint32_t seed, int beacons, bool stamp_all) {
  std::mt19937 random(seed);
  Bytes stream;
  int64_t ms = 1718000000000;
  for (int b = 0; b < beacons; ++b) {
    if (b % 5 == 0) {
      Append(stream, EncodeKissInfoFrame("DL0VRS;" + std::to_string(b * 7 % 360) + ";" +
                                         std::to_string(b % 90) + ".5;" + std::to_string(b % 100)));
    }
    ms += 10000 + random() % 5000;
    if (stamp_all || b % 3 != 2) Append(stream, EncodeKissTimeStamp(ms));
    if (b % 4 == 3) {
      Bytes other = EncodeAx25Header("APRS", 0, "DL1ABC", 0);
      other.insert(other.end(), 40, static_cast<uint8_t>('x'));
      Append(stream, EncodeKissFrame(other));
    }
    Append(stream, EncodeKissFrame(RandomBeaconFrame(random)));
  }
  return stream;
}

inline void ExpectSameRecord(const TelemetryRecord& actual, const TelemetryRecord& expected, bool with_time) {
  for (size_t c = 0; c < actual.value.size(); ++c) {
    if (std::isnan(expected.value[c])) {
      EXPECT_TRUE(std::isnan(actual.value[c])) << "channel " << c;
    } else {
      EXPECT_EQ(actual.value[c], expected.value[c]) << "channel " << c;
    }
  }
  EXPECT_EQ(actual.sat_az, expected.sat_az);
  EXPECT_EQ(actual.sat_el, expected.sat_el);
  EXPECT_EQ(actual.sat_illum, expected.sat_illum);
  if (with_time) {
    EXPECT_EQ(actual.time_text, expected.time_text);
  }
}

inline void ExpectSameRecords(const RecordStore& actual, const RecordStore& expected) {
  ASSERT_EQ(actual.RecordCount(), expected.RecordCount());
  for (int n = 1; n <= actual.RecordCount(); ++n) {
    SCOPED_TRACE("record " + std::to_string(n));
    ExpectSameRecord(actual.Record(n), expected.Record(n), true);
  }
}

}  // namespace vorsta
