#include "ingest/block_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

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
  if (path.empty()) {
    error_ = "cannot open a file without a name";
    return;
  }
  if (path == kStandardInputName) {
    fd_ = STDIN_FILENO;
  } else {
    // A FIFO blocks here until its writer opens it, as any reader of a FIFO does.
    do {
      fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
      error_ = FileErrorMessage("cannot open", path, errno);
      return;
    }
    owns_fd_ = true;
  }
  struct stat status {};
  if (::fstat(fd_, &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      error_ = FileErrorMessage("cannot open", path, EISDIR);
      if (owns_fd_) ::close(fd_);
      fd_ = -1;
      return;
    }
    if (S_ISREG(status.st_mode)) size_ = static_cast<int64_t>(status.st_size);
  }
  block_.resize(kBlockSize);
}

BlockFile::~BlockFile() {
  if (owns_fd_ && fd_ >= 0) ::close(fd_);
}

std::span<const uint8_t> BlockFile::NextBlock() {
  if (fd_ < 0 || !error_.empty()) return {};
  ssize_t n = 0;
  do {
    n = ::read(fd_, block_.data(), block_.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    error_ = FileErrorMessage("cannot read", path_, errno);
    return {};
  }
  bytes_read_ += n;
  return {block_.data(), static_cast<size_t>(n)};
}

bool FeedBlocks(BlockFile& file, std::span<const uint8_t> head, const BlockHandler& feed,
                ReadObserver* observer) {
  for (auto block = head.empty() ? file.NextBlock() : head; !block.empty(); block = file.NextBlock()) {
    feed(block);
    if (observer != nullptr) {
      observer->OnProgress(file.BytesRead(), file.Size());
      if (observer->StopRequested()) return true;
    }
  }
  return false;
}

}  // namespace vorsta
