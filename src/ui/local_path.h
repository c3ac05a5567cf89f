// The core keeps paths, and the messages that name them, as bytes in the file system's encoding;
// the window holds QStrings. Every crossing between the two goes through these.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

namespace vorsta {

inline std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

inline QString FromLocal(const std::string& text) {
  return QFile::decodeName(QByteArray::fromStdString(text));
}

}  // namespace vorsta
