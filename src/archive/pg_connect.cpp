#include "archive/pg_connect.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace vorsta {

namespace {

bool IsStateCharacter(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

// Where "SEVERITY:  " ends and a five-character SQLSTATE and ": " follow; npos when the line names none.
size_t StateAt(std::string_view line) {
  for (size_t at = line.find(":  "); at != std::string_view::npos; at = line.find(":  ", at + 1)) {
    const size_t code = at + 3;
    if (code + 7 > line.size() || line.substr(code + 5, 2) != ": ") continue;
    bool state = true;
    for (size_t i = code; i < code + 5; ++i) state = state && IsStateCharacter(line[i]);
    if (state) return code;
  }
  return std::string_view::npos;
}

// "LOCATION:  function, file.c:123", whatever the word LOCATION is in the user's language.
bool IsLocationLine(std::string_view line) {
  const size_t label = line.find(":  ");
  if (label == std::string_view::npos) return false;
  const std::string_view rest = line.substr(label + 3);
  const size_t colon = rest.rfind(':');
  if (rest.find(", ") == std::string_view::npos || colon == std::string_view::npos ||
      colon + 1 == rest.size())
    return false;
  for (size_t i = colon + 1; i < rest.size(); ++i) {
    if (rest[i] < '0' || rest[i] > '9') return false;
  }
  return true;
}

std::string Value(const char* text) { return text != nullptr ? text : ""; }

// The option's value as libpq uses it for this connection; empty when it has none.
std::string ConnOption(PGconn* conn, std::string_view keyword) {
  std::string value;
  PQconninfoOption* options = PQconninfo(conn);
  for (const PQconninfoOption* option = options; option != nullptr && option->keyword != nullptr; ++option) {
    if (keyword == option->keyword) value = Value(option->val);
  }
  PQconninfoFree(options);
  return value;
}

// The service the connection string names, else PGSERVICE's.
std::string ServiceOf(const char* location) {
  std::string service;
  char* error = nullptr;
  if (PQconninfoOption* options = PQconninfoParse(location, &error)) {
    for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
      if (std::string_view(option->keyword) == "service") service = Value(option->val);
    }
    PQconninfoFree(options);
  }
  PQfreemem(error);
  if (service.empty()) service = Value(std::getenv("PGSERVICE"));
  return service;
}

// ~/.pgpass when the password file is the default one, else its path.
std::string PasswordFileText(PGconn* conn) {
  const std::string file = ConnOption(conn, "passfile");
  const std::string home = Value(std::getenv("HOME"));
  if (file.empty()) return "~/.pgpass";
  if (!home.empty() && file == home + "/.pgpass") return "~/.pgpass";
  return file;
}

// HOST:PORT:DB:USER as a line of the password file must match it; a socket's host is "localhost" there.
std::string PasswordKey(PGconn* conn) {
  std::string host = Value(PQhost(conn));
  if (host.empty() || host[0] == '/' || host[0] == '@') host = "localhost";
  std::string port = Value(PQport(conn));
  if (port.empty()) port = "5432";
  return host + ":" + port + ":" + Value(PQdb(conn)) + ":" + Value(PQuser(conn));
}

void Classify(PGconn* conn, const char* location, bool options_refused, PostgresConnectFailure& failure) {
  const VerboseMessage message = SplitVerboseMessage(Value(PQerrorMessage(conn)));
  failure.message = message.text;
  const std::string& state = message.sqlstate;
  if (options_refused) {
    // libpq refused the location before it tried a server: its service, or an option it cannot use.
    failure.lasting = true;
    const std::string service = ServiceOf(location);
    failure.advice =
        service.empty()
            ? "mend the location"
            : "define the service '" + service +
                  "' in ~/.pg_service.conf (or the file PGSERVICEFILE names) or mend the location";
  } else if (PQconnectionNeedsPassword(conn) != 0) {
    failure.lasting = true;
    failure.advice = "libpq found no password: no line of " + PasswordFileText(conn) + " matched " +
                     PasswordKey(conn) + " (HOST:PORT:DB:USER)";
  } else if (state == "28P01" || state == "28000") {
    // A wrong password, or a role the server does not know (which it may not tell apart).
    failure.lasting = true;
    failure.advice = "the server refuses this user or its password: mend the line " + PasswordKey(conn) +
                     ":PASSWORD of " + PasswordFileText(conn) + ", or the user of the location";
  } else if (state == "42501") {
    failure.lasting = true;
    failure.advice = "the user " + Value(PQuser(conn)) + " may not connect to the database " +
                     Value(PQdb(conn)) + ": its owner grants it (GRANT CONNECT)";
  } else if (state == "3D000") {
    failure.lasting = true;
    failure.advice = "there is no database " + Value(PQdb(conn)) +
                     " on the server: create it (createdb) or mend the location";
  }
  if (failure.lasting) failure.advice += "; trying again does not help until then";
}

}  // namespace

VerboseMessage SplitVerboseMessage(std::string_view message) {
  VerboseMessage split;
  while (!message.empty()) {
    const size_t end = message.find('\n');
    std::string_view line = message.substr(0, end);
    message = end == std::string_view::npos ? std::string_view() : message.substr(end + 1);
    if (IsLocationLine(line)) continue;
    if (const size_t code = StateAt(line); code != std::string_view::npos) {
      split.sqlstate = std::string(line.substr(code, 5));
      split.text.append(line.substr(0, code));
      line.remove_prefix(code + 7);
    }
    split.text.append(line);
    split.text += '\n';
  }
  return split;
}

PostgresConn ConnectPostgres(const char* const* keys, const char* const* values, int timeout_seconds,
                             PostgresConnectFailure& failure) {
  failure = {};
  PostgresConn conn(PQconnectStartParams(keys, values, 1));
  if (conn == nullptr) return conn;
  // Only the verbose form of a server's refusal names its SQLSTATE: libpq keeps no result of a
  // connection that failed. Set before the first message can come.
  PQsetErrorVerbosity(conn.get(), PQERRORS_VERBOSE);
  if (PQstatus(conn.get()) == CONNECTION_BAD) {
    // A host that did not resolve has been tried; otherwise the options themselves were refused.
    Classify(conn.get(), values[0], Value(PQhost(conn.get())).empty(), failure);
    return conn;
  }
  // Without a timeout of the caller's, the location's own connect_timeout, as libpq reads it (at least
  // 2 s).
  if (timeout_seconds <= 0) {
    const int given = std::atoi(ConnOption(conn.get(), "connect_timeout").c_str());
    if (given > 0) timeout_seconds = std::max(given, 2);
  }
  using Clock = std::chrono::steady_clock;
  const auto timeout = std::chrono::seconds(timeout_seconds);
  int socket = PQsocket(conn.get());
  Clock::time_point deadline = Clock::now() + timeout;
  PostgresPollingStatusType state = PGRES_POLLING_WRITING;
  while (state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED) {
    // libpq moves on to the next address or host with a new socket: each gets the whole timeout, as
    // libpq's own connect_timeout gives it.
    if (PQsocket(conn.get()) != socket) {
      socket = PQsocket(conn.get());
      deadline = Clock::now() + timeout;
    }
    pollfd wait{socket, static_cast<short>(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    int wait_ms = -1;
    if (timeout_seconds > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      wait_ms = static_cast<int>(std::max<int64_t>(0, left.count()));
    }
    const int ready = ::poll(&wait, 1, wait_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      failure.message = "timeout expired";
      return conn;
    }
    state = PQconnectPoll(conn.get());
  }
  if (state == PGRES_POLLING_FAILED) {
    Classify(conn.get(), values[0], false, failure);
    return conn;
  }
  PQsetErrorVerbosity(conn.get(), PQERRORS_DEFAULT);
  return conn;
}

}  // namespace vorsta
