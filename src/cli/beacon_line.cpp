/*
 * Builds one line per beacon by joining the record number, the frame time, the RTC date and the
 * key channels' values, each separated by two spaces.
 */
#include "cli/beacon_line.h"

namespace vorsta {

namespace {

constexpr int kRtcChannel = 0;
// Battery voltage, current and temperature, Y- internal temperature: enough to follow a pass.
constexpr int kKeyChannels[] = {26, 27, 28, 89};

// Empty fields become "-" so that the columns stay countable.
std::string OrDash(std::string text) { return text.empty() ? std::string("-") : text; }

}  // namespace

std::string BeaconLineText(int record_number, const TelemetryRecord& record, const ValueTextStyle& style) {
  std::string line = "#" + std::to_string(record_number) + "  " + OrDash(record.time_text);
  // Channel 0 is formatted as a date through DateText, not as a plain channel value.
  line += "  RTC " + OrDash(DateText(record.value[kRtcChannel], style));
  for (const int channel : kKeyChannels) {
    const ChannelInfo& info = kChannelCatalogue[static_cast<size_t>(channel)];
    line += "  ";
    line += info.name;
    line += ' ';
    const std::string value = ChannelValueText(channel, record.value[static_cast<size_t>(channel)], style);
    // An empty value text means the value is missing. It shows as "-", and no unit follows it.
    if (value.empty()) {
      line += '-';
    } else {
      line += value;
      if (!info.unit.empty()) {
        line += ' ';
        line += info.unit;
      }
    }
  }
  return line;
}

}  // namespace vorsta
