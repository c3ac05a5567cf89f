// KISS framing of outgoing bytes, the inverse of the deframer: a frame with FEND and FESC escaped,
// the info frame of a satellite position and the gr-satellites reception time stamp.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vorsta {

// The command byte of info frames and gr-satellites time stamps.
inline constexpr uint8_t kKissInfoCommand = 9;

// FEND, command byte, the frame with FEND and FESC escaped, FEND.
std::vector<uint8_t> EncodeKissFrame(std::span<const uint8_t> frame, uint8_t command = 0);

// A KISS info frame carrying "station;azimuth;elevation;illumination" text.
std::vector<uint8_t> EncodeKissInfoFrame(std::string_view text);

// A reception time stamp as gr-satellites writes it: milliseconds since 1970 UTC, big-endian.
std::vector<uint8_t> EncodeKissTimeStamp(int64_t unix_milliseconds);

}  // namespace vorsta
