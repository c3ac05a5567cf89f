// Writes the sample pass: pass.kss (the station's KISS log), pass_71146.log (the telemetry
// server's log of the same beacons) and pass_continuum.csv (the received RF level, one row a second).
#include <array>
#include <charconv>
#include <cmath>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "ingest/civil_time.h"
#include "ingest/output_file.h"
#include "pass_model.h"
#include "support/beacon_encoder.h"

namespace vorsta::samples {

namespace {

constexpr uint32_t kSeed = 20150225;
constexpr double kPi = 3.14159265358979323846;

std::string Fixed(double value, int decimals) {
  std::array<char, 64> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
  return std::string(buffer.data(), result.ptr);
}

std::string TimeText(int64_t unix_seconds) {
  const auto time = UnixTimeToDate(static_cast<double>(unix_seconds));
  return time ? IsoDateTimeText(*time) : std::string();
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

std::string StationInfo(const char* station, double t) {
  const StationView view = ViewAt(t);
  return std::string(station) + ";" + Fixed(view.azimuth, 1) + ";" + Fixed(view.elevation, 1) + ";" +
         Fixed(view.illumination, 0);
}

// A beacon of the sister satellite QT4VRX: the same layout, another destination.
std::vector<uint8_t> ForeignFrame(const BeaconRawValues& raw) {
  std::vector<uint8_t> frame = EncodeAx25Header("QT4VRX", 0, "CQ", 0);
  Append(frame, EncodeInfoField(raw));
  return frame;
}

// A VORSTA frame that is not a housekeeping beacon: packet type 5 where a beacon has 3.
std::vector<uint8_t> VorstaAcknowledgement(int sequence) {
  std::vector<uint8_t> frame = EncodeAx25Header("QT4VRS", 0, "CQ", 0);
  const std::vector<uint8_t> info = {0x56, 0x52, 0x53, 0x00, 0x01, 0x00, 0x05, static_cast<uint8_t>(sequence),
                                     0x4F, 0x4B};
  Append(frame, info);
  return frame;
}

std::vector<uint8_t> KissLog(const std::vector<PassBeacon>& beacons) {
  std::vector<uint8_t> log;
  for (size_t k = 0; k < beacons.size(); ++k) {
    const PassBeacon& beacon = beacons[k];
    const double t = static_cast<double>(beacon.received_ms) / 1000 - static_cast<double>(kAosSeconds);
    if (k == 25) Append(log, EncodeKissInfoFrame(StationInfo("QZ4LMN", t + 40)));
    // The tracking software updates the satellite's position every 50 s.
    if (k % 5 == 0) Append(log, EncodeKissInfoFrame(StationInfo("QZ9XQ", t)));
    Append(log, EncodeKissTimeStamp(beacon.received_ms));
    Append(log, EncodeKissFrame(EncodeBeaconFrame(beacon.raw)));
    if (k == 40) {
      Append(log, EncodeKissTimeStamp(beacon.received_ms + 3400));
      Append(log, EncodeKissFrame(ForeignFrame(beacons[k - 1].raw)));
    }
  }
  return log;
}

std::string ServerLog(const std::vector<PassBeacon>& beacons) {
  std::string log;
  auto line = [&log](int64_t unix_seconds, const std::vector<uint8_t>& frame) {
    log += EncodeServerLogLine(TimeText(unix_seconds), frame);
    log += "\r\n";
  };
  for (size_t k = 0; k < beacons.size(); ++k) {
    const int64_t second = beacons[k].received_ms / 1000;
    line(second, EncodeBeaconFrame(beacons[k].raw));
    if (k == 12 || k == 47) line(second + 4, VorstaAcknowledgement(static_cast<int>(k)));
    if (k == 40) line(second + 3, ForeignFrame(beacons[k - 1].raw));
  }
  return log;
}

// The level rises from the noise floor to the culmination and falls again, with receiver noise;
// a few rows were written by a tool that separates with ";".
std::string Continuum() {
  std::mt19937 engine(kSeed + 1);
  auto uniform = [&engine] { return static_cast<double>(engine() >> 8) / 16777216.0; };
  std::string csv;
  for (int s = 0; s <= kPassSeconds; ++s) {
    const double phase = static_cast<double>(s) / kPassSeconds;
    const double noise = (uniform() + uniform() + uniform() - 1.5) * 1.6;
    const double level = -85 + 24 * std::pow(std::sin(kPi * phase), 1.5) + noise;
    const char separator = s % 97 == 50 ? ';' : ',';
    csv += TimeText(kAosSeconds + s) + separator + Fixed(level, 2) + "\r\n";
  }
  return csv;
}

bool Write(const std::string& path, std::string_view content) {
  const WriteResult result = WriteFileAtomically(path, content);
  if (!result.ok) {
    std::cerr << "vorsta-generate-samples: " << result.error << '\n';
    return false;
  }
  std::cout << path << " has been written\n";
  return true;
}

}  // namespace

}  // namespace vorsta::samples

int main(int argc, char** argv) {
  using namespace vorsta::samples;
  if (argc > 2) {
    std::cerr << "usage: vorsta-generate-samples [FOLDER]\n";
    return 2;
  }
  const std::string folder = argc == 2 ? std::string(argv[1]) + "/" : std::string();
  const std::vector<PassBeacon> beacons = SimulatePass(kSeed);
  const std::vector<uint8_t> kiss = KissLog(beacons);
  bool ok =
      Write(folder + "pass.kss", std::string_view(reinterpret_cast<const char*>(kiss.data()), kiss.size()));
  ok = Write(folder + "pass_71146.log", ServerLog(beacons)) && ok;
  ok = Write(folder + "pass_continuum.csv", Continuum()) && ok;
  return ok ? 0 : 1;
}
