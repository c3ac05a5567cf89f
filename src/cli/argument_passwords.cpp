/*
 * Rewrites arguments that carry PostgreSQL passwords so that process listings no longer show them,
 * and warns once on err.
 */
#include "cli/argument_passwords.h"

#include <cstring>
#include <optional>

#include "archive/pg_location.h"

namespace vorsta {

std::string WithoutPassword(std::string_view argument) {
  // An option with its value after "=": the value may be a location.
  size_t value_at = 0;
  if (argument.starts_with("--")) {
    const size_t equals = argument.find('=');
    if (equals != std::string_view::npos) value_at = equals + 1;
  }
  const std::optional<std::string> cut = PostgresLocationWithoutPasswords(argument.substr(value_at));
  // A nullopt result means no password was found, so the argument is returned unchanged.
  if (!cut) return std::string(argument);
  return std::string(argument.substr(0, value_at)) + *cut;
}

bool HideArgumentPasswords(int argc, char** argv, std::string_view program, std::ostream& err) {
  bool found = false;
  for (int i = 1; i < argc; ++i) {
    const size_t length = std::strlen(argv[i]);
    const std::string kept = WithoutPassword({argv[i], length});
    // The rewrite is done in place in argv's own buffer. Any text that is unchanged or longer than
    // the original is skipped.
    if (kept == std::string_view(argv[i], length) || kept.size() > length) continue;
    found = true;
    std::memcpy(argv[i], kept.data(), kept.size());
    // The leftover bytes are zeroed so that no tail of the password stays in memory.
    std::memset(argv[i] + kept.size(), 0, length - kept.size());
  }
  if (found) {
    err << program << ": warning: a password on the command line can be seen by every user of this "
        << "machine; it is hidden from this process's arguments now, but keep it in ~/.pgpass instead "
        << "(HOST:PORT:DATABASE:USER:PASSWORD, chmod 600 ~/.pgpass)\n";
  }
  return found;
}

}  // namespace vorsta
