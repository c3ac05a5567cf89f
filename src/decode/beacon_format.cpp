#include "decode/beacon_format.h"

#include <limits>
#include <optional>
#include <string_view>

#include "decode/ax25_header.h"
#include "decode/beacon_layout.h"
#include "decode/magnetometer.h"
#include "ingest/field_readers.h"

namespace vorsta {

namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// The header of every VORSTA beacon: QT4VRS (SSID 0) <- CQ (SSID 0, command bit, last address), UI frame.
constexpr std::string_view kBeaconCall = "QT4VRS";
constexpr Ax25Address kBeaconDestination = Ax25Address::Of(kBeaconCall, 0x60);
constexpr Ax25Address kBeaconSource = Ax25Address::Of("CQ", 0xE1);
constexpr uint8_t kUiControl = 0x03;
constexpr uint8_t kBeaconMark = 3;

// For frames the station received itself only the destination's call and SSID count: not the
// source, nor the framing bits of the address field.
bool IsAddressedToVorsta(std::span<const uint8_t> frame) {
  const std::optional<Ax25Address> destination = ParseAx25Address(frame);
  return destination && destination->HasCall(kBeaconCall) && destination->Ssid() == 0;
}

// A frame of a server log must carry the whole header as the satellite sends it.
bool HasBeaconHeader(std::span<const uint8_t> frame) {
  const std::optional<Ax25Header> header = ParseAx25Header(frame);
  return header && header->destination == kBeaconDestination && header->source == kBeaconSource &&
         header->repeater_count == 0 && header->control == kUiControl;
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

// The raw value of a field that lies wholly within the frame: read straight from its bytes.
double ReadRawWithin(std::span<const uint8_t> bytes, const BeaconField& field) {
  const uint8_t* b = bytes.data() + (field.index - FrameBuffer::kFirstFrameIndex);
  switch (field.reader) {
    case FieldReader::kByte:
      return b[0];
    case FieldReader::kU16:
      return b[0] | (b[1] << 8);
    case FieldReader::kS16:
      return static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
    case FieldReader::kU32:
      return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
             (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  }
  return 0;
}

// A beacon cut short: a channel whose bytes lie beyond the frame's end is missing.
void DecodeCutBeacon(const FrameBuffer& frame, TelemetryRecord& record) {
  const int frame_end = frame.FrameEnd();
  for (const BeaconField& field : kBeaconLayout) {
    double& value = record.value[static_cast<size_t>(field.channel)];
    const int last_byte = field.index + FieldWidth(field.reader) - 1;
    const std::optional<double> raw = last_byte <= frame_end ? ReadRaw(frame, field) : std::nullopt;
    value = raw ? ApplyConversion(field.conversion, *raw) : kMissing;
  }
}

}  // namespace

bool IsVorstaBeacon(const ReceivedFrame& received) {
  const FrameBuffer frame(received.bytes);
  // The mark must be a byte of this frame.
  if (frame.FrameEnd() < FrameBuffer::kBeaconMarkIndex) return false;
  if (frame.At(FrameBuffer::kBeaconMarkIndex) != kBeaconMark) return false;
  if (received.kind == SourceKind::kServerLog) return HasBeaconHeader(received.bytes);
  return IsAddressedToVorsta(received.bytes);
}

void DecodeVorstaBeacon(const ReceivedFrame& received, TelemetryRecord& record) {
  record.time_text.assign(received.time_text);
  record.sat_az = received.position.az;
  record.sat_el = received.position.el;
  record.sat_illum = received.position.illum;
  record.unix_time = received.unix_time;
  record.position_source = received.position.source;

  const FrameBuffer frame(received.bytes);
  const int frame_end = frame.FrameEnd();
  if (frame_end >= kLastBeaconIndex) {
    // A whole beacon, as nearly every one is: no field can lie beyond its end.
    for (const BeaconField& field : kBeaconLayout) {
      record.value[static_cast<size_t>(field.channel)] =
          ApplyConversion(field.conversion, ReadRawWithin(received.bytes, field));
    }
  } else {
    DecodeCutBeacon(frame, record);
  }
  ApplyMagnetometer(record);

  record.value[kSatAzChannel] = record.sat_az;
  record.value[kSatElChannel] = record.sat_el;
  record.value[kSatIllumChannel] = record.sat_illum;
}

}  // namespace vorsta
