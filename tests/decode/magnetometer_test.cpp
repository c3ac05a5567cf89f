/*
 * Checks the magnetometer calibration against reference values. ComputeMagnetometer turns three
 * raw axes into F, the calibrated xc, yc, zc and fc, and a direction. FieldDirection turns xc and
 * yc into degrees. ApplyMagnetometer reads the axis channels of each panel in a TelemetryRecord
 * and writes that panel's result channels.
 */
#include "decode/magnetometer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorsta {
namespace {

// Reference values of the magnetometer calibration, given to 10 decimal places.
TEST(Magnetometer, CalibrationAndDirection) {
  struct Case {
    double x, y, z;
    // F is the length of the raw vector, so (3, 4, 12) gives 13 and (1, 1, 1) gives the square
    // root of 3. With all axes at zero, xc and yc are constants of the calibration, and dir is the
    // angle between them.
    double f, xc, yc, dir;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0.3023, 0.0786, 14.5745712707},
      {-1, 0, 0, 1, -0.859, 0.8758484374, 134.4435744374},
      {1, 1, 1, 1.7320508076, 1.4636, -1.4206998736, -44.1478642857},
      {3, 4, 12, 13, 3.7862, -5.1213510569, -53.5245905250},
  };
  for (const Case& c : cases) {
    const MagnetometerResult r = ComputeMagnetometer(c.x, c.y, c.z);
    // 5e-11 is half a unit in the tenth decimal, which is where the reference values stop.
    EXPECT_NEAR(r.f, c.f, 5e-11);
    EXPECT_NEAR(r.xc, c.xc, 5e-11);
    EXPECT_NEAR(r.yc, c.yc, 5e-11);
    EXPECT_NEAR(r.dir, c.dir, 5e-11);
    // Every direction lies in the half-open range from -180 up to, but not including, 180.
    EXPECT_GE(r.dir, -180);
    EXPECT_LT(r.dir, 180);
  }
  const MagnetometerResult zero = ComputeMagnetometer(0, 0, 0);
  EXPECT_NEAR(zero.zc, 1.0778900003, 5e-11);
  EXPECT_NEAR(zero.fc, 1.1222344241, 5e-11);
}

TEST(Magnetometer, DirectionOnTheXcAxis) {
  // The direction is the angle of (xc, yc) measured from the positive xc axis, so (0, 1) gives 90.
  // The point (0, 0) has no angle and gives NaN.
  EXPECT_EQ(FieldDirection(-0.5, 0), -180);  // 180 itself is folded
  EXPECT_EQ(FieldDirection(0.5, 0), 0);
  EXPECT_TRUE(std::isnan(FieldDirection(0, 0)));
  EXPECT_EQ(FieldDirection(0, 1), 90);
}

TEST(Magnetometer, BlocksReadTheirPanelsAndWriteTheirChannels) {
  TelemetryRecord record;
  record.value[73] = 3;  // Y+ X
  record.value[74] = 4;
  record.value[75] = 12;
  ApplyMagnetometer(record);
  EXPECT_EQ(record.value[113], 13);                       // Y+ F
  EXPECT_NEAR(record.value[120], -53.5245905250, 5e-11);  // Y+ direction
  // Channels the test does not set read as zero. Panel X- is therefore computed from zero axes and
  // must match the zero-axes results of the first test.
  EXPECT_EQ(record.value[110], 0);                        // X- F from zero axes
  EXPECT_NEAR(record.value[117], 14.5745712707, 5e-11);
  EXPECT_NEAR(record.value[121], 1.1222344241, 5e-11);
}

TEST(Magnetometer, MissingAxisGivesMissingResults) {
  TelemetryRecord record;
  record.value[83] = std::numeric_limits<double>::quiet_NaN();  // X- Y
  ApplyMagnetometer(record);
  // One missing axis of panel X- makes its F, direction and Fc missing. Channel 111 does not read
  // that axis and still holds a number.
  EXPECT_TRUE(std::isnan(record.value[110]));
  EXPECT_TRUE(std::isnan(record.value[121]));
  EXPECT_TRUE(std::isnan(record.value[117]));
  EXPECT_FALSE(std::isnan(record.value[111]));
}

}  // namespace
}  // namespace vorsta
