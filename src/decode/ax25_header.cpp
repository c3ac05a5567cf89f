#include "decode/ax25_header.h"

#include <algorithm>
#include <cstring>

namespace vorsta {

namespace {

constexpr size_t kMinAddresses = 2;  // destination and source
constexpr size_t kMaxAddressFieldLength = (kMinAddresses + Ax25Header::kMaxRepeaters) * Ax25Address::kLength;

// The address is seven plain bytes: one copy, not a byte at a time.
void CopyAddress(std::span<const uint8_t> frame, size_t offset, Ax25Address& address) {
  std::memcpy(&address, frame.data() + offset, Ax25Address::kLength);
}

// I frames have bit 0 clear; UI frames are 0x03 with the poll/final bit (0x10) either way.
bool CarriesPid(uint8_t control) { return (control & 0x01) == 0 || (control & 0xEF) == 0x03; }

}  // namespace

std::string Ax25Address::Text() const {
  std::string call;
  for (const uint8_t shifted : shifted_call) call.push_back(static_cast<char>(shifted >> 1));
  const size_t first = call.find_first_not_of(' ');
  if (first == std::string::npos) {
    call.clear();
  } else {
    call = call.substr(first, call.find_last_not_of(' ') - first + 1);
  }
  if (Ssid() > 0) call += "-" + std::to_string(Ssid());
  return call;
}

std::optional<Ax25Header> ParseAx25Header(std::span<const uint8_t> frame) {
  // Every path returns this one object, so the header is built where the caller keeps it.
  std::optional<Ax25Header> parsed;
  // HDLC address extension: every byte of the field has bit 0 clear but its last. A call character
  // with it set ends the field in mid-address, which the length check below refuses.
  const std::span<const uint8_t> scanned = frame.first(std::min(frame.size(), kMaxAddressFieldLength));
  const auto last = std::find_if(scanned.begin(), scanned.end(), [](uint8_t b) { return (b & 0x01) != 0; });
  if (last == scanned.end()) return parsed;
  const auto field_length = static_cast<size_t>(last - scanned.begin()) + 1;
  if (field_length % Ax25Address::kLength != 0 || field_length < kMinAddresses * Ax25Address::kLength) {
    return parsed;
  }
  if (field_length >= frame.size()) return parsed;
  const uint8_t control = frame[field_length];
  const bool has_pid = CarriesPid(control);
  if (has_pid && field_length + 1 >= frame.size()) return parsed;

  Ax25Header& header = parsed.emplace();
  CopyAddress(frame, 0, header.destination);
  CopyAddress(frame, Ax25Address::kLength, header.source);
  header.repeater_count = field_length / Ax25Address::kLength - kMinAddresses;
  for (size_t i = 0; i < header.repeater_count; ++i) {
    CopyAddress(frame, (kMinAddresses + i) * Ax25Address::kLength, header.repeaters[i]);
  }
  header.control = control;
  if (has_pid) header.pid = frame[field_length + 1];
  header.info_offset = field_length + (has_pid ? 2 : 1);
  return parsed;
}

}  // namespace vorsta
