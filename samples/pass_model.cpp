#include "pass_model.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "decode/beacon_layout.h"

namespace vorsta::samples {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees) { return degrees * kPi / 180; }

// Uniform in [0, 1) straight from the engine's bits: the engine's sequence is fixed by the
// standard, the library's distributions are not, and the samples must not change between compilers.
class Noise {
 public:
  explicit Noise(uint32_t seed) : engine_(seed) {}
  double Uniform() { return static_cast<double>(engine_() >> 8) / 16777216.0; }
  // Roughly normal, standard deviation sigma (sum of four uniforms).
  double Gauss(double sigma) {
    const double sum = Uniform() + Uniform() + Uniform() + Uniform();
    return (sum - 2) * std::sqrt(3.0) * sigma;
  }

 private:
  std::mt19937 engine_;
};

int64_t Round(double value) { return static_cast<int64_t>(std::llround(value)); }

// The inverse of the beacon's sensor temperature: the sensor voltage of a temperature (deg C).
double SensorVolts(double celsius) {
  const double root = celsius + 1481.96;
  return 1.8639 - 0.00000388 * (root * root - 2196200);
}

int64_t SensorMillivolts(double celsius) { return Round(SensorVolts(celsius) * 1000); }
int64_t SensorAdcCounts(double celsius) { return Round(SensorVolts(celsius) * 4096 / 2.5); }
int64_t AdcCounts(double volts) { return Round(volts * 4096 / 2.5); }
int64_t LinearTemperatureRaw(double celsius) { return Round((159.6493 - celsius) * 1000 / 85.54319); }
// Raw of the "raw / 1000 * scale" channels.
int64_t MilliScaled(double value, double scale) { return Round(value / scale * 1000); }
int64_t MagnetometerCounts(double gauss) { return Round(gauss * 219); }

struct Panel {
  int volt_channel;         // panel Volt B; Curr B, output Volt, output Curr, module and board Temp follow
  double normal_degrees;    // panel normal in the body X-Y plane, from +X towards +Y
  int mag_x_channel;        // the panel's magnetometer, axes x, y, z
  double mag_turn_degrees;  // magnetometer axes turned about +Z against the body axes
  double hard_iron[3];      // magnetometer offsets of the panel, Gauss
  int internal_temp_channel;
  int photodiode_channel;
};

constexpr Panel kPanels[] = {
    {42, 270, 79, 270, {0.012, -0.020, 0.006}, 89, 95},  // Y-
    {48, 0, 76, 0, {-0.015, 0.008, 0.010}, 87, 94},      // X+
    {54, 180, 82, 180, {0.020, 0.015, -0.008}, 91, 96},  // X-
    {60, 90, 73, 90, {-0.006, -0.012, 0.004}, 85, 93},   // Y+
};

// The sunlit share of a panel: the cosine of the sun's angle to its normal, none from behind.
double SunOn(double sun_degrees, double normal_degrees) {
  return std::max(0.0, std::cos(Radians(sun_degrees - normal_degrees)));
}

}  // namespace

StationView ViewAt(double t) {
  const double phase = std::clamp(t / kPassSeconds, 0.0, 1.0);
  // A high pass from the south-west to the north-east: the azimuth swings fastest at culmination.
  const double azimuth = 200 - 180 * (0.5 - 0.5 * std::cos(kPi * phase));
  const double elevation = 1 + 47 * std::sin(kPi * phase);
  return {azimuth, elevation, 100};
}

std::vector<PassBeacon> SimulatePass(uint32_t seed) {
  Noise noise(seed);
  std::vector<PassBeacon> beacons;
  beacons.reserve(kBeaconCount);

  // The satellite spins slowly about +Z; the sun and the field turn the other way in the body.
  constexpr double kSpinDegreesPerSecond = 0.6;
  int64_t pid = 4121;
  int64_t sd_kilobytes = 1834112;
  int64_t tx_bytes = 2346518;
  int64_t completed_runs = 318;

  for (int k = 0; k < kBeaconCount; ++k) {
    const double t = 10.0 + k * kBeaconInterval;  // seconds since acquisition
    const auto received_ms = (kFirstBeaconSeconds + int64_t{k} * kBeaconInterval) * 1000 +
                             static_cast<int64_t>(200 + noise.Uniform() * 600);
    BeaconRawValues raw{};
    auto set = [&raw](int channel, int64_t value) { raw[static_cast<size_t>(channel)] = value; };

    // On-board computer: clock one second behind the station, counters that only rise.
    set(0, received_ms / 1000 - 1);
    set(1, 37);
    set(2, Round(100 * (0.46 + noise.Gauss(0.05))));
    set(3, Round(100 * (0.41 + 0.0005 * k + noise.Gauss(0.01))));
    set(4, Round(100 * (0.38 + 0.0002 * k)));
    set(5, noise.Uniform() < 0.3 ? 2 : 1);
    set(6, 87 + (noise.Uniform() < 0.2 ? 1 : 0));
    pid += 2 + static_cast<int64_t>(noise.Uniform() * 4);
    set(7, pid);
    set(8, 62340 / 4);
    set(9, Round((31000 + noise.Gauss(300)) / 4));
    set(10, 1);
    sd_kilobytes += 256 + static_cast<int64_t>(noise.Uniform() * 512);
    set(11, sd_kilobytes);
    set(12, 12345 + k / 6);

    // Lithium radio: one operation and one beacon sent per beacon.
    set(13, 5120 + k);
    set(14, 24 + k / 30);
    set(15, Round(114 + noise.Gauss(1.5)));
    set(16, 10452);
    tx_bytes += 262;
    set(17, tx_bytes);
    set(18, SensorMillivolts(27.5 + 0.02 * k + noise.Gauss(0.2)));
    set(19, SensorMillivolts(26.1 + 0.02 * k + noise.Gauss(0.2)));
    set(20, Round(3312 + noise.Gauss(3)));
    set(21, Round(1523 + noise.Gauss(25)));
    set(22, Round(584 + noise.Gauss(10)));
    set(23, Round(3298 + noise.Gauss(3)));

    // Power: four body-mounted panels, the sun turning through them with the spin.
    const double sun_degrees = 35 - kSpinDegreesPerSecond * t;
    const double lagged_sun_degrees = sun_degrees + kSpinDegreesPerSecond * 60;  // panels warm up slowly
    double sunlit = 0;
    for (const Panel& panel : kPanels) sunlit += SunOn(sun_degrees, panel.normal_degrees);
    const double battery_current = 0.32 * sunlit - 0.25 + noise.Gauss(0.01);
    const double battery_volts = 8.05 + 0.08 * battery_current + noise.Gauss(0.005);

    set(24, Round(battery_volts / 2.2 * 1000 + noise.Gauss(2)));
    set(25, Round(950 + noise.Gauss(15)));
    set(26, MilliScaled(battery_volts, 2.2));
    set(27, Round((battery_current + 3) * 500));
    set(28, LinearTemperatureRaw(11.5 + 0.01 * k));
    set(29, MilliScaled(battery_volts - 0.05, 2.2));
    set(30, Round(460 + noise.Gauss(8)));
    set(31, MilliScaled(5.03 + noise.Gauss(0.005), 1.47));
    set(32, Round(110 + noise.Gauss(4)));
    set(33, Round(80 + noise.Gauss(3)));
    set(34, Round(3310 + noise.Gauss(3)));
    set(35, Round(260 + noise.Gauss(6)));
    set(36, Round(290 + noise.Gauss(6)));
    set(37, LinearTemperatureRaw(21 + noise.Gauss(0.3)));
    set(38, MilliScaled(5.01 + noise.Gauss(0.005), 1.47));
    set(39, MilliScaled(0.045 + noise.Gauss(0.002), 0.08));
    set(40, Round(3305 + noise.Gauss(3)));
    set(41, MilliScaled(0.094 + noise.Gauss(0.003), 0.08));

    for (const Panel& panel : kPanels) {
      const double light = SunOn(sun_degrees, panel.normal_degrees);
      const double warmth = std::cos(Radians(lagged_sun_degrees - panel.normal_degrees));
      const int c = panel.volt_channel;
      set(c, MilliScaled(2.0 + 14.0 * std::min(1.0, 4 * light) + noise.Gauss(0.05), 5.99));
      set(c + 1, MilliScaled(std::max(0.0, 0.21 * light + noise.Gauss(0.002)), 0.2));
      set(c + 2, MilliScaled(battery_volts + noise.Gauss(0.01), 2.2));
      set(c + 3, Round(std::max(0.0, 160 * light + noise.Gauss(2))));
      set(c + 4, LinearTemperatureRaw(15 + 12 * warmth + noise.Gauss(0.3)));
      set(c + 5, LinearTemperatureRaw(18 + 4 * warmth + noise.Gauss(0.3)));
      set(panel.internal_temp_channel, SensorAdcCounts(19 + 3 * warmth + noise.Gauss(0.3)));
      set(panel.internal_temp_channel + 1, SensorAdcCounts(10 + 25 * warmth + noise.Gauss(0.5)));
      set(panel.photodiode_channel, AdcCounts(0.01 + 2.2 * light + noise.Gauss(0.005)));
    }

    set(66, 90);
    set(67, 3);
    set(68, SensorMillivolts(14.2 + 0.01 * k + noise.Gauss(0.2)));
    set(69, SensorMillivolts(15.8 + 0.01 * k + noise.Gauss(0.2)));
    set(70, SensorMillivolts(13.1 + 0.01 * k + noise.Gauss(0.2)));
    set(71, 12);
    set(72, 1);

    // The geomagnetic field along the orbit (about 0.42 Gauss, dipping more to the north), seen
    // in the spinning body and by each panel's magnetometer with its own offsets.
    const double along = t / kPassSeconds;
    const double horizontal = 0.30 - 0.06 * along;
    const double field_degrees = 20 + 15 * along - kSpinDegreesPerSecond * t;
    const double body[3] = {horizontal * std::cos(Radians(field_degrees)),
                            horizontal * std::sin(Radians(field_degrees)), -0.24 - 0.10 * along};
    for (const Panel& panel : kPanels) {
      const double turn = Radians(panel.mag_turn_degrees);
      const double axes[3] = {body[0] * std::cos(turn) + body[1] * std::sin(turn),
                              -body[0] * std::sin(turn) + body[1] * std::cos(turn), body[2]};
      for (int a = 0; a < 3; ++a) {
        set(panel.mag_x_channel + a, MagnetometerCounts(axes[a] + panel.hard_iron[a] + noise.Gauss(0.004)));
      }
    }

    // Power and payload states; the REVODA experiment completes one run during the pass.
    set(97, 33);
    set(98, 2);
    set(99, 19);
    set(100, 2);
    set(101, 5);
    if (k == 35) ++completed_runs;
    set(102, completed_runs);
    set(103, 4);
    const bool running = k >= 30 && k <= 35;
    set(104, Round((3.95 + noise.Gauss(0.01)) * 0.475 * 1000));
    set(105, Round((running ? 120 : 42) + noise.Gauss(2)));
    set(106, Round((19.5 + (running ? 0.4 * (k - 29) : 0) + noise.Gauss(0.1)) * 11.9 + 744));
    set(107, Round(2498 + noise.Gauss(1.5)));
    set(108, Round(1001 + noise.Gauss(1)));
    set(109, 0);

    beacons.push_back({received_ms, raw});
  }
  return beacons;
}

}  // namespace vorsta::samples
