/*
 * Checks station names and keeps the user's station in the settings file: StationOfUser reads it
 * through ReadSetting and refuses a stored name that fails StationNameProblem, and
 * SetStationOfUser checks a name before WriteSetting stores it.
 */
#include "ingest/user_station.h"

#include <utility>

#include "ingest/settings_file.h"

namespace vorsta {

std::string StationNameProblem(std::string_view name) {
  if (name.empty()) return "a station needs a name";
  for (size_t i = 0; i < name.size(); ++i) {
    // Cast to unsigned so bytes 0x80 and above compare by value instead of as negative chars.
    const auto c = static_cast<unsigned char>(name[i]);
    // C0 controls and DEL, and the C1 controls as UTF-8 writes them (C2 80 .. C2 9F).
    const bool c1 = c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(name[i + 1]) <= 0x9F;
    if (c < 0x20 || c == 0x7F || c1) return "a station name may hold no control character";
  }
  return {};
}

StationSetting StationOfUser(const std::string& settings_path) {
  StationSetting setting;
  // An empty path means there is no settings file: ok, with no name.
  if (settings_path.empty()) {
    setting.ok = true;
    return setting;
  }
  const SettingRead read = ReadSetting(settings_path, kStationGroup, kStationKey);
  if (!read.ok) {
    setting.error = read.error;
    return setting;
  }
  // A missing key and an empty value both mean no station is set.
  if (read.value && !read.value->empty()) {
    if (const std::string problem = StationNameProblem(*read.value); !problem.empty()) {
      setting.error = "the station set in " + settings_path + " is refused: " + problem;
      return setting;
    }
    setting.name = *read.value;
  }
  setting.ok = true;
  return setting;
}

WriteResult SetStationOfUser(const std::string& settings_path, std::string_view name) {
  // The check comes first, so a refused name leaves the file untouched.
  if (std::string problem = StationNameProblem(name); !problem.empty()) {
    WriteResult refused;
    refused.path = settings_path;
    refused.error = std::move(problem);
    return refused;
  }
  return WriteSetting(settings_path, kStationGroup, kStationKey, name);
}

}  // namespace vorsta
