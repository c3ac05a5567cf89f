// A PostgreSQL server of its own for tests and benchmarks: initdb into a temporary folder, pg_ctl on a
// free port of 127.0.0.1 (as the user vorsta-test when running as root, which the server refuses),
// stopped and removed with the object. Password authentication over TCP; the password is written to a
// PGPASSFILE that this process and the programs it starts use, as a station's ~/.pgpass would be.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vorsta {

class LocalPostgres {
 public:
  // A running server, or nullptr with the reason in problem (no server binaries, initdb failed ...).
  // settings: further "-c name=value" options of the server.
  static std::unique_ptr<LocalPostgres> Launch(std::string& problem, const std::string& settings = "");

  ~LocalPostgres();
  LocalPostgres(const LocalPostgres&) = delete;
  LocalPostgres& operator=(const LocalPostgres&) = delete;

  // A new, empty database: its connection string, without password; empty when it failed.
  std::string NewDatabase();
  // Runs SQL in a database as the superuser: the error text, empty on success. rows (if given)
  // receives the result's values as text, NULL as "".
  std::string Run(const std::string& database_url, const std::string& sql,
                  std::vector<std::vector<std::string>>* rows = nullptr);

  bool Stop();
  bool Start();

 private:
  LocalPostgres() = default;
  bool Create(std::string& problem);
  int Command(const std::string& command) const;

  std::string folder_;
  std::string bin_;
  std::string as_user_;  // "runuser -u vorsta-test -- " when running as root
  std::string settings_;
  std::string user_ = "vorsta";
  int port_ = 0;
  int databases_ = 0;
  bool running_ = false;
};

}  // namespace vorsta
