/*
 * Keeps a station already given, else takes the one in the user's settings file; a read error or a
 * refused name fails with a message.
 */
#include "ingest/station_setting.h"

namespace vorsta {

bool SettleStation(std::string& station, const std::string& settings_path, std::string_view program,
                   std::ostream& err) {
  if (!station.empty()) return true;
  const StationSetting setting = StationOfUser(settings_path);
  if (!setting.ok) {
    err << program << ": " << setting.error << '\n';
    return false;
  }
  if (setting.name.empty()) {
    // No name set: the unknown station is used, with a warning.
    station = kUnknownStation;
    err << program << ": no station is set ('vorsta-archive station NAME' sets it, --station names one): "
        << "receptions are kept under \"" << kUnknownStation << "\"\n";
    return true;
  }
  station = setting.name;
  return true;
}

}  // namespace vorsta
