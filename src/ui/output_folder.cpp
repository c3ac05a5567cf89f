/*
 * Chooses where outputs are written: the given folder, or else the documents folder or the home
 * folder, made with mkpath and returned cleaned.
 */
#include "ui/output_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace vorsta {

QString DefaultOutputFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return documents.isEmpty() ? QDir::homePath() : documents;
}

QString OutputFolderForWriting(const QString& folder) {
  const QString chosen = folder.isEmpty() ? DefaultOutputFolder() : folder;
  QDir().mkpath(chosen);
  return QDir::cleanPath(chosen);
}

}  // namespace vorsta
