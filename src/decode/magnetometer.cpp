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

// The trigonometry of the fixed angles, computed once: the same values the formulas would compute.
const double kCosA = std::cos(kAngleA);
const double kSinA = std::sin(kAngleA);
const double kSinB = std::sin(kAngleB);
const double kCosB = std::cos(kAngleB);
const double kCosC = std::cos(kAngleC);
// The first term of the Z bracket is a constant of the calibration: Zc does not depend on X.
const double kZConstant = kYScale * std::sin(kAngleC);

}  // namespace

double FieldDirection(double xc, double yc) {
  double d = std::numeric_limits<double>::quiet_NaN();
  if (std::isnan(xc) || std::isnan(yc)) return d;
  if (yc > 0) {
    d = 90 - std::atan(xc / yc) * 180 / kPi;
  } else if (yc < 0) {
    d = 270 - std::atan(xc / yc) * 180 / kPi;
  } else if (xc < 0) {
    d = 180;
  } else if (xc > 0) {
    d = 0;
  }
  if (d >= 180) d -= 360;
  return d;
}

MagnetometerResult ComputeMagnetometer(double x, double y, double z) {
  MagnetometerResult r{};
  r.xc = kXScale * x + kXOffset;
  r.yc = kYScale * (y * kCosA + x * kSinA) + kYOffset;
  r.zc = kZScale * (kZConstant + y * kSinB * kCosC + z * kCosB * kCosC) + kZOffset;
  r.f = std::sqrt(x * x + y * y + z * z);
  r.fc = std::sqrt(r.xc * r.xc + r.yc * r.yc + r.zc * r.zc);
  r.dir = FieldDirection(r.xc, r.yc);
  return r;
}

void ApplyMagnetometer(TelemetryRecord& record) {
  auto& v = record.value;
  for (const MagnetometerBlock& block : kMagnetometerBlocks) {
    const MagnetometerResult r = ComputeMagnetometer(
        v[static_cast<size_t>(block.x)], v[static_cast<size_t>(block.y)], v[static_cast<size_t>(block.z)]);
    v[static_cast<size_t>(block.f)] = r.f;
    v[static_cast<size_t>(block.fc)] = r.fc;
    v[static_cast<size_t>(block.dir)] = r.dir;
  }
}

}  // namespace vorsta
