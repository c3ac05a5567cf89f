// One run of vorsta-decode: load the logs, print the summary, write the chosen exports.
// Returns the exit status: 0, or 1 when a log could not be read, a file not written or the run stopped.
#pragma once

#include <csignal>
#include <ostream>

#include "cli/cli_options.h"

namespace vorsta {

// stop_requested is set by SIGINT or SIGTERM: the load ends with its summary, and no export is
// written from the part that was read.
int RunDecode(const CliOptions& options, char decimal_separator,
              const volatile std::sig_atomic_t& stop_requested, std::ostream& out, std::ostream& err);

}  // namespace vorsta
