// Where the archive behaviour tests keep their archive: each test binary names one back end, so the
// same tests run against an SQLite file and a PostgreSQL database.
#pragma once

#include <string>

#include "support/temp_folder.h"

namespace vorsta {

// A new, empty archive location for one test; empty when the back end cannot run here.
std::string NewArchiveLocation(const TempFolder& folder);

}  // namespace vorsta
