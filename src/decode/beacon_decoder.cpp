/*
 * Fills a telemetry record from the beacon in the ingest state's frame buffer. Each layout row is
 * read and converted, or set to NaN when its bytes pass frame_end. The magnetometer step then
 * runs, and the position channels are written from the ingest's pending position. DecodeBeacon
 * asks the session's store for a record first.
 */
#include "decode/beacon_decoder.h"

#include <limits>
#include <optional>

#include "decode/beacon_layout.h"
#include "decode/magnetometer.h"
#include "ingest/field_readers.h"

namespace vorsta {

namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

std::optional<double> ReadRaw(const FrameBuffer& buffer, const BeaconField& field) {
  switch (field.reader) {
    case FieldReader::kByte:
      return buffer.At(field.index);
    case FieldReader::kU16:
      if (const auto v = ReadU16(buffer, field.index)) return *v;
      break;
    case FieldReader::kS16:
      if (const auto v = ReadS16(buffer, field.index)) return *v;
      break;
    case FieldReader::kU32:
      if (const auto v = ReadU32(buffer, field.index)) return *v;
      break;
  }
  return std::nullopt;
}

}  // namespace

void DecodeBeaconInto(const IngestState& ingest, int frame_end, TelemetryRecord& record) {
  record.time_text = ingest.frame_time_text;
  record.sat_az = ingest.pending_sat_az;
  record.sat_el = ingest.pending_sat_el;
  record.sat_illum = ingest.pending_sat_illum;

  for (const BeaconField& field : kBeaconLayout) {
    double& value = record.value[static_cast<size_t>(field.channel)];
    // A field counts only when its last byte is within the frame: with frame_end 100, channel 31
    // (U16 at 99, last byte 100) is read, while channel 32 (at 101) becomes NaN.
    const int last_byte = field.index + FieldWidth(field.reader) - 1;
    const std::optional<double> raw =
        last_byte <= frame_end ? ReadRaw(ingest.frame_buffer, field) : std::nullopt;
    value = raw ? ApplyConversion(field.conversion, *raw) : kMissing;
  }

  ApplyMagnetometer(record);

  // These are written after the magnetometer step, so these channels end holding the pending
  // position.
  record.value[kSatAzChannel] = record.sat_az;
  record.value[kSatElChannel] = record.sat_el;
  record.value[kSatIllumChannel] = record.sat_illum;
}

bool DecodeBeacon(Session& session, int frame_end) {
  TelemetryRecord* record = session.store.Append();
  if (record == nullptr) return false;
  DecodeBeaconInto(session.ingest, frame_end, *record);
  return true;
}

}  // namespace vorsta
