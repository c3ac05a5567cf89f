/*
 * Formats the all-channels CSV: a header of the catalogue's channel names, then one row per record
 * of its time text and every channel value. Each field ends with ";", so every line has a trailing
 * separator, and lines end with CR LF.
 */
#include "export/channel_csv.h"

#include "export/value_text.h"

namespace vorsta {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

void AppendAllChannelsCsvHeader(std::string& out) {
  out += "UTC;";
  for (const ChannelInfo& channel : kChannelCatalogue) {
    out += channel.name;
    out.push_back(';');
  }
  out += kLineEnd;
}

void AppendAllChannelsCsvRow(std::string& out, const TelemetryRecord& record, char decimal_separator) {
  out += record.time_text;
  out.push_back(';');
  for (const double value : record.value) {
    AppendTwoDecimals(out, value, decimal_separator);
    out.push_back(';');
  }
  out += kLineEnd;
}

std::string BuildAllChannelsCsv(const RecordStore& store, char decimal_separator) {
  std::string text;
  AppendAllChannelsCsvHeader(text);
  // The store numbers records from 1, so the loop runs 1..RecordCount().
  for (int n = 1; n <= store.RecordCount(); ++n)
    AppendAllChannelsCsvRow(text, store.Record(n), decimal_separator);
  return text;
}

}  // namespace vorsta
