// A PostgreSQL server of the test run's own: initdb into a temporary folder, pg_ctl on a free port of
// 127.0.0.1 (as the user vorsta-test when the tests run as root), stopped and removed at the end.
// Password authentication over TCP, the password in a PGPASSFILE the tests' programs inherit. Missing
// server binaries skip the tests that need it, unless VORSTA_REQUIRE_POSTGRES=1 makes that a failure.
#pragma once

#include <string>
#include <vector>

namespace vorsta {

class TestPostgres {
 public:
  // The server of this test binary, started on first use; nullptr when it cannot run (see Problem).
  static TestPostgres* Get();
  static const std::string& Problem();

  // A new, empty database of its own: its connection string, without password.
  std::string NewDatabase();
  // Runs SQL in a database as the superuser; the error text, empty on success. rows (if given)
  // receives the result's values as text, NULL as "".
  std::string Run(const std::string& database_url, const std::string& sql,
                  std::vector<std::vector<std::string>>* rows = nullptr);

  bool Stop();
  bool Start();
  const std::string& User() const { return user_; }
  int Port() const { return port_; }

  TestPostgres(const TestPostgres&) = delete;
  TestPostgres& operator=(const TestPostgres&) = delete;
  ~TestPostgres();

 private:
  TestPostgres() = default;
  bool Create(std::string& problem);
  int Command(const std::string& command) const;

  std::string folder_;
  std::string bin_;
  std::string as_user_;  // "runuser -u vorsta-test -- " when running as root
  std::string user_ = "vorsta";
  int port_ = 0;
  int databases_ = 0;
  bool running_ = false;
};

}  // namespace vorsta

// Skips the test when there is no server to run it against (a failure when one is required).
#define VORSTA_NEED_POSTGRES()                                                           \
  do {                                                                                   \
    if (::vorsta::TestPostgres::Get() == nullptr) {                                      \
      if (::vorsta::TestPostgresRequired()) FAIL() << ::vorsta::TestPostgres::Problem(); \
      GTEST_SKIP() << ::vorsta::TestPostgres::Problem();                                 \
    }                                                                                    \
  } while (false)

namespace vorsta {
bool TestPostgresRequired();
}  // namespace vorsta
