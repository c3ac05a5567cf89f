#include "export/channel_csv.h"

namespace vorsta {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string BuildAllChannelsCsv(const RecordStore& store, char decimal_separator) {
  std::string text;
  // About eight characters a value: one allocation for the whole file.
  text.reserve(static_cast<size_t>(store.RecordCount() + 1) * (kChannelCount * 8 + 32));

  text += "UTC;";
  for (const ChannelInfo& channel : kChannelCatalogue) {
    text += channel.name;
    text.push_back(';');
  }
  text += kLineEnd;

  for (int n = 1; n <= store.RecordCount(); ++n) {
    const TelemetryRecord& record = store.Record(n);
    text += record.time_text;
    text.push_back(';');
    for (const double value : record.value) {
      text += FormatTwoDecimals(value, decimal_separator);
      text.push_back(';');
    }
    text += kLineEnd;
  }
  return text;
}

WriteResult WriteAllChannelsCsv(const RecordStore& store, const std::string& path, char decimal_separator) {
  return WriteFileAtomically(path, BuildAllChannelsCsv(store, decimal_separator));
}

}  // namespace vorsta
