#include "export/tlm_report.h"

namespace vorsta {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kReportLines = 66;

std::string PairLine(const TlmReportInput& input, size_t i) {
  const ChannelInfo& left = kChannelCatalogue[i];
  const ChannelInfo& right = kChannelCatalogue[i + 1];
  std::string line = PadRight(std::string(left.name), 32);
  line += PadRight(input.value_texts[i], 10);
  line += PadRight(std::string(left.unit), 10);
  line += " |  ";
  line += PadRight(std::string(right.name), 32);
  line += PadRight(input.value_texts[i + 1], 10);
  line += PadRight(std::string(right.unit), 8);
  return line;
}

}  // namespace

TlmReportInput TlmReportInputOf(const TelemetryRecord& record, const ValueTextStyle& regional) {
  // The report's dates are ISO dates whoever writes it, so that the window's report and the command
  // line's of the same record are the same file; the numbers keep the decimal separator asked for.
  ValueTextStyle style = regional;
  style.date_formatter = nullptr;
  TlmReportInput input;
  for (int c = 0; c < kChannelCount; ++c) {
    input.value_texts[static_cast<size_t>(c)] =
        ChannelValueText(c, record.value[static_cast<size_t>(c)], style);
  }
  input.satellite_time = DateText(record.value[0], style);
  return input;
}

std::string PadRight(const std::string& text, int width) {
  if (width < 0 || text.size() >= static_cast<size_t>(width)) return text;
  std::string padded = text;
  padded.resize(static_cast<size_t>(width), ' ');
  return padded;
}

std::string BuildTlmReport(const TlmReportInput& input) {
  std::string text;
  text.reserve(kReportLines * 128);
  text += "VORSTA Telemetry Decoder   ";
  text += kTlmCredit;
  text += kLineEnd;
  text += std::string(52, '=');
  text += kLineEnd;
  text += "Satellite Time: ";
  text += input.satellite_time;
  text += kLineEnd;
  text += kLineEnd;
  // Channels 0..123 in pairs; the last channel has no partner and is left out.
  for (size_t i = 0; i + 1 < kChannelCatalogue.size(); i += 2) {
    text += PairLine(input, i);
    text += kLineEnd;
  }
  return text;
}

std::string BuildTlmReport(const TelemetryRecord& record, const ValueTextStyle& style) {
  return BuildTlmReport(TlmReportInputOf(record, style));
}

}  // namespace vorsta
