/*
 * Launches one local PostgreSQL server per test binary on first request and serves it as the
 * archive back end. The server pointer and the launch problem text are function-local statics, so
 * they are built on first call rather than depending on static initialization order. A global
 * gtest environment resets the pointer at teardown. Each archive location is a new database on
 * that server; an outage stops and restarts it.
 */
#include "pg_server.h"

#include <cstdlib>
#include <memory>

#include "archive_location.h"

namespace vorsta {

namespace {

std::unique_ptr<LocalPostgres>& Server() {
  static std::unique_ptr<LocalPostgres> server;
  return server;
}

std::string& Problem() {
  static std::string problem;
  return problem;
}

class ServerEnvironment : public testing::Environment {
 public:
  void TearDown() override { Server().reset(); }
};
const testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new ServerEnvironment);

}  // namespace

LocalPostgres* TestPostgres() {
  // Set before launching, so a failed launch is never retried: later calls just return nullptr
  // while Problem() keeps the reason.
  static bool launched = false;
  if (!launched) {
    launched = true;
    // fsync off: the tests stop the server cleanly, and a machine crash ends the test run anyway.
    Server() = LocalPostgres::Launch(Problem(), "-c fsync=off");
    // Launch fills Problem() with its own reason; the prefix is added once because this block runs
    // once.
    if (!Server()) Problem() = "no PostgreSQL server to test against: " + Problem();
  }
  return Server().get();
}

const std::string& TestPostgresProblem() { return Problem(); }

bool TestPostgresRequired() {
  const char* required = std::getenv("VORSTA_REQUIRE_POSTGRES");
  return required != nullptr && std::string(required) == "1";
}

namespace {

// The server stopped for as long as the outage lasts.
class StoppedServer : public ArchiveOutage {
 public:
  StoppedServer() { EXPECT_TRUE(TestPostgres()->Stop()); }
  // The outage lasts exactly as long as this object, so the server restarts when it is destroyed.
  ~StoppedServer() override { EXPECT_TRUE(TestPostgres()->Start()); }
};

}  // namespace

std::unique_ptr<ArchiveOutage> BeginArchiveOutage(const std::string&) {
  return std::make_unique<StoppedServer>();
}

bool CutArchiveConnections(const std::string& location) {
  const std::string error =
      TestPostgres()->Run(location,
                          "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                          "WHERE datname = current_database() AND pid <> pg_backend_pid()");
  EXPECT_EQ(error, "");
  return error.empty();
}

std::string RestoreArchiveOf15(const TempFolder& folder) {
  const std::string location = NewArchiveLocation(folder);
  if (location.empty()) return location;
  const std::string dump = ReadWholeFile(std::string(VORSTA_UPGRADE_DIR) + "/archive-1.5-postgres.sql");
  const std::string error = TestPostgres()->Run(location, dump);
  EXPECT_EQ(error, "");
  return error.empty() ? location : std::string();
}

const char* ArchiveBackEnd() { return "PostgreSQL"; }

std::string NewArchiveLocation(const TempFolder&) {
  LocalPostgres* server = TestPostgres();
  // A missing server only fails the test when required; otherwise the empty location is returned.
  if (server == nullptr && TestPostgresRequired()) ADD_FAILURE() << TestPostgresProblem();
  return server != nullptr ? server->NewDatabase() : std::string();
}

}  // namespace vorsta
