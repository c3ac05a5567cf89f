// vorsta-archive: the telemetry archive's commands (import, passes, export, trend, alarms, channels,
// check, copy, station), their command line and help. main() lies apart, so that tests run the commands
// in-process.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vorsta {

struct ArchiveRunSettings {
  std::string default_location;  // the archive when --archive is not given
  char decimal_separator = '.';  // of exported values and trend figures unless --decimal C is given
  std::string settings_path;     // the user's settings file, which keeps the station; "": none
};

// args: the arguments after the program name. Exit status 0 on success, 1 when a file or the archive
// could not be read or written (or the check found problems), 2 for a bad command line, 3 when alarms
// found a value beyond a red limit.
int RunArchiveCommand(const std::vector<std::string>& args, const ArchiveRunSettings& settings,
                      std::ostream& out, std::ostream& err);

std::string_view ArchiveHelpText();

}  // namespace vorsta
