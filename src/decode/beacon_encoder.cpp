/*
 * Builds the byte forms of beacon traffic: an information field laid out by the beacon layout from
 * raw channel values, a two-address AX.25 UI header, the whole QT4VRS <- CQ beacon frame, KISS
 * framing of any bytes, and a server log line of time text plus hex. EncodeBeaconFrame joins the
 * header and the information field, and the two KISS helpers wrap their payload through
 * EncodeKissFrame.
 */
#include "decode/beacon_encoder.h"

namespace vorsta {

namespace {

constexpr uint8_t kFend = 0xC0;
constexpr uint8_t kFesc = 0xDB;
constexpr uint8_t kTfend = 0xDC;
constexpr uint8_t kTfesc = 0xDD;

// The call is padded with blanks to six characters (a longer call loses its tail) and shifted left
// one bit; the SSID is masked to four bits, so 17 gives 1.
void AppendAddress(std::vector<uint8_t>& out, std::string_view call, int ssid, bool last) {
  for (size_t i = 0; i < 6; ++i) {
    const char c = i < call.size() ? call[i] : ' ';
    out.push_back(static_cast<uint8_t>(static_cast<uint8_t>(c) << 1));
  }
  // Reserved bits set; the extension bit marks the last address; the source carries the C bit.
  uint8_t ssid_byte = static_cast<uint8_t>(0x60 | ((ssid & 0x0F) << 1));
  // 0x80 is the C bit and 0x01 the extension bit: with SSID 0 the source byte is 0xE1 and the
  // destination byte 0x60, the bytes the beacon header check compares with.
  if (last) ssid_byte = static_cast<uint8_t>(ssid_byte | 0x81);
  out.push_back(ssid_byte);
}

}  // namespace

std::vector<uint8_t> EncodeInfoField(const BeaconRawValues& raw) {
  std::vector<uint8_t> info(kInfoFieldLength, 0);
  info[6] = 3;
  for (const BeaconField& field : kBeaconLayout) {
    const auto value = static_cast<uint64_t>(raw[static_cast<size_t>(field.channel)]);
    const int width = FieldWidth(field.reader);
    for (int b = 0; b < width; ++b) {
      // Little-endian at the field's information offset (index - 18): channel 1 with raw 0x1234 at
      // index 33 puts 0x34 at offset 15 and 0x12 at offset 16.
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

std::vector<uint8_t> EncodeKissFrame(std::span<const uint8_t> frame, uint8_t command) {
  std::vector<uint8_t> out;
  out.reserve(frame.size() + 8);
  out.push_back(kFend);
  out.push_back(command);
  for (const uint8_t b : frame) {
    // KISS escaping inside the payload: 0xC0 becomes 0xDB 0xDC and 0xDB becomes 0xDB 0xDD, so no
    // payload 0xC0 is sent raw.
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
  return EncodeKissFrame(bytes, 9);
}

std::vector<uint8_t> EncodeKissTimeStamp(int64_t unix_milliseconds) {
  std::vector<uint8_t> bytes(8);
  const auto value = static_cast<uint64_t>(unix_milliseconds);
  // Most significant byte first: 1000 ms gives 00 00 00 00 00 00 03 E8.
  for (int i = 0; i < 8; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * (7 - i)));
  return EncodeKissFrame(bytes, 9);
}

std::string EncodeServerLogLine(std::string_view time_text, std::span<const uint8_t> frame) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string line(time_text);
  line.push_back(' ');
  for (const uint8_t b : frame) {
    // Two upper-case hex digits per byte with no separator: frame {0xA4, 0x0F} gives "<time>
    // A40F".
    line.push_back(kHex[b >> 4]);
    line.push_back(kHex[b & 0x0F]);
  }
  return line;
}

}  // namespace vorsta
