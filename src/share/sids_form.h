// The SiDS ("Simple Downlink Share Convention") form of one received frame: noradID, source,
// timestamp, frame, locator, longitude, latitude, azimuth and elevation when known, version. The
// same fields go form-encoded in the body of the POST and in the URL's query string, because
// servers differ in which they read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "share/share_settings.h"

namespace vorsta {

// A frame as it is shared: the AX.25 bytes as received (no KISS byte, no CRC), the reception time,
// and the satellite's azimuth and elevation in degrees when the station knew them.
struct FrameToShare {
  std::vector<uint8_t> bytes;
  int64_t received_ms = 0;  // UTC milliseconds since 1970
  std::optional<double> azimuth;
  std::optional<double> elevation;
};

using SidsFields = std::vector<std::pair<std::string, std::string>>;

// The fields in their order. The settings must be complete (ShareSettingsProblem empty).
SidsFields SidsFormFields(const FrameToShare& frame, const ShareSettings& settings, std::string_view version);

// "2015-02-25T13:20:04.000Z"; empty outside the years 1..9999.
std::string SidsTimestamp(int64_t unix_ms);
// "8.95564E" / "8.95564W", "49.73145N" / "49.73145S": five decimals (about a metre).
std::string SidsLongitude(double degrees);
std::string SidsLatitude(double degrees);
// Upper-case hex, two digits a byte, no blanks.
std::string SidsHex(std::span<const uint8_t> bytes);

// name=value&... with every byte but letters, digits and "-._~" written as %XX.
std::string FormEncoded(const SidsFields& fields);
// The server URL with the fields added to its query string.
std::string SidsRequestUrl(const std::string& server, const SidsFields& fields);

}  // namespace vorsta
