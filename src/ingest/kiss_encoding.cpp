/*
 * Builds KISS byte streams that the deframer reads back: EncodeKissFrame wraps a command byte and
 * a frame between FENDs, escaping inside the frame; the info-frame and time-stamp encoders build
 * their payload bytes and pass them through it with the info command.
 */
#include "ingest/kiss_encoding.h"

#include "ingest/kiss_deframer.h"

namespace vorsta {

std::vector<uint8_t> EncodeKissFrame(std::span<const uint8_t> frame, uint8_t command) {
  std::vector<uint8_t> out;
  out.reserve(frame.size() + 8);
  out.push_back(kFend);
  out.push_back(command);
  for (const uint8_t b : frame) {
    // FEND becomes FESC TFEND and FESC becomes FESC TFESC, so no bare FEND appears before the
    // closing one.
    if (b == kFend) {
      out.push_back(kFesc);
      out.push_back(kTfend);
    } else if (b == kFesc) {
      out.push_back(kFesc);
      out.push_back(kTfesc);
    } else {
      out.push_back(b);
    }
  }
  out.push_back(kFend);
  return out;
}

std::vector<uint8_t> EncodeKissInfoFrame(std::string_view text) {
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  return EncodeKissFrame(bytes, kKissInfoCommand);
}

std::vector<uint8_t> EncodeKissTimeStamp(int64_t unix_milliseconds) {
  std::vector<uint8_t> bytes(8);
  const auto value = static_cast<uint64_t>(unix_milliseconds);
  // Big-endian: byte i takes bits 8*(7-i), so i=0 holds the top byte and i=7 the lowest.
  for (int i = 0; i < 8; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * (7 - i)));
  return EncodeKissFrame(bytes, kKissInfoCommand);
}

}  // namespace vorsta
