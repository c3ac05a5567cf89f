/*
 * Builds beacon test data: the information field from raw channel values placed by kBeaconLayout,
 * a two-address AX.25 UI header, the two joined into a frame, and a hex server-log line.
 */
#include "support/beacon_encoder.h"

namespace vorsta {

namespace {

// Each call-sign character is shifted left one bit; shorter calls are padded with spaces and
// longer ones cut to six characters.
void AppendAddress(std::vector<uint8_t>& out, std::string_view call, int ssid, bool last) {
  for (size_t i = 0; i < 6; ++i) {
    const char c = i < call.size() ? call[i] : ' ';
    out.push_back(static_cast<uint8_t>(static_cast<uint8_t>(c) << 1));
  }
  // Reserved bits set; the extension bit marks the last address; the source carries the C bit.
  uint8_t ssid_byte = static_cast<uint8_t>(0x60 | ((ssid & 0x0F) << 1));
  // For the source with SSID 0 this gives 0x60 | 0x81 = 0xE1.
  if (last) ssid_byte = static_cast<uint8_t>(ssid_byte | 0x81);
  out.push_back(ssid_byte);
}

}  // namespace

std::vector<uint8_t> EncodeInfoField(const BeaconRawValues& raw) {
  std::vector<uint8_t> info(kInfoFieldLength, 0);
  info[6] = 3;
  for (const BeaconField& field : kBeaconLayout) {
    // A negative raw value is written in two's complement through this cast.
    const auto value = static_cast<uint64_t>(raw[static_cast<size_t>(field.channel)]);
    const int width = FieldWidth(field.reader);
    for (int b = 0; b < width; ++b) {
      // Layout index 18 is information-field byte 0; values go low byte first, so a 2-byte 0x1234
      // at index 20 becomes 0x34 at offset 2 and 0x12 at offset 3.
      info[static_cast<size_t>(field.index - 18 + b)] = static_cast<uint8_t>((value >> (8 * b)) & 0xFF);
    }
  }
  return info;
}

std::vector<uint8_t> EncodeAx25Header(std::string_view destination, int destination_ssid,
                                      std::string_view source, int source_ssid) {
  std::vector<uint8_t> header;
  header.reserve(16);
  AppendAddress(header, destination, destination_ssid, false);
  AppendAddress(header, source, source_ssid, true);
  header.push_back(0x03);
  header.push_back(0xF0);
  return header;
}

std::vector<uint8_t> EncodeBeaconFrame(const BeaconRawValues& raw) {
  std::vector<uint8_t> frame = EncodeAx25Header("QT4VRS", 0, "CQ", 0);
  const std::vector<uint8_t> info = EncodeInfoField(raw);
  frame.insert(frame.end(), info.begin(), info.end());
  return frame;
}

std::string EncodeServerLogLine(std::string_view time_text, std::span<const uint8_t> frame) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string line(time_text);
  line.push_back(' ');
  for (const uint8_t b : frame) {
    // High nibble first, upper case: byte 0x3A gives "3A".
    line.push_back(kHex[b >> 4]);
    line.push_back(kHex[b & 0x0F]);
  }
  return line;
}

}  // namespace vorsta
