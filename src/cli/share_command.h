// vorsta-archive share: sends the archive's beacon frames to SiDS servers (SatNOGS DB or a team's own)
// and tells what became of them. The settings (server, satellite number, call sign, position, on/off,
// age limit) are kept in the user's settings file, group [share], which the window reads as well;
// options given on the command line are kept there for later runs. It also shows the queue's state
// and drops a mistyped server from it.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "share/share_settings_file.h"

namespace vorsta {

// Whether the arguments (after the program name) name the share command, after any of vorsta-archive's
// options that come before a command.
bool IsShareCommand(const std::vector<std::string>& args);

// args: the arguments after the program name; default_location: the archive when --archive is not
// given; help: what --help prints. Exit status 0 on success, 1 when frames still wait after a failed
// attempt, when the archive, the settings or a server could not be used, or the settings do not allow
// sharing, 2 for a bad command line.
int RunShareCommand(const std::vector<std::string>& args, const std::string& default_location,
                    const std::string& settings_path, std::string_view help, std::ostream& out,
                    std::ostream& err);

}  // namespace vorsta
