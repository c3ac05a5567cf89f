// The AX.25 header of a frame as a value: destination, source, the repeaters, control, PID and where
// the information field starts. Parsed from the frame's bytes (destination first, no KISS byte, no
// FCS) without allocating; a frame too short or whose address field is unsound gives none.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorsta {

// One address as the frame holds it: six call characters, blank-padded and shifted left by one bit,
// then the SSID byte (C or H bit, two reserved bits, the SSID in bits 4..1, the end-of-field bit 0).
struct Ax25Address {
  static constexpr size_t kLength = 7;

  std::array<uint8_t, 6> shifted_call{};
  uint8_t ssid_byte = 0;

  // The address of a call of up to six characters with the given SSID byte, as a frame would hold it.
  static constexpr Ax25Address Of(std::string_view call, uint8_t ssid_byte) {
    Ax25Address address;
    for (size_t i = 0; i < address.shifted_call.size(); ++i) {
      const char c = i < call.size() ? call[i] : ' ';
      address.shifted_call[i] = static_cast<uint8_t>(static_cast<uint8_t>(c) << 1);
    }
    address.ssid_byte = ssid_byte;
    return address;
  }

  int Ssid() const { return (ssid_byte >> 1) & 0x0F; }
  // Whether the six characters spell the call, blank-padded. The bit below each character is not
  // looked at: it belongs to the address field's framing, not to the call.
  constexpr bool HasCall(std::string_view call) const {
    if (call.size() > shifted_call.size()) return false;
    for (size_t i = 0; i < shifted_call.size(); ++i) {
      const char c = i < call.size() ? call[i] : ' ';
      if ((shifted_call[i] >> 1) != static_cast<uint8_t>(c)) return false;
    }
    return true;
  }
  // The call with blanks trimmed at both ends and "-SSID" when the SSID is above 0 ("QT4VRS-3").
  std::string Text() const;

  friend bool operator==(const Ax25Address&, const Ax25Address&) = default;
};

struct Ax25Header {
  // AX.25 allows up to eight repeaters after the source.
  static constexpr size_t kMaxRepeaters = 8;

  Ax25Address destination;
  Ax25Address source;
  std::array<Ax25Address, kMaxRepeaters> repeaters{};  // the first repeater_count are the frame's
  size_t repeater_count = 0;
  uint8_t control = 0;
  std::optional<uint8_t> pid;  // I and UI frames only
  size_t info_offset = 0;      // the information field's first byte in the frame; its size when empty

  std::span<const Ax25Address> Repeaters() const { return {repeaters.data(), repeater_count}; }
  // The information field of the frame this header was parsed from.
  std::span<const uint8_t> Info(std::span<const uint8_t> frame) const {
    return info_offset <= frame.size() ? frame.subspan(info_offset) : std::span<const uint8_t>();
  }
};

// The address in the first seven bytes; none when there are fewer. The first address of every frame
// is its destination, which this reads whether or not the rest of the address field is sound.
// Inline: the beacon test reads the destination of every frame of a log.
inline std::optional<Ax25Address> ParseAx25Address(std::span<const uint8_t> bytes) {
  if (bytes.size() < Ax25Address::kLength) return std::nullopt;
  Ax25Address address;
  std::memcpy(&address, bytes.data(), Ax25Address::kLength);
  return address;
}

// None when the address field does not end (bit 0 set) on the last byte of its second to tenth
// address, or when the control byte, or the PID of an I or UI frame, is missing. One control byte:
// the modulo-128 control field of a connection cannot be told from the frame alone.
std::optional<Ax25Header> ParseAx25Header(std::span<const uint8_t> frame);

}  // namespace vorsta
