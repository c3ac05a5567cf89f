// vorsta-archive share: sends the archive's beacon frames to SiDS servers (SatNOGS DB or a team's own)
// and tells what became of them. The settings (server, satellite number, call sign, position, on/off,
// age limit) are kept in the user's settings file, group [share], which the window reads as well;
// options given on the command line are kept there for later runs.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "share/share_settings.h"

namespace vorsta {

inline constexpr const char* kShareGroup = "share";

struct ShareSettingsRead {
  bool ok = false;
  std::string error;
  ShareSettings settings;
};

// The user's share settings; the call sign falls back to the station set for the user. A missing file
// or key leaves the setting unset (sharing off); a value that cannot be read is an error.
ShareSettingsRead ShareSettingsOfUser(const std::string& settings_path);

// Whether the arguments (after the program name) name the share command, after any of vorsta-archive's
// options that come before a command.
bool IsShareCommand(const std::vector<std::string>& args);

// args: the arguments after the program name; default_location: the archive when --archive is not
// given. Exit status 0 on success, 1 when the archive, the settings or a server could not be used or
// the settings do not allow sharing, 2 for a bad command line.
int RunShareCommand(const std::vector<std::string>& args, const std::string& default_location,
                    const std::string& settings_path, std::ostream& out, std::ostream& err);

}  // namespace vorsta
