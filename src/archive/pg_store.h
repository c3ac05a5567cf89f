// The archive on a PostgreSQL server, through libpq, for a network of stations that keep beacons at
// once. The location is a libpq connection string (postgresql://user@host/db, service=NAME,
// "host=... dbname=..."); passwords and TLS come from libpq's own means (~/.pgpass, PGPASSFILE, the
// service file, PG* variables, sslmode) and are never shown: messages name the location without them.
// The archive lives in the schema "vorsta", created in a database that holds no other tables; a schema
// of that name that is not ours, a newer archive, or a database of other tables is refused untouched.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "archive/archive_store.h"

namespace vorsta {

struct PostgresOpenResult {
  std::unique_ptr<ArchiveStore> store;
  std::string error;
  OpenRefusal refusal = OpenRefusal::kOther;  // when store is null
  bool created = false;                       // the archive was made by this open
};

// Connects, and creates the archive's schema when the database has none and the access allows it.
PostgresOpenResult OpenPostgresArchive(const std::string& location, const ArchiveOpenOptions& options = {});

}  // namespace vorsta
