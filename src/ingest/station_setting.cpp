#include "ingest/station_setting.h"

#include "ingest/settings_file.h"

namespace vorsta {

std::string StationNameProblem(std::string_view name) {
  if (name.empty()) return "a station needs a name";
  for (size_t i = 0; i < name.size(); ++i) {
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
  if (settings_path.empty()) {
    setting.ok = true;
    return setting;
  }
  const SettingRead read = ReadSetting(settings_path, kStationGroup, kStationKey);
  if (!read.ok) {
    setting.error = read.error;
    return setting;
  }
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

bool SettleStation(std::string& station, const std::string& settings_path, std::string_view program,
                   std::ostream& err) {
  if (!station.empty()) return true;
  const StationSetting setting = StationOfUser(settings_path);
  if (!setting.ok) {
    err << program << ": " << setting.error << '\n';
    return false;
  }
  if (setting.name.empty()) {
    station = kUnknownStation;
    err << program << ": no station is set ('vorsta-archive station NAME' sets it, --station names one): "
        << "receptions are kept under \"" << kUnknownStation << "\"\n";
    return true;
  }
  station = setting.name;
  return true;
}

}  // namespace vorsta
