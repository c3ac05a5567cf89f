// Builds VORSTA beacons and server-log lines from raw field values, so that tests, samples and
// benchmarks name channels instead of writing hex by hand. The inverse of the beacon decoder; KISS
// framing comes from ingest/kiss_encoding.h, included here for the same callers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "decode/beacon_layout.h"
#include "ingest/kiss_encoding.h"

namespace vorsta {

// Raw field value per beacon channel 0..109, as the satellite sends it (before conversion).
using BeaconRawValues = std::array<int64_t, kBeaconChannelCount>;

inline constexpr int kInfoFieldLength = kLastBeaconIndex - 18 + 1;  // 229 bytes

// The information field: raw values little-endian at their offsets, the beacon mark (3) at offset 6.
std::vector<uint8_t> EncodeInfoField(const BeaconRawValues& raw);

// AX.25 address block of two addresses plus control 0x03 (UI) and PID 0xF0: 16 bytes.
std::vector<uint8_t> EncodeAx25Header(std::string_view destination, int destination_ssid,
                                      std::string_view source, int source_ssid);

// The AX.25 beacon frame QT4VRS <- CQ: header and information field, no KISS command byte.
std::vector<uint8_t> EncodeBeaconFrame(const BeaconRawValues& raw);

// One server-log line without its line end: the 19-character UTC time, a blank, the frame in upper-case hex.
std::string EncodeServerLogLine(std::string_view time_text, std::span<const uint8_t> frame);

}  // namespace vorsta
