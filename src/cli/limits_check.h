// --limits and --alarms of vorsta-decode: the records of a load or a live session against the active
// limit set, a summary of the violations per channel on standard error, and the alarm list as CSV.
// A limits file that is missing or refused is named, and the run goes on without limits.
#pragma once

#include <ostream>

#include "cli/cli_options.h"
#include "decode/record_store.h"

namespace vorsta {

// The exit status for a red limit: a script or a cron job can alert on it.
inline constexpr int kRedLimitExitStatus = 3;

struct LimitsCheck {
  bool ok = true;    // the limits could be read and the alarm list written
  bool red = false;  // a channel reached the red state in at least one record
};

// Nothing when the command line asks for no limits. `written` hears of the alarm list written.
LimitsCheck CheckLimits(const CliOptions& options, const RecordStore& records, char decimal_separator,
                        std::ostream& written, std::ostream& err);

// 3 for a red limit, else 0 when all went well, else 1: a red battery is news even when another log
// of the run could not be read.
inline int ExitStatus(bool ok, const LimitsCheck& limits) {
  if (limits.red) return kRedLimitExitStatus;
  return ok && limits.ok ? 0 : 1;
}

}  // namespace vorsta
