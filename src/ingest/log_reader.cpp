#include "ingest/log_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "ingest/block_file.h"
#include "ingest/civil_time.h"
#include "ingest/kiss_deframer.h"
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

// "YYYY-MM-DD hh:nn:ss" and one more character, the separator.
bool StartsWithUtcTime(std::string_view line) {
  return line.size() > 20 && ParseUtcDateTime(line.substr(0, 19)).has_value();
}

// The two AX.25 addresses and the control field: no frame is shorter.
constexpr size_t kShortestFrameHex = 30;

// The time, a separator of any kind (tools write a blank, a tab or a "|"), and nothing but hex after
// it. A separator other than a blank needs a frame's worth of hex, so that a continuum line with a
// whole level ("2015-02-25 13:25:10;12") stays one.
bool IsServerLogLine(std::string_view line) {
  if (!StartsWithUtcTime(line)) return false;
  const std::string_view hex = line.substr(20);
  if (line[19] != ' ' && hex.size() < kShortestFrameHex) return false;
  return std::all_of(hex.begin(), hex.end(), IsHexDigit);
}

bool IsContinuumLine(std::string_view line) {
  return StartsWithUtcTime(line) && (line[19] == ',' || line[19] == ';');
}

// The lines looked at: the kind most of them have decides.
constexpr int kLinesLooked = 20;

// The kind most of the first whole lines of the text have; none when no kind has most of them.
InputKind KindOfLines(std::string_view text, bool whole_file) {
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

// Enough of the head has been read to judge it: a FEND first, or every line that is looked at.
bool HeadSuffices(std::span<const uint8_t> head) {
  if (head.size() >= BlockFile::kBlockSize) return true;
  if (!head.empty() && head.front() == kFend) return true;
  int line_ends = 0;
  for (const uint8_t b : head) {
    if ((b == '\n' || b == '\r') && ++line_ends > 2 * kLinesLooked) return true;
  }
  return false;
}

struct FileHead {
  std::vector<uint8_t> bytes;
  bool whole_file = false;  // the end of the file was met
};

// The first bytes of a file, read as blocks come (a pipe gives what has arrived) until they suffice to
// judge it or the file ends. They are kept: the reading of the log starts with them.
FileHead ReadHead(BlockFile& file) {
  FileHead head;
  while (!HeadSuffices(head.bytes)) {
    const std::span<const uint8_t> block = file.NextBlock();
    if (block.empty()) {
      head.whole_file = file.Error().empty() && !file.Stopped();
      break;
    }
    head.bytes.insert(head.bytes.end(), block.begin(), block.end());
  }
  return head;
}

std::string NotALogMessage(const std::string& path, InputKind kind) {
  return path + (kind == InputKind::kContinuum ? " holds RF levels, not frames (a continuum file): not read"
                                               : " is neither a KISS log nor a server log: not read");
}

FileReadSummary ReadByContent(const std::string& path, FrameSink& sink, ReadObserver* observer) {
  BlockFile file(path, FileKinds::kAny, observer);
  FileReadSummary refused;
  refused.path = path;
  if (!file.IsOpen()) {
    refused.error = file.Error();
  } else {
    const FileHead head = ReadHead(file);
    const InputKind kind = RecognizeHead(path, head.bytes, head.whole_file);
    if (!file.Error().empty()) {
      refused.error = file.Error();
    } else if (file.Stopped() && head.bytes.empty()) {
      refused.error = FileErrorMessage("stopped before anything came from", path, 0);
      refused.stopped = true;
    } else if (kind == InputKind::kKissLog || kind == InputKind::kServerLog) {
      const LogKind log_kind = kind == InputKind::kKissLog ? LogKind::kKiss : LogKind::kServerLog;
      if (observer != nullptr) observer->OnFileStarted({path, log_kind});
      FileReadSummary summary = log_kind == LogKind::kKiss
                                    ? ReadKissLogFrom(file, head.bytes, sink, observer)
                                    : ReadServerLogFrom(file, head.bytes, sink, observer);
      if (observer != nullptr) observer->OnFileFinished(summary);
      return summary;
    } else {
      refused.error = NotALogMessage(path, kind);
    }
  }
  if (observer != nullptr) {
    observer->OnFileStarted({path, LogKindOfPath(path), true});
    observer->OnFileFinished(refused);
  }
  return refused;
}

}  // namespace

InputKind RecognizeHead(std::string_view name, std::span<const uint8_t> head, bool whole_file) {
  if (head.empty()) return KindOfName(name);
  if (head.front() == kFend) return InputKind::kKissLog;
  if (HasSuffix(name, ".kss") && std::find(head.begin(), head.end(), kFend) != head.end()) {
    return InputKind::kKissLog;
  }
  return KindOfLines({reinterpret_cast<const char*>(head.data()), head.size()}, whole_file);
}

InputRecognition RecognizeInput(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    return {KindOfName(path), {}};
  }
  BlockFile file(path);
  if (!file.IsOpen()) return {InputKind::kNone, file.Error()};
  const FileHead head = ReadHead(file);
  if (!file.Error().empty()) return {InputKind::kNone, file.Error()};
  return {RecognizeHead(path, head.bytes, head.whole_file), {}};
}

FileReadSummary ReadLogFile(const LogFile& file, FrameSink& sink, ReadObserver* observer) {
  if (file.by_content) return ReadByContent(file.path, sink, observer);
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
