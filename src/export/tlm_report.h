// The TLM report: 66 fixed-width lines of the channel values exactly as the window shows them for
// the record on display (channels 0..123 in pairs), named LogBaseName + ".tlm".
#pragma once

#include <array>
#include <string>

#include "decode/channel_catalogue.h"
#include "decode/telemetry_record.h"
#include "export/value_text.h"
#include "ingest/output_file.h"

namespace vorsta {

struct TlmReportInput {
  std::array<std::string, kChannelCount> value_texts;  // the value boxes' texts
  std::string satellite_time;                          // the date text of the record's channel 0
};

// The credit that follows the title on the first line.
inline constexpr const char* kTlmCredit = "decoded by vorsta, free software under GPL-3.0-or-later";

// What the window shows for a record: its value boxes and, as the satellite time, its date label, every
// date as "YYYY-MM-DD hh:mm:ss" whatever date formatter the style names.
TlmReportInput TlmReportInputOf(const TelemetryRecord& record, const ValueTextStyle& regional);

// Blanks appended up to the width; a longer text is kept whole.
std::string PadRight(const std::string& text, int width);

std::string BuildTlmReport(const TlmReportInput& input);
// The report of a record, its texts as the window shows them in the given style.
std::string BuildTlmReport(const TelemetryRecord& record, const ValueTextStyle& style);

}  // namespace vorsta
