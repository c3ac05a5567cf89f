#include "ingest/line_end_repair.h"

#include <cerrno>
#include <cstdio>

#include "ingest/block_file.h"
#include "ingest/output_file.h"

namespace vorsta {

namespace {

// The file is rewritten in place by intent, so a file the user may not write stays as it is, even
// where its folder would let a rename replace it.
bool MayRewrite(const std::string& path, std::string& error) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  if (file == nullptr) {
    error = FileErrorMessage("cannot repair the line ends of", path, errno);
    return false;
  }
  std::fclose(file);
  return true;
}

}  // namespace

std::optional<std::string> RepairedLineEnds(std::string_view content) {
  if (content.find("\r\n") != std::string_view::npos) return std::nullopt;
  if (content.find('\n') == std::string_view::npos) return std::nullopt;
  std::string repaired;
  repaired.reserve(content.size() + content.size() / 16);
  for (const char c : content) {
    if (c == '\n') repaired.push_back('\r');
    repaired.push_back(c);
  }
  return repaired;
}

LineEndRepairResult RepairLineEnds(const std::string& path) {
  LineEndRepairResult result;
  const FileContent content = ReadEntireFile(path);
  if (!content.error.empty()) {
    result.error = content.error;
    return result;
  }
  result.read = true;
  const std::optional<std::string> repaired = RepairedLineEnds(content.bytes);
  if (!repaired || !MayRewrite(path, result.error)) return result;
  const WriteResult written = WriteFileAtomically(path, *repaired);
  result.repaired = written.ok;
  result.error = written.error;
  return result;
}

}  // namespace vorsta
