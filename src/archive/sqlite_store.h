// The archive in one SQLite file, in WAL mode so that readers and one writer share it. Opening checks,
// read-only first, that the file is an archive of this program in a schema it can read: a foreign or
// damaged file, or one of another version, is refused with a message naming it and left untouched.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "archive/archive_store.h"

namespace vorsta {

// PRAGMA application_id of our archives: "VRST".
inline constexpr int32_t kSqliteApplicationId = 0x56525354;

struct SqliteOpenResult {
  std::unique_ptr<ArchiveStore> store;
  std::string error;
  OpenRefusal refusal = OpenRefusal::kOther;  // when store is null
  bool created = false;                       // the archive file was made by this open
};

// The location of an archive in memory, new and empty, gone with its store (for tests and fuzzing).
inline constexpr const char* kInMemoryArchive = ":memory:";

// Opens the archive file, creating it (and its folder) when it does not exist and the access allows it;
// an archive of version 2 is upgraded when the access writes, and named as needing it when it reads.
SqliteOpenResult OpenSqliteArchive(const std::string& path, const ArchiveOpenOptions& options = {});

}  // namespace vorsta
