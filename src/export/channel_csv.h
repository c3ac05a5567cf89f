// "all_vorsta.csv": every record with all 125 channel values with two decimals, ";"-separated, CR LF
// lines. Rows are appended one by one, so that any number of records streams to a file.
#pragma once

#include <string>

#include "decode/record_store.h"
#include "decode/telemetry_record.h"

namespace vorsta {

inline constexpr const char* kAllChannelsCsvName = "all_vorsta.csv";

// "UTC;" and the channel names, each followed by ";".
void AppendAllChannelsCsvHeader(std::string& out);
// The time text and the 125 values, each followed by ";"; a missing value is an empty field.
void AppendAllChannelsCsvRow(std::string& out, const TelemetryRecord& record, char decimal_separator);

// The whole file of the store's records, for callers that want it in memory.
std::string BuildAllChannelsCsv(const RecordStore& store, char decimal_separator);

}  // namespace vorsta
