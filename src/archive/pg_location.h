// Locations of an archive on a PostgreSQL server as the user types them: a postgresql:// or postgres://
// URI, or a string of libpq keywords ("service=vorsta", "host=db dbname=vorsta"). libpq's own parser
// judges what a location carries, as libpq will read it to connect; passwords are never shown: what a
// message or a process's arguments show of a location leaves them out, in every spelling libpq reads
// (the user information of a URI, "password" and "sslpassword" in a URI's query, percent-encoded or
// not, a quoted keyword value) and in the spellings a mistyped location may hold ("PASSWORD=...").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorsta {

// A location that names a PostgreSQL database rather than a file: a postgresql:// or postgres:// URI,
// or a string of libpq keywords ("service=vorsta", "host=db dbname=vorsta").
bool IsPostgresLocation(std::string_view location);

// The location as messages show it: any password left out. A location libpq cannot read is shown
// with whatever looks like a password cut out.
std::string PostgresLocationText(const std::string& location);

// The location with every password it carries cut out, no longer than the location; none when it
// carries none. What libpq reads of the rest stays as it was where libpq can read the location.
std::optional<std::string> PostgresLocationWithoutPasswords(std::string_view location);

// Why libpq cannot read the location, without any value of it (a keyword libpq does not know is named);
// empty when it can read it.
std::string PostgresLocationProblem(const std::string& location);

// The texts a message about the location must never show: its passwords as written, percent-decoded
// and as libpq reads them, longest first.
std::vector<std::string> PostgresLocationSecrets(std::string_view location);

// The text with every occurrence of the secrets (two characters or more) blotted out.
std::string WithoutSecrets(std::string text, const std::vector<std::string>& secrets);

}  // namespace vorsta
