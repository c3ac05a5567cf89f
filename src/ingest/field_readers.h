// Little-endian field readers over the frame buffer and the hexadecimal pair reader of server logs. A typed
// reader whose bytes lie outside 1..512 gives no value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "ingest/frame_buffer.h"

namespace vorsta {

// Integer from bytes[first] (least significant) to bytes[last] (most significant), 1-based over the
// span (element 0 is index 1). last <= 0 means the upper bound. Only the last byte carries the sign
// when is_unsigned is false. first > last or first < 0 gives -1; an index outside the span reads 0.
double ReadLittleEndian(std::span<const uint8_t> bytes, int first, int last, bool is_unsigned);

// Inline: the beacon decoder reads some hundred fields per beacon through them.
inline std::optional<int32_t> ReadU16(const FrameBuffer& buffer, int k) {
  if (!FrameBuffer::InRange(k) || !FrameBuffer::InRange(k + 1)) return std::nullopt;
  return buffer.At(k) | (buffer.At(k + 1) << 8);
}

inline std::optional<int16_t> ReadS16(const FrameBuffer& buffer, int k) {
  const auto value = ReadU16(buffer, k);
  if (!value) return std::nullopt;
  return static_cast<int16_t>(static_cast<uint16_t>(*value));
}

// The whole unsigned range 0..4294967295: counters of 2^31 and more are valid values.
inline std::optional<uint32_t> ReadU32(const FrameBuffer& buffer, int k) {
  const auto low = ReadU16(buffer, k);
  const auto high = ReadU16(buffer, k + 2);
  if (!low || !high) return std::nullopt;
  return static_cast<uint32_t>(*low) | (static_cast<uint32_t>(*high) << 16);
}

// Hexadecimal digits from the start of the text ("0x" or "&H" prefix allowed, blanks, tabs and line
// feeds ignored) up to the first other character; no digit gives 0.
int32_t HexToLong(std::string_view text);

}  // namespace vorsta
