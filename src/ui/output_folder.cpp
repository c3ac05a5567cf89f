#include "ui/output_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace vorsta {

namespace {

// True when a new file can be created in the folder. A real file answers for access lists,
// read-only mounts and administrators alike, where permission bits would only be a guess.
bool CanCreateFilesIn(const QString& folder) {
  if (folder.isEmpty() || !QDir(folder).exists()) return false;
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".vorsta-write-test-XXXXXX")));
  return probe.open();
}

}  // namespace

OutputFolders DefaultOutputFolders() {
  return {QCoreApplication::applicationDirPath(),
          QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)};
}

QString WritableOutputFolder(const OutputFolders& folders) {
  if (folders.app_data_folder.isEmpty() || CanCreateFilesIn(folders.program_folder))
    return QDir::cleanPath(folders.program_folder);
  QDir().mkpath(folders.app_data_folder);
  return QDir::cleanPath(folders.app_data_folder);
}

}  // namespace vorsta
