#include "archive/column_pack.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace vorsta {
namespace {

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Values of the kinds the beacon conversions give (whole counts, hundredths, ADC fractions of 2.5 V,
// calibrated temperatures) and the awkward ones: signed zero, extremes, infinities, denormals.
TEST(ColumnPack, EveryValueComesBackBitForBit) {
  const std::vector<double> values = {0.0,
                                      -0.0,
                                      1424870404.0,
                                      4294967295.0,
                                      -3.0,
                                      0.44,
                                      12.35,
                                      -0.125,
                                      1834.58,
                                      1234.5678,
                                      2.5 * 1234 / 4096,
                                      -2.5 * 4095 / 4096,
                                      (1234 - 744) / 11.9,
                                      1.0 / 3.0,
                                      0.1 + 0.2,
                                      1e300,
                                      -1e-300,
                                      std::numeric_limits<double>::denorm_min(),
                                      std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      9007199254740993.0,
                                      std::ldexp(1.0, -300)};
  std::string packed;
  PackValues(values, packed);
  std::vector<double> unpacked;
  ASSERT_TRUE(UnpackValues(Bytes(packed), unpacked));
  ASSERT_EQ(unpacked.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(std::bit_cast<uint64_t>(unpacked[i]), std::bit_cast<uint64_t>(values[i]))
        << "value " << values[i];
  }
}

TEST(ColumnPack, MissingValuesStayMissingInOneByte) {
  const std::vector<double> values(10, std::numeric_limits<double>::quiet_NaN());
  std::string packed;
  PackValues(values, packed);
  EXPECT_EQ(packed.size(), 11u) << "count and one byte a value";
  std::vector<double> unpacked;
  ASSERT_TRUE(UnpackValues(Bytes(packed), unpacked));
  for (const double value : unpacked) EXPECT_TRUE(std::isnan(value));
}

// Each value takes its shortest exact form: the tag, then a varint of whole 10^-s units, a binary
// fraction's shift and numerator, or the 8 raw bytes. Sizes from the varint lengths of the zigzagged k.
TEST(ColumnPack, EachValueTakesItsShortestForm) {
  const struct {
    double value;
    size_t bytes;
  } cases[] = {
      {0.0, 2},                  // k = 0
      {-3.0, 2},                 // whole: k = -3
      {1424870404.0, 6},         // the satellite clock: 2^31 < 2k < 2^35
      {0.44, 2},                 // hundredths: k = 44
      {12.35, 3},                // k = 1235, zigzagged 2470 < 2^14
      {1234.5678, 5},            // ten-thousandths: k = 12345678, 2^21 < 2k < 2^28
      {-0.0001, 2},              // the smallest unit
      {2.5 * 1234 / 4096, 4},    // an ADC fraction: 3085 / 2^11
      {(1234 - 744) / 11.9, 9},  // a calibrated temperature: raw
      {1e300, 9},                // beyond every whole number of units
      {0.1 + 0.2, 9},            // 0.30000000000000004: no short form
  };
  for (const auto& c : cases) {
    std::string packed;
    PackValues(std::vector<double>{c.value}, packed);
    EXPECT_EQ(packed.size() - 1, c.bytes) << c.value;
  }
}

TEST(ColumnPack, BeaconsComeBackWithAnyIdsAndTimes) {
  const std::vector<PeriodBeacon> beacons = {
      {7, 1424870405, TimeSource::kReception},
      {3, 1424870405, TimeSource::kSatelliteClock},
      {std::numeric_limits<int64_t>::max(), -62135596800, TimeSource::kNone},
      {1, std::numeric_limits<int64_t>::min(), TimeSource::kReception},
  };
  std::string packed;
  PackBeacons(beacons, packed);
  const auto unpacked = UnpackBeacons(Bytes(packed));
  ASSERT_TRUE(unpacked);
  ASSERT_EQ(unpacked->size(), beacons.size());
  for (size_t i = 0; i < beacons.size(); ++i) {
    EXPECT_EQ((*unpacked)[i].id, beacons[i].id);
    EXPECT_EQ((*unpacked)[i].time, beacons[i].time);
    EXPECT_EQ((*unpacked)[i].time_source, beacons[i].time_source);
  }
}

// A damaged row is refused, whatever length it was cut to, and extra bytes are refused too.
TEST(ColumnPack, CutOrExtendedBytesAreRefused) {
  std::string values;
  PackValues(std::vector<double>{1.0 / 3.0, 0.44, 2.5 * 1234 / 4096, 1e300}, values);
  std::string beacons;
  PackBeacons(std::vector<PeriodBeacon>{{1, 100, TimeSource::kReception}, {2, 1000000, TimeSource::kNone}},
              beacons);
  std::vector<double> unpacked;
  for (size_t length = 0; length < values.size(); ++length) {
    EXPECT_FALSE(UnpackValues(Bytes(values.substr(0, length)), unpacked)) << length;
  }
  for (size_t length = 0; length < beacons.size(); ++length) {
    EXPECT_FALSE(UnpackBeacons(Bytes(beacons.substr(0, length)))) << length;
  }
  EXPECT_FALSE(UnpackValues(Bytes(values + "x"), unpacked));
  EXPECT_FALSE(UnpackBeacons(Bytes(beacons + "x")));
}

}  // namespace
}  // namespace vorsta
