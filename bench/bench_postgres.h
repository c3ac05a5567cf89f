// The PostgreSQL archive a benchmark measures: a database on a server of the benchmark's own, started
// in a temporary folder and set up as a station network's would be, unless a location is given.
#pragma once

#include <memory>
#include <string>

#include "archive/local_postgres.h"

namespace vorsta {

struct BenchPostgres {
  std::unique_ptr<LocalPostgres> server;  // null when the location was given
  std::string location;                   // empty when no server could be started (the reason printed)
};

BenchPostgres BenchPostgresArchive(const std::string& given_location);

}  // namespace vorsta
