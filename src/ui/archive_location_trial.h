// Whether a place can hold the window's archive, told before the user keeps it as the location: an
// archive file or a PostgreSQL server (a service name, a postgresql:// URI or libpq keywords). A trial
// only reads: it never creates a file, a folder or a schema. Texts never show a password.
#pragma once

#include <QString>

namespace vorsta {

// What the user typed as the location, as the archive takes it: a file's absolute path, or a server's
// connection string ("vorsta" alone is the service of that name). Empty location: the text cannot be
// one, and error says why.
struct TypedLocation {
  QString location;
  QString error;
};
TypedLocation ArchiveLocationOf(bool server, const QString& typed);

struct LocationTrial {
  bool usable = false;
  QString text;  // what is there, or why the location cannot be used
};

// Opens the location to read, giving a server connect_timeout_seconds to answer. Blocks: for a thread
// other than the window's. A file or server database without an archive yet is usable when one can be
// made there; a file that is no archive of ours, a folder, a server that does not answer or refuses is not.
LocationTrial TryArchiveLocation(const QString& location, int connect_timeout_seconds);

}  // namespace vorsta
