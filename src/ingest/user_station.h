// The station of the user: the name of the receiving station kept in the user's settings file as
// [station] call=NAME, which vorsta-archive station sets and the window asks for. A name with a control
// character is refused: it would forge lines in the lists that show it.
#pragma once

#include <string>
#include <string_view>

#include "ingest/output_file.h"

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

// The station set for the user in the settings file at settings_path (none set when the path is empty).
StationSetting StationOfUser(const std::string& settings_path);

// Sets the station of the user in the settings file, every other line kept; a refused name writes
// nothing and says why.
WriteResult SetStationOfUser(const std::string& settings_path, std::string_view name);

}  // namespace vorsta
