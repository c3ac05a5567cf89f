// The receiving station of an import or a live session: the name given with --station, else the one set
// for the user (vorsta-archive station NAME, kept in the settings file the window shares as [station]
// call=NAME), else "unknown". A name with a control character is refused: it would forge lines in the
// lists that show it.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace vorsta {

inline constexpr const char* kUnknownStation = "unknown";
inline constexpr const char* kStationGroup = "station";
inline constexpr const char* kStationKey = "call";

// Why the text cannot name a station (empty, or holding a control character); empty when it can.
std::string StationNameProblem(std::string_view name);

struct StationSetting {
  bool ok = false;
  std::string name;   // empty when none is set
  std::string error;  // the settings file could not be read, or its name is refused
};

// The station set for the user in the settings file at settings_path.
StationSetting StationOfUser(const std::string& settings_path);

// The station of a run: `station` as given, else the one set for the user, else "unknown", which is
// said once on err. False, with a message on err, when the settings file gives no usable name.
bool SettleStation(std::string& station, const std::string& settings_path, std::string_view program,
                   std::ostream& err);

}  // namespace vorsta
