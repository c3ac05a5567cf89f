#include "ingest/line_end_repair.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

namespace vorsta {

namespace {

std::string Message(const char* what, const std::string& path, int error_number) {
  std::string message = what;
  message += " \"";
  message += path;
  message += "\"";
  if (error_number != 0) {
    message += ": ";
    message += std::strerror(error_number);
  }
  return message;
}

bool ReadWholeFile(const std::string& path, std::string& content, std::string& error) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = Message("cannot open", path, errno);
    return false;
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec) content.reserve(static_cast<size_t>(size));
  std::vector<char> block(64 * 1024);
  size_t n = 0;
  errno = 0;
  while ((n = std::fread(block.data(), 1, block.size(), file)) > 0) content.append(block.data(), n);
  const bool failed = std::ferror(file) != 0;
  const int read_errno = errno;
  std::fclose(file);
  if (failed) error = Message("cannot read", path, read_errno);
  return !failed;
}

// A name beside the target that no other writer picks.
std::string TemporaryPathBeside(const std::string& path) {
  std::random_device random;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string suffix = ".crlf-";
  for (int i = 0; i < 4; ++i) {
    const unsigned value = random();
    for (int nibble = 0; nibble < 8; ++nibble) suffix.push_back(kHex[(value >> (4 * nibble)) & 0xF]);
  }
  return path + suffix + ".tmp";
}

bool WriteReplacing(const std::string& path, std::string_view content, std::string& error) {
  // The file is rewritten in place by intent, so a file the user may not write stays as it is,
  // even where its folder would let a rename replace it.
  errno = 0;
  std::FILE* original = std::fopen(path.c_str(), "r+b");
  if (original == nullptr) {
    error = Message("cannot repair the line ends of", path, errno);
    return false;
  }
  std::fclose(original);

  const std::string temporary = TemporaryPathBeside(path);
  errno = 0;
  std::FILE* file = std::fopen(temporary.c_str(), "wbx");
  if (file == nullptr) {
    error = Message("cannot write a temporary file beside", path, errno);
    return false;
  }
  errno = 0;
  bool ok = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  ok = std::fflush(file) == 0 && ok;
  const int write_errno = errno;
  ok = std::fclose(file) == 0 && ok;
  std::error_code ec;
  if (!ok) {
    std::filesystem::remove(temporary, ec);
    error = Message("cannot write the repaired line ends of", path, write_errno);
    return false;
  }
  const auto permissions = std::filesystem::status(path, ec).permissions();
  if (!ec) std::filesystem::permissions(temporary, permissions, ec);
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    error = Message("cannot replace", path, ec.value());
    return false;
  }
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
  std::string content;
  if (!ReadWholeFile(path, content, result.error)) return result;
  result.read = true;
  const std::optional<std::string> repaired = RepairedLineEnds(content);
  if (!repaired) return result;
  result.repaired = WriteReplacing(path, *repaired, result.error);
  return result;
}

}  // namespace vorsta
