/*
 * Turns alarms into CSV text: a header, then one CR LF line per alarm with its time, record,
 * channel name, value, limit kind, limit value, state and the set's note for that channel;
 * WriteAlarmCsv writes this text unless the path clashes with an input.
 */
#include "limits/alarm_csv.h"

#include <string_view>

#include "ingest/number_text.h"

namespace vorsta {

void AppendCsvField(std::string& out, std::string_view field) {
  if (field.find_first_of(";\"\r\n") == std::string_view::npos) {
    out.append(field);
  } else {
    out.push_back('"');
    for (const char c : field) {
      // A quote inside is doubled, so the field a;"b is written as "a;""b".
      if (c == '"') out.push_back('"');
      out.push_back(c);
    }
    out.push_back('"');
  }
}

std::string BuildAlarmCsv(const std::vector<Alarm>& alarms, const LimitSet& set, char decimal_separator) {
  std::string csv = "UTC;record;channel;value;limit;limit value;state;note\r\n";
  for (const Alarm& alarm : alarms) {
    AppendCsvField(csv, alarm.time_text);
    csv.append(";").append(std::to_string(alarm.record)).append(";");
    // A channel number outside the catalogue gets an empty name.
    AppendCsvField(
        csv, IsChannel(alarm.channel) ? kChannelCatalogue[static_cast<size_t>(alarm.channel)].name : "");
    csv.append(";").append(FormatGeneralNumber(alarm.value, decimal_separator)).append(";");
    csv.append(LimitKindName(alarm.limit)).append(";");
    csv.append(FormatGeneralNumber(alarm.limit_value, decimal_separator)).append(";");
    csv.append(StateName(alarm.state)).append(";");
    // When the channel has no limits, or none of its four is given, the note is left empty.
    const ChannelLimits* limits = set.Limits(alarm.channel);
    AppendCsvField(csv, limits != nullptr ? std::string_view(limits->note) : std::string_view());
    csv.append("\r\n");
  }
  return csv;
}

WriteResult WriteAlarmCsv(const std::string& path, const std::vector<Alarm>& alarms, const LimitSet& set,
                          char decimal_separator, const std::vector<std::string>& inputs) {
  // The clash check comes before the text is built, so a refused path writes nothing.
  if (auto refused = RefusedAsInput(path, inputs)) return *refused;
  return WriteFileAtomically(path, BuildAlarmCsv(alarms, set, decimal_separator));
}

}  // namespace vorsta
