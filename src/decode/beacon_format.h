// The VORSTA beacon format: which frames are beacons, and how a beacon becomes a telemetry record
// (the channel catalogue, the layout table and the magnetometer step). A second satellite would be a
// second format beside this one; the readers never name a call sign or a header.
#pragma once

#include "decode/telemetry_record.h"
#include "ingest/received_frame.h"

namespace vorsta {

// A beacon is addressed to QT4VRS (SSID 0) and holds 3 at frame index 24. A server log also names
// the whole header of the satellite's beacons: QT4VRS <- CQ, a UI frame.
bool IsVorstaBeacon(const ReceivedFrame& frame);

// Every channel of the record is written: a channel whose bytes lie beyond the frame's end is
// missing (NaN), as is one whose conversion has no value. The time text and position come along.
void DecodeVorstaBeacon(const ReceivedFrame& frame, TelemetryRecord& record);

}  // namespace vorsta
