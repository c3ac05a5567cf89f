// The receiving station of an import or a live session: the name given with --station, else the one set
// for the user (see ingest/user_station.h), else "unknown".
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "ingest/user_station.h"

namespace vorsta {

// The station of a run: `station` as given, else the one set for the user, else "unknown", which is
// said once on err. False, with a message on err, when the settings file gives no usable name.
bool SettleStation(std::string& station, const std::string& settings_path, std::string_view program,
                   std::ostream& err);

}  // namespace vorsta
