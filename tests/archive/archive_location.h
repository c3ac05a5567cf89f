// Where the archive behaviour tests keep their archive: each test binary names one back end, so the
// same tests run against an SQLite file and a PostgreSQL database.
#pragma once

#include <memory>
#include <string>

#include "support/temp_folder.h"

namespace vorsta {

// The back end this binary tests, as test names show it: "SQLite" or "PostgreSQL".
const char* ArchiveBackEnd();

// A new, empty archive location for one test; empty when the back end cannot run here.
std::string NewArchiveLocation(const TempFolder& folder);

// An archive written by the 1.5 programs (tests/archive/upgrade), restored at a new location.
std::string RestoreArchiveOf15(const TempFolder& folder);

// The archive refuses writers while this lives: another program holds the file's write lock, or the
// server is stopped; its end lets them in again.
class ArchiveOutage {
 public:
  virtual ~ArchiveOutage() = default;
};
std::unique_ptr<ArchiveOutage> BeginArchiveOutage(const std::string& location);

// Ends every connection that programs hold to the archive, as a network cut or a restarted server
// would; false where the back end has no connections to cut (a file).
bool CutArchiveConnections(const std::string& location);

}  // namespace vorsta
