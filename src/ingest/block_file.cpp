#include "ingest/block_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vorsta {

std::string FileErrorMessage(const char* what, const std::string& path, int error_number) {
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

BlockFile::BlockFile(const std::string& path) : path_(path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error_ = FileErrorMessage("cannot open", path, static_cast<int>(std::errc::is_a_directory));
    return;
  }
  errno = 0;
  file_ = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) {
    error_ = path.empty() ? std::string("cannot open a file without a name")
                          : FileErrorMessage("cannot open", path, errno);
    return;
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec) size_ = static_cast<int64_t>(size);
  block_.resize(kBlockSize);
}

BlockFile::~BlockFile() {
  if (file_ != nullptr) std::fclose(file_);
}

std::span<const uint8_t> BlockFile::NextBlock() {
  if (file_ == nullptr || !error_.empty()) return {};
  errno = 0;
  const size_t n = std::fread(block_.data(), 1, block_.size(), file_);
  if (n < block_.size() && std::ferror(file_) != 0) error_ = FileErrorMessage("cannot read", path_, errno);
  bytes_read_ += static_cast<int64_t>(n);
  return {block_.data(), n};
}

FileContent ReadEntireFile(const std::string& path) {
  FileContent content;
  BlockFile file(path);
  content.opened = file.IsOpen();
  if (file.IsOpen()) {
    if (file.Size() > 0) content.bytes.reserve(static_cast<size_t>(file.Size()));
    for (auto block = file.NextBlock(); !block.empty(); block = file.NextBlock()) {
      content.bytes.append(reinterpret_cast<const char*>(block.data()), block.size());
    }
  }
  content.error = file.Error();
  if (!content.error.empty()) content.bytes.clear();
  return content;
}

}  // namespace vorsta
