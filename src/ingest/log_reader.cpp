#include "ingest/log_reader.h"

#include <algorithm>
#include <string_view>

#include "ingest/kiss_log_reader.h"
#include "ingest/server_log_reader.h"

namespace vorsta {

namespace {

// Case is folded for ASCII letters only; other bytes (parts of UTF-8 names) sort by their value.
unsigned char LowerAscii(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

}  // namespace

FileReadSummary ReadLogFile(const LogFile& file, FrameSink& sink, ReadObserver* observer) {
  if (observer != nullptr) observer->OnFileStarted(file);
  FileReadSummary summary = file.kind == LogKind::kKiss ? ReadKissLog(file.path, sink, observer)
                                                        : ReadServerLog(file.path, sink, observer);
  if (observer != nullptr) observer->OnFileFinished(summary);
  return summary;
}

LogKind LogKindOfPath(const std::string& path) {
  static constexpr std::string_view kKissSuffix = ".kss";
  if (path.size() < kKissSuffix.size()) return LogKind::kServerLog;
  const std::string_view tail = std::string_view(path).substr(path.size() - kKissSuffix.size());
  const bool kiss = std::equal(tail.begin(), tail.end(), kKissSuffix.begin(),
                               [](char a, char b) { return LowerAscii(a) == static_cast<unsigned char>(b); });
  return kiss ? LogKind::kKiss : LogKind::kServerLog;
}

void SortKissPaths(std::vector<std::string>& paths) {
  std::stable_sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
  });
}

}  // namespace vorsta
