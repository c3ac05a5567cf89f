#include "decode/beacon_layout.h"

namespace vorsta {

double SensorTemperature(double volts) {
  const double argument = 2196200 + (1.8639 - volts) / 0.00000388;
  if (!(argument >= 0)) return std::numeric_limits<double>::quiet_NaN();
  return std::sqrt(argument) - 1481.96;
}

double ApplyConversion(const Conversion& c, double raw) {
  // Each formula is evaluated left to right as the satellite's documentation writes it, so that the
  // last digit matches the reference values.
  switch (c.kind) {
    case ConversionKind::kRaw:
      return raw;
    case ConversionKind::kDivide:
      return raw / c.a;
    case ConversionKind::kMultiply:
      return raw * c.a;
    case ConversionKind::kMultiplyThenDivide:
      return raw * c.a / c.b;
    case ConversionKind::kMilliTimes:
      return raw / 1000 * c.a;
    case ConversionKind::kBatteryCurrent:
      return raw / 1000 * 2 - 3;
    case ConversionKind::kLinearTemperature:
      return LinearTemperatureOf(raw);
    case ConversionKind::kSensorTemperatureMilli:
      return SensorTemperature(raw / 1000);
    case ConversionKind::kSensorTemperatureAdc:
      return SensorTemperature(raw * 2.5 / 4096);
    case ConversionKind::kAdcVolt:
      return raw * 2.5 / 4096;
    case ConversionKind::kRevodaTemperature:
      return (raw - 744) / 11.9;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace vorsta
