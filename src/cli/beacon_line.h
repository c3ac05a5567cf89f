// The line vorsta-decode prints for each beacon of a live session: record number, frame time, the
// date of the satellite clock (channel 0), then battery voltage, current and temperature and the
// Y- internal temperature with their units. A missing value shows as "-".
#pragma once

#include <string>

#include "decode/telemetry_record.h"
#include "export/value_text.h"

namespace vorsta {

std::string BeaconLineText(int record_number, const TelemetryRecord& record, const ValueTextStyle& style);

}  // namespace vorsta
