#include "ingest/log_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <string_view>

#include "ingest/block_file.h"
#include "ingest/civil_time.h"

#include "ingest/kiss_log_reader.h"
#include "ingest/server_log_reader.h"

namespace vorsta {

namespace {

// Case is folded for ASCII letters only; other bytes (parts of UTF-8 names) sort by their value.
unsigned char LowerAscii(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

bool HasSuffix(std::string_view path, std::string_view suffix) {
  if (path.size() < suffix.size()) return false;
  const std::string_view tail = path.substr(path.size() - suffix.size());
  return std::equal(tail.begin(), tail.end(), suffix.begin(),
                    [](char a, char b) { return LowerAscii(a) == static_cast<unsigned char>(b); });
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// "YYYY-MM-DD hh:nn:ss" and the separator after it.
bool StartsWithUtcTime(std::string_view line, char separator) {
  return line.size() > 20 && line[19] == separator && ParseUtcDateTime(line.substr(0, 19)).has_value();
}

bool IsServerLogLine(std::string_view line) {
  if (!StartsWithUtcTime(line, ' ')) return false;
  return std::all_of(line.begin() + 20, line.end(), IsHexDigit);
}

bool IsContinuumLine(std::string_view line) {
  return StartsWithUtcTime(line, ',') || StartsWithUtcTime(line, ';');
}

// The kind most of the first whole lines of the text have; none when no kind has most of them.
InputKind KindOfLines(std::string_view text, bool whole_file) {
  constexpr int kLinesLooked = 20;
  int lines = 0;
  int server_lines = 0;
  int continuum_lines = 0;
  while (!text.empty() && lines < kLinesLooked) {
    const size_t end = text.find_first_of("\r\n");
    // A last line cut by the end of the block is not judged.
    if (end == std::string_view::npos && !whole_file) break;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    ++lines;
    if (IsServerLogLine(line)) ++server_lines;
    if (IsContinuumLine(line)) ++continuum_lines;
  }
  if (lines == 0) return InputKind::kNone;
  if (server_lines * 2 > lines) return InputKind::kServerLog;
  if (continuum_lines * 2 > lines) return InputKind::kContinuum;
  return InputKind::kNone;
}

InputKind KindOfName(std::string_view path) {
  if (HasSuffix(path, ".kss")) return InputKind::kKissLog;
  if (HasSuffix(path, ".csv")) return InputKind::kContinuum;
  return InputKind::kServerLog;
}

}  // namespace

InputRecognition RecognizeInput(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    return {KindOfName(path), {}};
  }
  BlockFile file(path);
  if (!file.IsOpen()) return {InputKind::kNone, file.Error()};
  const std::span<const uint8_t> block = file.NextBlock();
  if (!file.Error().empty()) return {InputKind::kNone, file.Error()};
  if (block.empty()) return {KindOfName(path), {}};
  if (block.front() == 0xC0) return {InputKind::kKissLog, {}};
  if (HasSuffix(path, ".kss") && std::find(block.begin(), block.end(), uint8_t{0xC0}) != block.end()) {
    return {InputKind::kKissLog, {}};
  }
  const std::string head(reinterpret_cast<const char*>(block.data()), block.size());
  const bool whole_file = file.NextBlock().empty();
  return {KindOfLines(head, whole_file), {}};
}

FileReadSummary ReadLogFile(const LogFile& file, FrameSink& sink, ReadObserver* observer) {
  if (observer != nullptr) observer->OnFileStarted(file);
  FileReadSummary summary = file.kind == LogKind::kKiss ? ReadKissLog(file.path, sink, observer)
                                                        : ReadServerLog(file.path, sink, observer);
  if (observer != nullptr) observer->OnFileFinished(summary);
  return summary;
}

LogKind LogKindOfPath(const std::string& path) {
  return HasSuffix(path, ".kss") ? LogKind::kKiss : LogKind::kServerLog;
}

void SortKissPaths(std::vector<std::string>& paths) {
  std::stable_sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
  });
}

}  // namespace vorsta
