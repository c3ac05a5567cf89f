/*
 * Computes the on-board silicon sensor temperature from its voltage, or NaN for a negative root
 * argument.
 */
#include "decode/beacon_layout.h"

namespace vorsta {

double SensorTemperature(double volts) {
  const double argument = 2196200 + (1.8639 - volts) / 0.00000388;
  if (!(argument >= 0)) return std::numeric_limits<double>::quiet_NaN();
  return std::sqrt(argument) - 1481.96;
}

}  // namespace vorsta
