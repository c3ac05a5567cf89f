// A live session of vorsta-decode: decodes the beacons a KISS TCP server (a TNC or soundmodem)
// sends, one line per beacon on standard output as it arrives, optionally recording the stream,
// until the server closes the connection (or, with retry, until stopped); then writes the chosen
// exports. Connection state and the summary go to standard error.
// Returns the exit status: 0 for a clean end, 1 when the server could not be reached or a file
// (log or export) not written.
#pragma once

#include <csignal>
#include <ostream>
#include <string>

#include "cli/cli_options.h"
#include "live/live_decoder.h"

namespace vorsta {

// The reports and the TLM report are named after this when no --record log names the session.
inline constexpr const char* kLiveBaseName = "vorsta_live";

// stop_requested: set (by a signal handler) to end the session as a clean end; settings_path: the
// user's settings file, whose [share] group --share follows. With --share, settings that do not allow
// sharing end the run before it connects, with exit status 1.
int RunLiveDecode(const CliOptions& options, char decimal_separator,
                  const volatile std::sig_atomic_t& stop_requested, std::ostream& out, std::ostream& err,
                  const std::string& settings_path, UnixClock clock = SystemUnixSeconds);

}  // namespace vorsta
