/*
 * Builds the live log file name from a UTC start time, with zero-padded date and time fields, and
 * picks the first numbered variant of that name that is not yet on disk.
 */
#include "ui/tnc_log_file.h"

#include <QDir>
#include <QFileInfo>
#include <charconv>

#include "ingest/civil_time.h"

namespace vorsta {

namespace {

constexpr char kPrefix[] = "vorsta_live";
constexpr char kExtension[] = ".kss";

// Pads value with leading zeros up to width, so value 7 with width 2 gives "07"; wider values are
// written whole. On a conversion error nothing is appended.
void AppendDigits(std::string& text, int value, int width) {
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  const auto length = static_cast<int>(end - digits);
  if (ec != std::errc()) return;
  for (int i = length; i < width; ++i) text += '0';
  text.append(digits, end);
}

}  // namespace

std::string LiveLogFileName(int64_t unix_seconds) {
  const auto time = UnixTimeToDate(static_cast<double>(unix_seconds));
  std::string name = kPrefix;
  if (time) {
    name += '_';
    AppendDigits(name, time->year, 4);
    AppendDigits(name, time->month, 2);
    AppendDigits(name, time->day, 2);
    name += '_';
    AppendDigits(name, time->hour, 2);
    AppendDigits(name, time->minute, 2);
    AppendDigits(name, time->second, 2);
  }
  return name + kExtension;
}

QString NewLiveLogPath(const QString& folder, int64_t unix_seconds) {
  const QDir dir(folder);
  const std::string name = LiveLogFileName(unix_seconds);
  // The stem is the name without ".kss"; sizeof counts the terminating zero, hence the -1.
  const std::string stem = name.substr(0, name.size() - (sizeof kExtension - 1));
  QString path = dir.filePath(QString::fromStdString(name));
  // Numbering starts at 2, so the unnumbered name counts as the first, followed by _2, _3 and so
  // on.
  for (int n = 2; QFileInfo::exists(path); ++n) {
    std::string numbered = stem + '_';
    AppendDigits(numbered, n, 1);
    path = dir.filePath(QString::fromStdString(numbered + kExtension));
  }
  return path;
}

}  // namespace vorsta
