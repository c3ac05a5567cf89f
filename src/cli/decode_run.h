// One run of vorsta-decode: load the logs, print the summary, write the chosen exports.
// Returns the exit status: 0, or 1 when a log could not be read or a file not written.
#pragma once

#include <ostream>

#include "cli/cli_options.h"

namespace vorsta {

int RunDecode(const CliOptions& options, char decimal_separator, std::ostream& out, std::ostream& err);

}  // namespace vorsta
