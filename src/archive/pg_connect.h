// Connecting to a PostgreSQL server with a timeout, and telling a refusal that lasts until the user mends
// something (a wrong or missing password, a role or database that does not exist, no permission to
// connect, a service that is not defined) from a server that does not answer now and may later.
#pragma once

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <string_view>

namespace vorsta {

struct PostgresConnClose {
  void operator()(PGconn* conn) const { PQfinish(conn); }
};
using PostgresConn = std::unique_ptr<PGconn, PostgresConnClose>;

struct PostgresConnectFailure {
  bool lasting = false;  // trying again cannot help before the user mends what `advice` names
  std::string message;   // libpq's or the server's own words, the SQLSTATE code left out
  std::string advice;    // for a lasting refusal: what to mend, naming the password file where it counts
};

// Connects with PQconnectStartParams' keywords (the first value may be a whole connection string),
// giving up after timeout_seconds without progress (0: never). Null only when out of memory; a
// connection whose status is not CONNECTION_OK comes with the failure filled in.
PostgresConn ConnectPostgres(const char* const* keys, const char* const* values, int timeout_seconds,
                             PostgresConnectFailure& failure);

// A message libpq wrote in its verbose form ("FATAL:  28P01: password authentication failed ...",
// then "LOCATION:  ..."): the last SQLSTATE it names, and the message without codes and locations.
struct VerboseMessage {
  std::string sqlstate;
  std::string text;
};
VerboseMessage SplitVerboseMessage(std::string_view message);

}  // namespace vorsta
