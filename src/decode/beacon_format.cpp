#include "decode/beacon_format.h"

#include <array>
#include <limits>
#include <optional>
#include <string_view>

#include "decode/beacon_layout.h"
#include "decode/magnetometer.h"
#include "ingest/field_readers.h"

namespace vorsta {

namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// The AX.25 header of a VORSTA beacon: QT4VRS (SSID 0) <- CQ (SSID 0, last address), UI frame.
constexpr std::array<uint8_t, 15> kBeaconHeader = {0xA2, 0xA8, 0x68, 0xAC, 0xA4, 0xA6, 0x60, 0x86,
                                                   0xA2, 0x40, 0x40, 0x40, 0x40, 0xE1, 0x03};
constexpr std::string_view kBeaconCall = "QT4VRS";
constexpr uint8_t kBeaconMark = 3;

// The destination call is QT4VRS without building its text: six characters and no blank leave
// nothing to trim, and SSID 0 adds no suffix.
bool IsAddressedToVorsta(const FrameBuffer& frame) {
  for (size_t i = 0; i < kBeaconCall.size(); ++i) {
    const uint8_t character = ShiftRightBits(frame.At(static_cast<int>(i) + FrameBuffer::kFirstFrameIndex), 1);
    if (character != static_cast<uint8_t>(kBeaconCall[i])) return false;
  }
  return Ssid(frame.At(8)) == 0;
}

bool HasBeaconHeader(std::span<const uint8_t> bytes) {
  return bytes.size() >= kBeaconHeader.size() &&
         std::equal(kBeaconHeader.begin(), kBeaconHeader.end(), bytes.begin());
}

std::optional<double> ReadRaw(const FrameBuffer& frame, const BeaconField& field) {
  switch (field.reader) {
    case FieldReader::kByte:
      return frame.At(field.index);
    case FieldReader::kU16:
      if (const auto v = ReadU16(frame, field.index)) return *v;
      break;
    case FieldReader::kS16:
      if (const auto v = ReadS16(frame, field.index)) return *v;
      break;
    case FieldReader::kU32:
      if (const auto v = ReadU32(frame, field.index)) return *v;
      break;
  }
  return std::nullopt;
}

}  // namespace

bool IsVorstaBeacon(const ReceivedFrame& received) {
  const FrameBuffer frame(received.bytes);
  // The mark must be a byte of this frame.
  if (frame.FrameEnd() < FrameBuffer::kBeaconMarkIndex) return false;
  if (frame.At(FrameBuffer::kBeaconMarkIndex) != kBeaconMark) return false;
  if (received.kind == SourceKind::kServerLog) return HasBeaconHeader(received.bytes);
  return IsAddressedToVorsta(frame);
}

void DecodeVorstaBeacon(const ReceivedFrame& received, TelemetryRecord& record) {
  record.time_text.assign(received.time_text);
  record.sat_az = received.position.az;
  record.sat_el = received.position.el;
  record.sat_illum = received.position.illum;

  const FrameBuffer frame(received.bytes);
  const int frame_end = frame.FrameEnd();
  for (const BeaconField& field : kBeaconLayout) {
    double& value = record.value[static_cast<size_t>(field.channel)];
    const int last_byte = field.index + FieldWidth(field.reader) - 1;
    const std::optional<double> raw = last_byte <= frame_end ? ReadRaw(frame, field) : std::nullopt;
    value = raw ? ApplyConversion(field.conversion, *raw) : kMissing;
  }

  ApplyMagnetometer(record);

  record.value[kSatAzChannel] = record.sat_az;
  record.value[kSatElChannel] = record.sat_el;
  record.value[kSatIllumChannel] = record.sat_illum;
}

}  // namespace vorsta
