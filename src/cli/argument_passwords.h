// Passwords of PostgreSQL locations typed on the command line: every user of the machine can read a
// process's arguments (ps, /proc), so each such password is cut out of the visible arguments at start;
// the program keeps its own copy to connect with, and warns that the password belongs in ~/.pgpass.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace vorsta {

// The argument with the passwords it carries cut out, whether it is a location or an option with its
// location after "=" (--archive=LOCATION): what libpq reads as a password (see pg_location.h) and what
// a location libpq cannot read spells as one. Any other argument comes back unchanged.
std::string WithoutPassword(std::string_view argument);

// Overwrites argv[1..argc-1] in place, each argument that carries a password by its text without it
// (NUL bytes fill what is left), and warns on err once, naming the program. True when one was found.
bool HideArgumentPasswords(int argc, char** argv, std::string_view program, std::ostream& err);

}  // namespace vorsta
