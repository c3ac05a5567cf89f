// The alarm list as a CSV file, in the manner of the program's other files: ";"-separated, CR LF,
// numbers with the given decimal separator and up to 15 significant digits. The header
//   UTC;record;channel;value;limit;limit value;state;note
// then one line per alarm; a field holding ";", a quote or a line end is quoted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ingest/output_file.h"
#include "limits/load_states.h"

namespace vorsta {

// One field of an alarm line: as it is, or quoted when it holds ";", a quote or a line end.
void AppendCsvField(std::string& out, std::string_view field);

std::string BuildAlarmCsv(const std::vector<Alarm>& alarms, const LimitSet& set, char decimal_separator);

// Written as every output is (see OutputFile); refused when path is one of the inputs or a file SQLite
// keeps beside one (see ClashWithInputs).
WriteResult WriteAlarmCsv(const std::string& path, const std::vector<Alarm>& alarms, const LimitSet& set,
                          char decimal_separator, const std::vector<std::string>& inputs);

}  // namespace vorsta
