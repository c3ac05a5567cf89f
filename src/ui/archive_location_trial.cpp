/*
 * Turns what the user typed into a location string and tests, without creating anything, whether
 * that location can hold the archive. ArchiveLocationOf normalises the text. A file becomes a
 * clean absolute path; text that already reads as a PostgreSQL location passes as it is; a bare
 * word becomes a service name. TryArchiveLocation handles a file that is missing, or missing after
 * the open, through TryNewFile, which checks the nearest existing folder. Anything else it opens
 * read-only, with the given timeout for connecting, statements and waiting. It reports the dates
 * of the first and last beacon or why the place is unusable.
 */
#include "ui/archive_location_trial.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <limits>
#include <optional>
#include <string>

#include "archive/archive.h"
#include "archive/pg_location.h"
#include "archive/utc_time.h"
#include "ui/local_path.h"

namespace vorsta {

namespace {

// Only gives tr() a translation context for these free functions.
struct Texts {
  Q_DECLARE_TR_FUNCTIONS(vorsta::ArchiveLocation)
};

// Keeps the YYYY-MM-DD part of the ISO UTC text.
QString DateOf(int64_t unix_seconds) { return QString::fromStdString(IsoUtcText(unix_seconds)).left(10); }

// The folders a new archive file needs: made when beacons are first kept, so the nearest folder that
// exists must be one the user can write in.
LocationTrial TryNewFile(const QString& path) {
  // Walks up from the file's folder: for /home/u/a/b/x.sqlite where only /home/u exists, it checks
  // b, then a, and stops at /home/u, whose writability decides.
  QFileInfo folder(QFileInfo(path).absolutePath());
  while (!folder.exists() && !folder.isRoot()) folder = QFileInfo(folder.absolutePath());
  const QString shown = QDir::toNativeSeparators(folder.absoluteFilePath());
  // The nearest existing path can be a file, for example when the typed path runs through a file.
  if (!folder.isDir()) return {false, Texts::tr("%1 is not a folder").arg(shown)};
  if (!folder.isWritable()) return {false, Texts::tr("the folder %1 cannot be written").arg(shown)};
  return {true, Texts::tr("no archive there yet: one is made there when beacons are first kept")};
}

}  // namespace

TypedLocation ArchiveLocationOf(bool server, const QString& typed) {
  const QString text = typed.trimmed();
  if (text.isEmpty()) {
    return {{},
            server ? Texts::tr("name the server: a service name, a postgresql:// URI or keywords")
                   : Texts::tr("name the archive file")};
  }
  // Whether the text reads as a server is decided from the text itself, whichever choice is
  // checked.
  const bool names_server = IsPostgresLocation(LocalPath(text));
  if (!server) {
    if (names_server)
      return {{}, Texts::tr("%1 names a server, not a file: choose \"A server (PostgreSQL)\"").arg(text)};
    // A relative path is made absolute against the current working directory.
    return {QDir::cleanPath(QFileInfo(text).absoluteFilePath()), {}};
  }
  if (names_server) return {text, {}};
  // A service of the user's or the system's service file, by its name alone.
  static const QRegularExpression kServiceName(QStringLiteral("^[A-Za-z0-9_.-]+$"));
  // A word of letters, digits, '_', '.' or '-' only: "vorsta" becomes "service=vorsta".
  if (kServiceName.match(text).hasMatch()) return {QStringLiteral("service=") + text, {}};
  return {{},
          Texts::tr("%1 is neither a service name, a postgresql:// URI nor keywords such as "
                    "\"host=db dbname=vorsta\"")
              .arg(FromLocal(PostgresLocationText(LocalPath(text))))};
}

LocationTrial TryArchiveLocation(const QString& location, int connect_timeout_seconds) {
  const std::string local = LocalPath(location);
  const bool server = IsPostgresLocation(local);
  if (!server) {
    const QFileInfo file(location);
    // A folder is refused before any open is attempted.
    if (file.isDir())
      return {false, Texts::tr("%1 is a folder: name a file in it").arg(QDir::toNativeSeparators(location))};
    // A missing file is judged by its folder alone, without opening anything.
    if (!file.exists()) return TryNewFile(location);
  }
  ArchiveOpenOptions options;
  options.access = ArchiveAccess::kRead;
  options.connect_timeout_seconds = connect_timeout_seconds;
  // Statements get the same span as the connection, in milliseconds: 5 seconds gives 5000 ms.
  options.statement_timeout_ms = connect_timeout_seconds * 1000;
  options.wait_seconds = connect_timeout_seconds;
  const ArchiveOpenResult opened = OpenArchive(local, options);
  if (opened.store == nullptr) {
    // A place with no archive yet, and an archive that the first writer upgrades in place, are usable.
    switch (opened.refusal) {
      case OpenRefusal::kNoArchiveYet:
        if (!server) return TryNewFile(location);  // the file went away meanwhile
        return {true, Texts::tr("the server answers; no archive there yet: one is made there when beacons "
                                "are first kept")};
      case OpenRefusal::kNeedsUpgrading:
        return {true, Texts::tr("an archive of an earlier version: upgraded when beacons are first kept")};
      case OpenRefusal::kLasting:
      case OpenRefusal::kOther:
        break;
    }
    // A lasting or other refusal is unusable, and the opener's error is shown.
    return {false, FromLocal(opened.error)};
  }
  // Searching from the smallest and the largest int64 finds the earliest and the latest beacon.
  const std::optional<int64_t> first = opened.store->BeaconTimeFrom(std::numeric_limits<int64_t>::min());
  const std::optional<int64_t> last = opened.store->BeaconTimeBefore(std::numeric_limits<int64_t>::max());
  // Either search finding nothing means the archive holds no beacons.
  if (!first || !last) return {true, Texts::tr("an archive, without beacons yet")};
  return {true, Texts::tr("an archive of beacons from %1 to %2").arg(DateOf(*first), DateOf(*last))};
}

}  // namespace vorsta
