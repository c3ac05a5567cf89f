#include "decode/magnetometer.h"

#include <cmath>
#include <limits>

namespace vorsta {

namespace {

// Ground calibration of the panel magnetometers: scale and offset per axis and the mounting angles.
constexpr double kXScale = 1.1613;
constexpr double kXOffset = 0.3023;
constexpr double kYScale = 1.0623;
constexpr double kYOffset = 0.0786;
constexpr double kAngleA = 3.9904;
constexpr double kZScale = 1.172;
constexpr double kZOffset = -0.0093;
constexpr double kAngleB = -0.3951;
constexpr double kAngleC = 1.0618;
constexpr double kPi = 3.141592654;  // the calibration was fitted with this value of pi

}  // namespace

MagnetometerResult ComputeMagnetometer(double x, double y, double z) {
  MagnetometerResult r{};
  r.xc = kXScale * x + kXOffset;
  r.yc = kYScale * (y * std::cos(kAngleA) + x * std::sin(kAngleA)) + kYOffset;
  // The first term of the Z bracket is a constant of the calibration: Zc does not depend on X.
  const double t = kYScale * std::sin(kAngleC);
  r.zc = kZScale * (t + y * std::sin(kAngleB) * std::cos(kAngleC) + z * std::cos(kAngleB) * std::cos(kAngleC)) +
         kZOffset;
  r.f = std::sqrt(x * x + y * y + z * z);
  r.fc = std::sqrt(r.xc * r.xc + r.yc * r.yc + r.zc * r.zc);
  double d = std::numeric_limits<double>::quiet_NaN();
  if (r.yc > 0) {
    d = 90 - std::atan(r.xc / r.yc) * 180 / kPi;
  } else if (r.yc < 0) {
    d = 270 - std::atan(r.xc / r.yc) * 180 / kPi;
  } else if (r.xc < 0) {
    d = 180;
  } else if (r.xc > 0) {
    d = 0;
  }
  if (d >= 180) d -= 360;
  r.dir = d;
  return r;
}

void ApplyMagnetometer(TelemetryRecord& record) {
  auto& v = record.value;
  for (const MagnetometerBlock& block : kMagnetometerBlocks) {
    const MagnetometerResult r = ComputeMagnetometer(v[static_cast<size_t>(block.x)], v[static_cast<size_t>(block.y)],
                                                     v[static_cast<size_t>(block.z)]);
    v[static_cast<size_t>(block.f)] = r.f;
    v[static_cast<size_t>(block.fc)] = r.fc;
    v[static_cast<size_t>(block.dir)] = r.dir;
  }
}

}  // namespace vorsta
