// Input files read in large blocks (64 KiB), never a byte per system call, as a stream of blocks or
// whole. Pipes, FIFOs and standard input ("-") are read once, in order, their size unknown (0).
// Opening and reading failures become a message naming the file.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "ingest/read_summary.h"

namespace vorsta {

// "what \"path\": reason" (the reason left out for error number 0).
std::string FileErrorMessage(const char* what, const std::string& path, int error_number);

// The name that stands for standard input.
inline constexpr const char* kStandardInputName = "-";

class BlockFile {
 public:
  static constexpr size_t kBlockSize = 64 * 1024;

  explicit BlockFile(const std::string& path);
  ~BlockFile();
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  // Why the file could not be opened or read to its end; empty while all is well.
  const std::string& Error() const { return error_; }
  // Size when opened (0 when unknown: a pipe, a FIFO, a device); bytes read so far.
  int64_t Size() const { return size_; }
  int64_t BytesRead() const { return bytes_read_; }

  // The next block, at most kBlockSize bytes (a pipe gives what has arrived); empty at the end of the
  // file or after a read error.
  std::span<const uint8_t> NextBlock();

 private:
  std::string path_;
  int fd_ = -1;
  bool owns_fd_ = false;
  std::vector<uint8_t> block_;
  std::string error_;
  int64_t size_ = 0;
  int64_t bytes_read_ = 0;
};

using BlockHandler = std::function<void(std::span<const uint8_t>)>;

// Hands `head` (bytes already taken from the file, may be empty) and then every further block of the
// file to feed, until its end or a read error; the observer (may be null) hears the progress after each
// block and may stop the reading there. True when it stopped it.
bool FeedBlocks(BlockFile& file, std::span<const uint8_t> head, const BlockHandler& feed,
                ReadObserver* observer);

}  // namespace vorsta
