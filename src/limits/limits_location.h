// Which limits file a program uses: the one the user names (--limits FILE), else the user's own
// limits.yaml in the configuration folder, else the default file installed with the program, or in a
// build tree the source tree's copy. The user's file replaces the default whole, it is not merged.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "limits/limits_file.h"

namespace vorsta {

inline constexpr const char* kLimitsFileName = "limits.yaml";

// $XDG_CONFIG_HOME/vorsta/limits.yaml (an absolute XDG_CONFIG_HOME only, as the XDG rules say), else
// $HOME/.config/vorsta/limits.yaml; empty when neither is set. Null or empty counts as unset.
std::string UserLimitsPath(const char* xdg_config_home, const char* home);

// The default files, in the order looked for: PROGRAM_FOLDER/../share/vorsta/limits.yaml (an
// installed program), then the source tree's copy when this build has one.
std::vector<std::string> DefaultLimitsPaths(const std::string& program_folder);

// The file to read: given when there is one, else the first of the user's file and the defaults that
// exists. Empty when there is none.
std::string ChooseLimitsFile(const std::optional<std::string>& given, const std::string& user_path,
                             const std::vector<std::string>& defaults);

// Reads the limits this process should use: given, or the user's file or the default found through
// the environment and the program's own folder. The error says where it looked when no file exists.
LimitsRead LoadLimits(const std::optional<std::string>& given, ActiveSet active = ActiveSet::kFromFile);

}  // namespace vorsta
