// Where each housekeeping channel 0..109 lies in the beacon and how its raw value becomes the
// channel's value: one row per channel, checked at compile time to cover the information field
// from index 29 to 246 without gap or overlap.
#pragma once

#include <array>
#include <cmath>
#include <limits>

namespace vorsta {

// How a field's bytes are read: one byte, a little-endian unsigned or signed 16-bit value, or an
// unsigned 32-bit value.
enum class FieldReader { kByte, kU16, kS16, kU32 };

// The bytes a field occupies. The decoders use it to find a field's last byte, and the layout
// check uses it to find where the next field starts. It is 0 only for a value outside the enum.
constexpr int FieldWidth(FieldReader reader) {
  switch (reader) {
    case FieldReader::kByte:
      return 1;
    case FieldReader::kU16:
    // U16 and S16 share a width; only the reading of the bytes tells them apart.
    case FieldReader::kS16:
      return 2;
    case FieldReader::kU32:
      return 4;
  }
  return 0;
}

// Chooses which formula turns a raw value into a channel value; ApplyConversion holds each formula
// and uses the row's a and b where the kind needs them.
enum class ConversionKind {
  kRaw,
  kDivide,                  // raw / a
  kMultiply,                // raw * a
  kMultiplyThenDivide,      // raw * a / b
  kMilliTimes,              // raw / 1000 * a
  kBatteryCurrent,          // raw / 1000 * 2 - 3
  kLinearTemperature,       // EPS sensors, linear in raw counts
  kSensorTemperatureMilli,  // sensor voltage in millivolts
  kSensorTemperatureAdc,    // sensor voltage in 12-bit ADC counts of a 2.5 V reference
  kAdcVolt,                 // raw * 2.5 / 4096
  kRevodaTemperature,       // (raw - 744) / 11.9
};

// A conversion kind with its constants; kinds that take fewer than two leave the rest at 0, which
// ApplyConversion never reads for them.
struct Conversion {
  ConversionKind kind;
  double a = 0;
  double b = 0;
};

// Shorthands, so each layout row names its conversion as Divide(100) or MultiplyThenDivide(2.2,
// 1000) rather than a bare aggregate.
constexpr Conversion Raw() { return {ConversionKind::kRaw}; }
constexpr Conversion Divide(double a) { return {ConversionKind::kDivide, a}; }
constexpr Conversion Multiply(double a) { return {ConversionKind::kMultiply, a}; }
constexpr Conversion MultiplyThenDivide(double a, double b) {
  return {ConversionKind::kMultiplyThenDivide, a, b};
}
constexpr Conversion MilliTimes(double a) { return {ConversionKind::kMilliTimes, a}; }
constexpr Conversion BatteryCurrent() { return {ConversionKind::kBatteryCurrent}; }
constexpr Conversion LinearTemperature() { return {ConversionKind::kLinearTemperature}; }
constexpr Conversion SensorTemperatureMilli() { return {ConversionKind::kSensorTemperatureMilli}; }
constexpr Conversion SensorTemperatureAdc() { return {ConversionKind::kSensorTemperatureAdc}; }
constexpr Conversion AdcVolt() { return {ConversionKind::kAdcVolt}; }
constexpr Conversion RevodaTemperature() { return {ConversionKind::kRevodaTemperature}; }

struct BeaconField {
  // The slot in the record's value array; row i of the layout must carry channel i.
  int channel;
  int index;  // frame buffer index of the field's first byte (information field offset + 18)
  // Its width added to the index, minus one, gives the last byte that the decoders compare with
  // the frame's end.
  FieldReader reader;
  Conversion conversion;
};

// The first and last frame buffer indexes of the housekeeping fields, which are information
// offsets 11 and 228; a frame whose end reaches 246 holds every field.
inline constexpr int kFirstBeaconIndex = 29;
inline constexpr int kLastBeaconIndex = 246;
inline constexpr int kBeaconChannelCount = 110;

// Rows are in channel order. The decoders walk this table for every beacon and the encoder walks
// it to write raw values back, so a row's index, width and conversion are all that tie a channel
// to its bytes. Changing one row moves only that channel, but its end must still meet the next
// row's index or the check below fails.
inline constexpr std::array<BeaconField, kBeaconChannelCount> kBeaconLayout = {{
    {0, 29, FieldReader::kU32, Raw()},
    {1, 33, FieldReader::kU16, Raw()},
    {2, 35, FieldReader::kU16, Divide(100)},
    {3, 37, FieldReader::kU16, Divide(100)},
    {4, 39, FieldReader::kU16, Divide(100)},
    {5, 41, FieldReader::kU16, Raw()},
    {6, 43, FieldReader::kU16, Raw()},
    {7, 45, FieldReader::kU16, Raw()},
    {8, 47, FieldReader::kU16, Multiply(4)},
    {9, 49, FieldReader::kU16, Multiply(4)},
    {10, 51, FieldReader::kByte, Raw()},
    {11, 52, FieldReader::kU32, Divide(1000)},
    {12, 56, FieldReader::kU32, Divide(1000)},
    {13, 60, FieldReader::kU16, Raw()},
    {14, 62, FieldReader::kU16, Raw()},
    {15, 64, FieldReader::kByte, Raw()},
    {16, 65, FieldReader::kU32, Raw()},
    {17, 69, FieldReader::kU32, Raw()},
    {18, 73, FieldReader::kU16, SensorTemperatureMilli()},
    {19, 75, FieldReader::kU16, SensorTemperatureMilli()},
    {20, 77, FieldReader::kU16, Divide(1000)},
    {21, 79, FieldReader::kU16, Divide(10)},
    {22, 81, FieldReader::kU16, Divide(10)},
    {23, 83, FieldReader::kU16, Divide(1000)},
    {24, 85, FieldReader::kU16, MultiplyThenDivide(2.2, 1000)},
    {25, 87, FieldReader::kU16, Divide(10)},
    {26, 89, FieldReader::kU16, MilliTimes(2.2)},
    {27, 91, FieldReader::kU16, BatteryCurrent()},
    {28, 93, FieldReader::kU16, LinearTemperature()},
    {29, 95, FieldReader::kU16, MilliTimes(2.2)},
    {30, 97, FieldReader::kU16, Divide(1000)},
    {31, 99, FieldReader::kU16, MilliTimes(1.47)},
    {32, 101, FieldReader::kU16, Divide(1000)},
    {33, 103, FieldReader::kU16, Divide(1000)},
    {34, 105, FieldReader::kU16, Divide(1000)},
    {35, 107, FieldReader::kU16, Divide(1000)},
    {36, 109, FieldReader::kU16, Divide(1000)},
    {37, 111, FieldReader::kU16, LinearTemperature()},
    {38, 113, FieldReader::kU16, MilliTimes(1.47)},
    {39, 115, FieldReader::kU16, MilliTimes(0.08)},
    {40, 117, FieldReader::kU16, Divide(1000)},
    {41, 119, FieldReader::kU16, MilliTimes(0.08)},
    {42, 121, FieldReader::kU16, MilliTimes(5.99)},
    {43, 123, FieldReader::kU16, MilliTimes(0.2)},
    {44, 125, FieldReader::kU16, MilliTimes(2.2)},
    {45, 127, FieldReader::kU16, Divide(1000)},
    {46, 129, FieldReader::kU16, LinearTemperature()},
    {47, 131, FieldReader::kU16, LinearTemperature()},
    {48, 133, FieldReader::kU16, MilliTimes(5.99)},
    {49, 135, FieldReader::kU16, MilliTimes(0.2)},
    {50, 137, FieldReader::kU16, MilliTimes(2.2)},
    {51, 139, FieldReader::kU16, Divide(1000)},
    {52, 141, FieldReader::kU16, LinearTemperature()},
    {53, 143, FieldReader::kU16, LinearTemperature()},
    {54, 145, FieldReader::kU16, MilliTimes(5.99)},
    {55, 147, FieldReader::kU16, MilliTimes(0.2)},
    {56, 149, FieldReader::kU16, MilliTimes(2.2)},
    {57, 151, FieldReader::kU16, Divide(1000)},
    {58, 153, FieldReader::kU16, LinearTemperature()},
    {59, 155, FieldReader::kU16, LinearTemperature()},
    {60, 157, FieldReader::kU16, MilliTimes(5.99)},
    {61, 159, FieldReader::kU16, MilliTimes(0.2)},
    {62, 161, FieldReader::kU16, MilliTimes(2.2)},
    {63, 163, FieldReader::kU16, Divide(1000)},
    {64, 165, FieldReader::kU16, LinearTemperature()},
    {65, 167, FieldReader::kU16, LinearTemperature()},
    {66, 169, FieldReader::kByte, Raw()},
    {67, 170, FieldReader::kByte, Raw()},
    {68, 171, FieldReader::kU16, SensorTemperatureMilli()},
    {69, 173, FieldReader::kU16, SensorTemperatureMilli()},
    {70, 175, FieldReader::kU16, SensorTemperatureMilli()},
    {71, 177, FieldReader::kByte, Raw()},
    {72, 178, FieldReader::kByte, Raw()},
    {73, 179, FieldReader::kS16, Divide(219)},
    {74, 181, FieldReader::kS16, Divide(219)},
    {75, 183, FieldReader::kS16, Divide(219)},
    {76, 185, FieldReader::kS16, Divide(219)},
    {77, 187, FieldReader::kS16, Divide(219)},
    {78, 189, FieldReader::kS16, Divide(219)},
    {79, 191, FieldReader::kS16, Divide(219)},
    {80, 193, FieldReader::kS16, Divide(219)},
    {81, 195, FieldReader::kS16, Divide(219)},
    {82, 197, FieldReader::kS16, Divide(219)},
    {83, 199, FieldReader::kS16, Divide(219)},
    {84, 201, FieldReader::kS16, Divide(219)},
    {85, 203, FieldReader::kU16, SensorTemperatureAdc()},
    {86, 205, FieldReader::kU16, SensorTemperatureAdc()},
    {87, 207, FieldReader::kU16, SensorTemperatureAdc()},
    {88, 209, FieldReader::kU16, SensorTemperatureAdc()},
    {89, 211, FieldReader::kU16, SensorTemperatureAdc()},
    {90, 213, FieldReader::kU16, SensorTemperatureAdc()},
    {91, 215, FieldReader::kU16, SensorTemperatureAdc()},
    {92, 217, FieldReader::kU16, SensorTemperatureAdc()},
    {93, 219, FieldReader::kU16, AdcVolt()},
    {94, 221, FieldReader::kU16, AdcVolt()},
    {95, 223, FieldReader::kU16, AdcVolt()},
    {96, 225, FieldReader::kU16, AdcVolt()},
    {97, 227, FieldReader::kByte, Raw()},
    {98, 228, FieldReader::kByte, Raw()},
    {99, 229, FieldReader::kByte, Raw()},
    {100, 230, FieldReader::kByte, Raw()},
    {101, 231, FieldReader::kByte, Raw()},
    {102, 232, FieldReader::kU16, Raw()},
    {103, 234, FieldReader::kU16, Raw()},
    {104, 236, FieldReader::kU16, MilliTimes(1 / 0.475)},
    {105, 238, FieldReader::kU16, Divide(1000)},
    {106, 240, FieldReader::kU16, RevodaTemperature()},
    {107, 242, FieldReader::kU16, Divide(1000)},
    {108, 244, FieldReader::kU16, Divide(1000)},
    {109, 246, FieldReader::kByte, Raw()},
}};

// Walks the rows, keeping the index where the next field must begin: row 0 (U32 at 29) moves it to
// 33, which is where row 1 must start. Any row out of channel order, any gap or overlap, or a
// table that does not end exactly after byte 246 gives false.
constexpr bool LayoutCoversBeaconWithoutGap() {
  int next = kFirstBeaconIndex;
  for (size_t i = 0; i < kBeaconLayout.size(); ++i) {
    if (kBeaconLayout[i].channel != static_cast<int>(i) || kBeaconLayout[i].index != next) return false;
    next += FieldWidth(kBeaconLayout[i].reader);
  }
  return next == kLastBeaconIndex + 1;
}
// Any edit that puts the table out of shape fails the build rather than a run.
static_assert(LayoutCoversBeaconWithoutGap(), "beacon fields must tile indexes 29..246 in channel order");

// Temperature of the on-board silicon sensors from their voltage V in volts; no value (NaN) where
// the square root's argument turns negative (V above 10.385156 V, a corrupted reading).
double SensorTemperature(double volts);

// Temperature of the EPS sensors, linear in the raw count.
constexpr double LinearTemperatureOf(double raw) { return -85.54319 * raw / 1000 + 159.6493; }

// The channel value of a raw field value; NaN when the conversion has no value. Inline: it runs
// for every channel of every beacon.
inline double ApplyConversion(const Conversion& c, double raw) {
  // Each formula is evaluated left to right as the satellite's documentation writes it, so that the
  // last digit matches the reference values.
  switch (c.kind) {
    // For example, kDivide(100) on 2345 gives 23.45, an S16 row read as -219 with Divide(219)
    // gives -1, and kMultiply(4) on 250 gives 1000.
    case ConversionKind::kRaw:
      return raw;
    case ConversionKind::kDivide:
      return raw / c.a;
    case ConversionKind::kMultiply:
      return raw * c.a;
    // Raw 1000 with a = 2.2 and b = 1000 gives 2.2.
    case ConversionKind::kMultiplyThenDivide:
      return raw * c.a / c.b;
    // Division comes first: raw 1500 with a = 2.2 gives 1.5 * 2.2 = 3.3.
    case ConversionKind::kMilliTimes:
      return raw / 1000 * c.a;
    // Raw 2000 gives 2 * 2 - 3 = 1.
    case ConversionKind::kBatteryCurrent:
      return raw / 1000 * 2 - 3;
    // Raw 1000 gives -85.54319 + 159.6493 = 74.10611.
    case ConversionKind::kLinearTemperature:
      return LinearTemperatureOf(raw);
    // Millivolts are turned into volts first: raw 1864 gives 1.864 V, near where the root's
    // argument is 2196200 and the temperature is about 0.
    case ConversionKind::kSensorTemperatureMilli:
      return SensorTemperature(raw / 1000);
    // Counts are turned into volts against the 2.5 V reference: raw 3054 gives about 1.8640 V,
    // again a temperature near 0, and raw 4095 gives about 2.4994 V.
    case ConversionKind::kSensorTemperatureAdc:
      return SensorTemperature(raw * 2.5 / 4096);
    // 4096 counts would be the full 2.5 V; raw 1638 gives about 1.0 V.
    case ConversionKind::kAdcVolt:
      return raw * 2.5 / 4096;
    // Raw 863 gives 119 / 11.9 = 10.
    case ConversionKind::kRevodaTemperature:
      return (raw - 744) / 11.9;
  }
  // Reached only for a kind value outside the enum, which gives no value.
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace vorsta
