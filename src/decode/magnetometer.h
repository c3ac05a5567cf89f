// Field strength (Gauss), calibrated field strength (Gauss) and field direction in the X-Y plane
// (degrees, -180 <= D < 180) of the four panel magnetometers, from the axis channels 73..84 of a
// record. A block with a missing axis value gives missing results.
#pragma once

#include <array>

#include "decode/telemetry_record.h"

namespace vorsta {

struct MagnetometerBlock {
  const char* panel;  // "X-", "X+", "Y-", "Y+"
  int x, y, z;        // axis channels
  int f, fc, dir;     // result channels
};

// In the order the blocks run: X-, X+, Y-, Y+.
inline constexpr std::array<MagnetometerBlock, 4> kMagnetometerBlocks = {{
    {"X-", 82, 83, 84, 110, 121, 117},
    {"X+", 76, 77, 78, 111, 122, 118},
    {"Y-", 79, 80, 81, 112, 123, 119},
    {"Y+", 73, 74, 75, 113, 124, 120},
}};

struct MagnetometerResult {
  double xc, yc, zc;  // calibrated axes
  double f, fc, dir;
};

MagnetometerResult ComputeMagnetometer(double x, double y, double z);

// Angle of the calibrated vector (xc, yc) from the xc axis towards the yc axis, folded into
// -180 <= D < 180; missing (NaN) for the zero vector.
double FieldDirection(double xc, double yc);

// Writes the F, Fc and direction channels of all four blocks from the record's axis channels.
void ApplyMagnetometer(TelemetryRecord& record);

}  // namespace vorsta
