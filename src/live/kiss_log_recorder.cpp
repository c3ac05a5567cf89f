#include "live/kiss_log_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace vorsta {

namespace {

std::string Message(const char* what, const std::string& path, int error_number) {
  return std::string(what) + " \"" + path + "\": " + std::strerror(error_number);
}

}  // namespace

KissLogRecorder::KissLogRecorder(std::string path) : path_(std::move(path)) {
  if (path_.empty()) {
    error_ = "cannot record to a file without a name";
    return;
  }
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) error_ = Message("cannot open", path_, errno);
}

KissLogRecorder::~KissLogRecorder() { Close(); }

bool KissLogRecorder::Append(std::span<const uint8_t> bytes) {
  if (fd_ < 0) return false;
  const uint8_t* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // write() giving 0 for a non-empty buffer means the device takes nothing more.
      error_ = Message("cannot write", path_, n < 0 ? errno : ENOSPC);
      Close();
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
    bytes_written_ += n;
  }
  return true;
}

bool KissLogRecorder::Close() {
  if (fd_ < 0) return error_.empty();
  // close() is not retried after EINTR: on Linux the descriptor is released either way.
  const int result = ::close(fd_);
  fd_ = -1;
  if (result != 0 && errno != EINTR && error_.empty()) error_ = Message("cannot write", path_, errno);
  return error_.empty();
}

}  // namespace vorsta
