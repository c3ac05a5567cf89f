/*
 * Opens a path, or standard input for "-", as a file descriptor, checks what kind of file it is
 * with fstat, and then hands out its bytes in reads of at most kBlockSize into one buffer that the
 * BlockFile owns and reuses. A read interrupted by a signal is retried until the observer asks to
 * stop, and that stop is kept in stopped_. FeedBlocks passes each block to a handler and reports
 * progress after it. ReadWholeRegularFile collects a regular file's blocks into one text, held to
 * a size limit.
 */
#include "ingest/block_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

namespace vorsta {

namespace {

// Only named in the refusal of a file that must be regular, so a regular file never reaches it.
const char* KindOfFile(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

}  // namespace

// For example ("cannot open", "a.log", ENOENT) gives cannot open "a.log" followed by ": " and the
// system's text for ENOENT.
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

BlockFile::BlockFile(const std::string& path, FileKinds kinds, const ReadObserver* observer)
    : path_(path), observer_(observer) {
  if (path.empty()) {
    error_ = "cannot open a file without a name";
    return;
  }
  const bool regular_only = kinds == FileKinds::kRegularOnly;
  // With kRegularOnly, "-" is opened as an ordinary file of that name.
  if (path == kStandardInputName && !regular_only) {
    fd_ = STDIN_FILENO;
  } else {
    // A FIFO read as a log blocks here until its writer opens it, as any reader of a FIFO does; a file
    // that must be regular is opened without waiting, so that a FIFO in its place is refused at once.
    const int flags = O_RDONLY | O_CLOEXEC | (regular_only ? O_NONBLOCK | O_NOCTTY : 0);
    int open_error = 0;
    // EINTR is retried only while no stop was requested; any other error ends the loop at once.
    do {
      fd_ = ::open(path.c_str(), flags);
      open_error = fd_ < 0 ? errno : 0;
    } while (open_error == EINTR && GoesOnAfterSignal());
    if (fd_ < 0) {
      // stopped_ is set only inside the retry loop, so open_errno_ stays 0 here and a stopped open
      // is never reported as missing.
      if (stopped_) {
        error_ = FileErrorMessage("stopped while waiting for a writer of", path, 0);
      } else {
        open_errno_ = open_error;
        error_ = FileErrorMessage("cannot open", path, open_error);
      }
      return;
    }
    owns_fd_ = true;
  }
  struct stat status {};
  const bool known = ::fstat(fd_, &status) == 0;
  // When fstat fails, errno still holds its error for the message.
  if (regular_only && (!known || !S_ISREG(status.st_mode))) {
    error_ = known ? FileErrorMessage("cannot read", path, 0) + ": it is " + KindOfFile(status.st_mode) +
                         ", not a regular file"
                   : FileErrorMessage("cannot read", path, errno);
    ::close(fd_);
    fd_ = -1;
    return;
  }
  if (regular_only) {
    // A regular file never waits; its reads need no O_NONBLOCK, and are not to see EAGAIN.
    const int flags = ::fcntl(fd_, F_GETFL);
    // If fcntl fails the flag stays set; the file is still read.
    if (flags != -1) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  }
  if (known) {
    // A folder is refused for kAny as well, with the EISDIR text.
    if (S_ISDIR(status.st_mode)) {
      error_ = FileErrorMessage("cannot open", path, EISDIR);
      if (owns_fd_) ::close(fd_);
      fd_ = -1;
      return;
    }
    // Any other kind keeps size 0, the unknown size.
    if (S_ISREG(status.st_mode)) size_ = static_cast<int64_t>(status.st_size);
  }
  // The buffer exists only after a successful open; NextBlock checks fd_ before it touches the
  // buffer.
  block_.resize(kBlockSize);
}

bool BlockFile::GoesOnAfterSignal() {
  if (observer_ != nullptr && observer_->StopRequested()) stopped_ = true;
  return !stopped_;
}

BlockFile::~BlockFile() {
  if (owns_fd_ && fd_ >= 0) ::close(fd_);
}

std::span<const uint8_t> BlockFile::NextBlock() {
  // Returns empty after an error or a stop, so every read loop ends the same way as at end of
  // file.
  if (fd_ < 0 || !error_.empty() || stopped_) return {};
  ssize_t n = 0;
  int read_error = 0;
  do {
    n = ::read(fd_, block_.data(), block_.size());
    read_error = n < 0 ? errno : 0;
  } while (read_error == EINTR && GoesOnAfterSignal());
  // A read of 0 bytes, the end of the file, falls through and gives an empty span.
  if (n < 0) {
    if (!stopped_) error_ = FileErrorMessage("cannot read", path_, read_error);
    return {};
  }
  bytes_read_ += n;
  return {block_.data(), static_cast<size_t>(n)};
}

bool FeedBlocks(BlockFile& file, std::span<const uint8_t> head, const BlockHandler& feed,
                ReadObserver* observer) {
  // A non-empty head takes the place of the first read, and reading resumes after it.
  for (auto block = head.empty() ? file.NextBlock() : head; !block.empty(); block = file.NextBlock()) {
    feed(block);
    if (observer != nullptr) {
      observer->OnProgress(file.BytesRead(), file.Size());
      // Progress is reported after each block, before the stop check, so the last block handed
      // over is always counted.
      if (observer->StopRequested()) return true;
    }
  }
  // A stop during a wait inside NextBlock shows up as an empty block, and Stopped() tells it apart
  // from end of file.
  return file.Stopped();
}

WholeFileRead ReadWholeRegularFile(const std::string& path, size_t largest) {
  WholeFileRead read;
  BlockFile file(path, FileKinds::kRegularOnly);
  if (!file.IsOpen()) {
    read.error = file.Error();
    read.missing = file.OpenErrorNumber() == ENOENT || file.OpenErrorNumber() == ENOTDIR;
    return read;
  }
  for (auto block = file.NextBlock(); !block.empty(); block = file.NextBlock()) {
    // Checked before appending, so the text never grows past largest: with largest 100000, a
    // second 64 KiB block would make 131072 and is refused.
    if (read.text.size() + block.size() > largest) {
      read.too_large = true;
      read.error = FileErrorMessage("cannot read", path, EFBIG);
      read.text.clear();
      return read;
    }
    read.text.append(reinterpret_cast<const char*>(block.data()), block.size());
  }
  // A read error ends the loop just as end of file does, so only Error() tells the two apart.
  if (!file.Error().empty()) {
    read.error = file.Error();
    read.text.clear();
    return read;
  }
  read.ok = true;
  return read;
}

}  // namespace vorsta
