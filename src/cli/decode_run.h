// One run of vorsta-decode: load the logs, print the summary, write the chosen exports.
// Returns the exit status: 0, or 1 when a log could not be read, a file not written or the run stopped.
#pragma once

#include <ostream>

#include "cli/cli_options.h"
#include "cli/stop_request.h"

namespace vorsta {

// stop: SIGINT or SIGTERM while a log is read ends the load with its summary, and no export is written
// from the part that was read.
int RunDecode(const CliOptions& options, char decimal_separator, StopRequest& stop, std::ostream& out,
              std::ostream& err);

}  // namespace vorsta
