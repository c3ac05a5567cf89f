/*
 * Runs the optional limits check on the records of a load or a live session and reports the
 * result. CheckLimits loads the limit set and updates LoadLimitStates with every record. It prints
 * a header and one ViolationLine per violating channel to err, then, with --alarms, writes the
 * alarm CSV and announces it through AnnounceWrite. The returned LimitsCheck feeds ExitStatus: ok
 * falls when the limits cannot be read or the alarm list is not written, and red is set when any
 * channel reached red.
 */
#include "cli/limits_check.h"

#include <string>
#include <vector>

#include "cli/export_report.h"
#include "ingest/number_text.h"
#include "ingest/printable_text.h"
#include "limits/alarm_csv.h"
#include "limits/limits_location.h"
#include "limits/load_states.h"

namespace vorsta {

namespace {

std::string WithUnit(double value, int channel, char decimal_separator) {
  std::string text = FormatGeneralNumber(value, decimal_separator);
  // The channel is used unchecked as an index into kChannelCatalogue, so it has to lie within the
  // catalogue.
  const std::string_view unit = kChannelCatalogue[static_cast<size_t>(channel)].unit;
  if (!unit.empty()) text.append(" ").append(unit);
  return text;
}

// Records(1) gives "1 record"; Records(0) and Records(3) give "0 records" and "3 records".
std::string Records(int count) { return std::to_string(count) + (count == 1 ? " record" : " records"); }

// "  Battery Volt: red in 3 records, yellow in 1; worst 6.1 V below red_low 6.4 V, record 31 (TIME)"
std::string ViolationLine(const ChannelViolations& v, char decimal_separator) {
  std::string line = "  ";
  line += kChannelCatalogue[static_cast<size_t>(v.channel)].name;
  line += ": ";
  // With red 3 and yellow 1 this gives "red in 3 records, yellow in 1". With red 0 and yellow 2 it
  // gives "yellow in 2 records".
  if (v.red_records > 0) line += "red in " + Records(v.red_records);
  if (v.red_records > 0 && v.yellow_records > 0) line += ", yellow in " + std::to_string(v.yellow_records);
  if (v.red_records == 0) line += "yellow in " + Records(v.yellow_records);
  const Alarm& worst = v.worst;
  // The side of the worst value follows from its limit kind: the two low kinds read "below", and
  // every other kind reads "above".
  const bool low = worst.limit == LimitKind::kRedLow || worst.limit == LimitKind::kYellowLow;
  line += "; worst " + WithUnit(worst.value, v.channel, decimal_separator) + (low ? " below " : " above ");
  line += std::string(LimitKindName(worst.limit)) + " " +
          WithUnit(worst.limit_value, v.channel, decimal_separator);
  line += ", record " + std::to_string(worst.record);
  if (!worst.time_text.empty()) line += " (" + worst.time_text + ")";
  return line;
}

}  // namespace

LimitsCheck CheckLimits(const CliOptions& options, const RecordStore& records, char decimal_separator,
                        std::ostream& written, std::ostream& err) {
  LimitsCheck check;
  // This returns a default check, ok and not red, so it leaves the exit status to the rest of the
  // run.
  if (!options.check_limits) return check;
  const LimitsRead read = LoadLimits(options.limits_path);
  if (!read.limits) {
    // A failed load only clears check.ok and the run carries on; red stays false, so a run without
    // limits cannot end with status 3.
    err << "vorsta-decode: " << read.error << "\nvorsta-decode: going on without limits";
    if (!options.alarms_path.empty()) err << ": " << options.alarms_path << " not written";
    err << '\n';
    check.ok = false;
    return check;
  }

  LoadLimitStates states(read.limits->Active());
  // States are updated with every record before violations and alarms are taken from them.
  states.Update(records);
  const std::vector<ChannelViolations> violations = states.Violations(records);
  int red_channels = 0;
  // This counts channels, not records: two channels that are each red in 5 records give 2.
  for (const ChannelViolations& v : violations) red_channels += v.red_records > 0 ? 1 : 0;

  err << PrintableText("limits \"" + states.Set().name + "\" (" + read.path + "): ")
      << ChannelsOutOfLimitsText(states.ChannelsOutOfLimits()) << " in " << Records(records.RecordCount());
  // The red count is printed only when at least one channel violated a limit.
  if (!violations.empty()) err << ", " << std::to_string(red_channels) << " red";
  err << '\n';
  for (const ChannelViolations& v : violations) err << ViolationLine(v, decimal_separator) << '\n';
  check.red = red_channels > 0;

  if (!options.alarms_path.empty()) {
    std::vector<std::string> inputs = InputsOf(options);
    // The limits file is added to the inputs, so the alarm list cannot be written over it.
    inputs.push_back(read.path);
    const WriteResult result =
        WriteAlarmCsv(options.alarms_path, states.Alarms(records), states.Set(), decimal_separator, inputs);
    // Only the alarm write decides ok here. Red is already set, so a red channel still gives
    // status 3 when the CSV fails.
    check.ok = AnnounceWrite(result, written, err);
  }
  return check;
}

}  // namespace vorsta
