// "all_vorsta.csv": every valid record with all 125 channel values, ";"-separated, CR LF lines.
#pragma once

#include <string>

#include "decode/record_store.h"
#include "export/value_text.h"
#include "ingest/output_file.h"

namespace vorsta {

inline constexpr const char* kAllChannelsCsvName = "all_vorsta.csv";

std::string BuildAllChannelsCsv(const RecordStore& store, char decimal_separator);
WriteResult WriteAllChannelsCsv(const RecordStore& store, const std::string& path, char decimal_separator);

}  // namespace vorsta
