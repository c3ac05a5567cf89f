#include "local_postgres.h"

#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace vorsta {

namespace {

constexpr const char* kPassword = "vorsta-test-secret";

// The newest server installed the Debian way, or VORSTA_PG_BIN.
std::string ServerBinaries() {
  if (const char* given = std::getenv("VORSTA_PG_BIN"); given != nullptr && given[0] != '\0') return given;
  std::string best;
  int best_version = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
    const int version = std::atoi(entry.path().filename().c_str());
    if (version > best_version && std::filesystem::exists(entry.path() / "bin/pg_ctl")) {
      best_version = version;
      best = (entry.path() / "bin").string();
    }
  }
  return best;
}

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

}  // namespace

std::unique_ptr<LocalPostgres> LocalPostgres::Launch(std::string& problem, const std::string& settings) {
  std::unique_ptr<LocalPostgres> server(new LocalPostgres);
  server->settings_ = settings;
  if (!server->Create(problem)) {
    // The folder goes with the server: what the commands said goes into the message.
    for (const char* log : {"/commands.log", "/log"}) {
      std::ifstream in(server->folder_ + log);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!text.empty()) problem += "\n" + text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
    }
    return nullptr;
  }
  return server;
}

int LocalPostgres::Command(const std::string& command) const {
  return std::system((as_user_ + command + " >>'" + folder_ + "/commands.log' 2>&1").c_str());
}

bool LocalPostgres::Create(std::string& problem) {
  bin_ = ServerBinaries();
  if (bin_.empty() || !std::filesystem::exists(bin_ + "/initdb")) {
    problem = "no PostgreSQL server binaries (apt-get install postgresql)";
    return false;
  }
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  folder_ = (std::filesystem::temp_directory_path() /
             ("vorsta-postgres-" + std::to_string(::getpid()) + "-" + std::to_string(ticks)))
                .string();
  std::filesystem::create_directories(folder_);
  if (::geteuid() == 0) {
    // The server refuses to run as root.
    if (std::system("id -u vorsta-test >/dev/null 2>&1 || useradd -r -M -s /usr/sbin/nologin vorsta-test") !=
        0) {
      problem = "cannot create the user vorsta-test to run the PostgreSQL server";
      return false;
    }
    as_user_ = "runuser -u vorsta-test -- ";
    std::filesystem::permissions(folder_, std::filesystem::perms::all);
    std::system(("chown vorsta-test '" + folder_ + "'").c_str());
  }
  {
    std::ofstream pw(folder_ + "/pw");
    pw << kPassword << '\n';
  }
  if (!as_user_.empty()) std::system(("chown vorsta-test '" + folder_ + "/pw'").c_str());
  if (Command("'" + bin_ + "/initdb' -D '" + folder_ + "/data' -U " + user_ +
              " --auth-local=trust --auth-host=scram-sha-256 --pwfile='" + folder_ +
              "/pw' --no-sync -E UTF8 --locale=C") != 0) {
    problem = "initdb failed";
    return false;
  }
  std::filesystem::remove(folder_ + "/pw");
  // The tests' programs find the password where a station keeps it.
  const std::string passfile = folder_ + "/pgpass";
  {
    std::ofstream pass(passfile);
    pass << "127.0.0.1:*:*:" << user_ << ':' << kPassword << '\n';
  }
  std::filesystem::permissions(passfile,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ::setenv("PGPASSFILE", passfile.c_str(), 1);
  port_ = FreePort();
  if (!Start()) {
    problem = "the PostgreSQL server did not start";
    return false;
  }
  return true;
}

bool LocalPostgres::Start() {
  const std::string options = "-p " + std::to_string(port_) + " -k '" + folder_ +
                              "' -c listen_addresses=127.0.0.1 -c max_connections=40 " + settings_;
  running_ = Command("'" + bin_ + "/pg_ctl' -D '" + folder_ + "/data' -l '" + folder_ +
                     "/log' -w -t 60 -o \"" + options + "\" start") == 0;
  return running_;
}

bool LocalPostgres::Stop() {
  if (!running_) return true;
  running_ = Command("'" + bin_ + "/pg_ctl' -D '" + folder_ + "/data' -w -t 60 -m fast stop") != 0;
  return !running_;
}

LocalPostgres::~LocalPostgres() {
  Stop();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string LocalPostgres::NewDatabase() {
  const std::string name = "archive" + std::to_string(++databases_);
  const std::string error = Run("postgresql://" + user_ + "@127.0.0.1:" + std::to_string(port_) + "/postgres",
                                "CREATE DATABASE " + name);
  if (!error.empty()) return {};
  return "postgresql://" + user_ + "@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

std::string LocalPostgres::Run(const std::string& database_url, const std::string& sql,
                               std::vector<std::vector<std::string>>* rows) {
  PGconn* conn = PQconnectdb(database_url.c_str());
  std::string error;
  if (PQstatus(conn) != CONNECTION_OK) {
    error = PQerrorMessage(conn);
  } else {
    PGresult* result = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) error = PQresultErrorMessage(result);
    for (int row = 0; rows != nullptr && row < PQntuples(result); ++row) {
      auto& values = rows->emplace_back();
      for (int column = 0; column < PQnfields(result); ++column)
        values.push_back(PQgetvalue(result, row, column));
    }
    PQclear(result);
  }
  PQfinish(conn);
  return error;
}

}  // namespace vorsta
