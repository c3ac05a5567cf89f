// Files dropped onto the window or named on its command line, sorted by what they hold (never by
// their name alone): KISS logs in name order, server logs and continuum files in the order given,
// and the files that are none of these, refused with a message. Files are only read.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace vorsta {

struct InputFiles {
  std::vector<std::string> kiss_logs;
  std::vector<std::string> server_logs;
  QStringList continuum_files;
  // Why files were refused, for the status line; empty when none was.
  QString refusal;
};

InputFiles SortInputFiles(const QStringList& paths);

}  // namespace vorsta
