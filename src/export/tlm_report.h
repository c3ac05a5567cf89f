// The TLM report: 66 fixed-width lines of the channel values exactly as the window shows them for
// the record on display (channels 0..123 in pairs), named LogBaseName + ".tlm".
#pragma once

#include <array>
#include <string>

#include "decode/channel_catalogue.h"
#include "export/output_file.h"

namespace vorsta {

struct TlmReportInput {
  std::array<std::string, kChannelCount> value_texts;  // the value boxes' texts
  std::string satellite_time;                          // the date text of the record's channel 0
};

// Blanks appended up to the width; a longer text is kept whole.
std::string PadRight(const std::string& text, int width);

std::string BuildTlmReport(const TlmReportInput& input);
WriteResult WriteTlmReport(const TlmReportInput& input, const std::string& path);

}  // namespace vorsta
