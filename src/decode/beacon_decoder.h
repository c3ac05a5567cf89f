// Turns the beacon in the frame buffer into a telemetry record. frame_end is the last frame buffer
// index that holds a byte of the received frame: a channel whose bytes lie beyond it is missing
// (NaN), as is one whose conversion has no value. Every channel of the record is written.
#pragma once

#include "decode/session.h"
#include "decode/telemetry_record.h"
#include "ingest/ingest_state.h"

namespace vorsta {

void DecodeBeaconInto(const IngestState& ingest, int frame_end, TelemetryRecord& record);

// Appends the beacon to the session's store; false when the store is full (the beacon is dropped
// and counted by the store).
bool DecodeBeacon(Session& session, int frame_end);

}  // namespace vorsta
