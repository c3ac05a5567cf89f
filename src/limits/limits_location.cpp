/*
 * Works out which limits file to use and reads it. LoadLimits builds the user's path from
 * XDG_CONFIG_HOME or HOME and the default paths from the running program's folder and the build's
 * source-tree file. It lets ChooseLimitsFile pick the first that applies and hands that path to
 * ReadLimitsFile. When none applies, it builds an error listing every path it tried.
 * UserLimitsPath and DefaultLimitsPaths take their inputs as arguments and only compose text,
 * leaving every existence check to ChooseLimitsFile.
 */
#include "limits/limits_location.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "ingest/printable_text.h"

namespace vorsta {

namespace {

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

// The folder of the running program, from the kernel's link to it; empty when it cannot be known.
std::string ProgramFolder() {
  std::error_code error;
  // /proc/self/exe is Linux's link to the running executable; the error_code form reports failure
  // instead of throwing, and then no installed default is looked for.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

}  // namespace

std::string UserLimitsPath(const char* xdg_config_home, const char* home) {
  // A relative XDG_CONFIG_HOME is passed over, and HOME is tried instead.
  if (IsSet(xdg_config_home) && xdg_config_home[0] == '/') {
    return std::string(xdg_config_home) + "/vorsta/" + kLimitsFileName;
  }
  if (IsSet(home)) return std::string(home) + "/.config/vorsta/" + kLimitsFileName;
  return {};
}

std::vector<std::string> DefaultLimitsPaths(const std::string& program_folder) {
  std::vector<std::string> paths;
  if (!program_folder.empty()) {
    // With program folder /opt/vorsta/bin this gives /opt/vorsta/share/vorsta/limits.yaml;
    // lexically_normal tidies the text without touching the disk.
    paths.push_back(
        (std::filesystem::path(program_folder).parent_path() / "share" / "vorsta" / kLimitsFileName)
            .lexically_normal()
            .string());
  }
#ifdef VORSTA_SOURCE_LIMITS_FILE
  paths.emplace_back(VORSTA_SOURCE_LIMITS_FILE);
#endif
  return paths;
}

std::string ChooseLimitsFile(const std::optional<std::string>& given, const std::string& user_path,
                             const std::vector<std::string>& defaults) {
  // A given path is returned without checking that it exists, so ReadLimitsFile reports its own
  // error for it.
  if (given) return *given;
  std::error_code error;
  // exists with an error_code does not throw; a path it cannot check counts as absent, and the
  // next one is tried.
  if (!user_path.empty() && std::filesystem::exists(user_path, error)) return user_path;
  for (const std::string& path : defaults) {
    if (std::filesystem::exists(path, error)) return path;
  }
  return {};
}

LimitsRead LoadLimits(const std::optional<std::string>& given, ActiveSet active) {
  const std::string user_path = UserLimitsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  const std::vector<std::string> defaults = DefaultLimitsPaths(ProgramFolder());
  const std::string path = ChooseLimitsFile(given, user_path, defaults);
  if (!path.empty()) return ReadLimitsFile(path, active);
  LimitsRead read;
  read.error = "no limits file found (looked for";
  if (!user_path.empty()) read.error += " " + user_path;
  for (const std::string& candidate : defaults) read.error += " " + candidate;
  // Made printable, since the paths come from the environment.
  read.error = PrintableText(read.error + ")");
  return read;
}

}  // namespace vorsta
