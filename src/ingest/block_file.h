// Input files read in large blocks (64 KiB), never a byte per system call, as a stream of blocks or
// whole. Opening and reading failures become a message naming the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace vorsta {

// "what \"path\": reason" (the reason left out for error number 0).
std::string FileErrorMessage(const char* what, const std::string& path, int error_number);

class BlockFile {
 public:
  static constexpr size_t kBlockSize = 64 * 1024;

  explicit BlockFile(const std::string& path);
  ~BlockFile();
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  // Why the file could not be opened or read to its end; empty while all is well.
  const std::string& Error() const { return error_; }
  // Size when opened (0 when unknown); bytes read so far.
  int64_t Size() const { return size_; }
  int64_t BytesRead() const { return bytes_read_; }

  // The next block; empty at the end of the file or after a read error.
  std::span<const uint8_t> NextBlock();

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  std::vector<uint8_t> block_;
  std::string error_;
  int64_t size_ = 0;
  int64_t bytes_read_ = 0;
};

struct FileContent {
  bool opened = false;
  std::string bytes;
  std::string error;  // empty when the whole file was read
};

// The whole file; a file that cannot be opened or read to its end gives an error and no bytes.
FileContent ReadEntireFile(const std::string& path);

}  // namespace vorsta
