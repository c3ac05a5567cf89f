/*
 * Supplies the SQLite back end for the shared archive-location test hooks. It places new archives
 * inside a temporary folder and restores a 1.5 archive by copying it from the upgrade folder. An
 * outage is another connection's write transaction, held until the returned object is destroyed.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "archive_location.h"

namespace vorsta {

const char* ArchiveBackEnd() { return "SQLite"; }

std::string NewArchiveLocation(const TempFolder& folder) { return folder.File("data/vorsta/archive.sqlite"); }

std::string RestoreArchiveOf15(const TempFolder& folder) {
  const std::string path = folder.File("archive-1.5.sqlite");
  std::filesystem::copy_file(std::string(VORSTA_UPGRADE_DIR) + "/archive-1.5.sqlite", path);
  return path;
}

namespace {

// Another program's write transaction, open for as long as the outage lasts.
class HeldLock : public ArchiveOutage {
 public:
  // BEGIN IMMEDIATE takes the write lock at once, not at a first write. Other writers therefore
  // find the archive busy from construction until the destructor rolls back.
  explicit HeldLock(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_);
  }
  ~HeldLock() override {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<ArchiveOutage> BeginArchiveOutage(const std::string& location) {
  return std::make_unique<HeldLock>(location);
}

// The SQLite back end cuts nothing here, ignores the location and always reports false.
bool CutArchiveConnections(const std::string&) { return false; }

}  // namespace vorsta
