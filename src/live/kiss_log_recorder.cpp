#include "live/kiss_log_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "ingest/kiss_deframer.h"
#include "ingest/kiss_encoding.h"

namespace vorsta {

namespace {

// A frame that fits the frame buffer takes at most two bytes a position once escaped, its FENDs
// included. A longer one is never a beacon, needs no time stamp, and is written as it arrives.
constexpr size_t kMaxHeldBytes = 2 * KissDeframer::kMaxPositions;

std::string Message(const char* what, const std::string& path, int error_number) {
  return std::string(what) + " \"" + path + "\": " + std::strerror(error_number);
}

}  // namespace

KissLogRecorder::KissLogRecorder(std::string path) : path_(std::move(path)) {
  if (path_.empty()) {
    error_ = "cannot record to a file without a name";
    return;
  }
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error_ = Message("cannot open", path_, errno);
    return;
  }
  // Room for the longest frame still held, the byte that shows it too long, and a time stamp.
  held_.reserve(kMaxHeldBytes + 64);
  CloseWhatTheLogLeftOpen();
}

bool KissLogRecorder::CloseWhatTheLogLeftOpen() {
  const off_t size = ::lseek(fd_, 0, SEEK_END);
  if (size <= 0) return true;
  uint8_t last = kFend;
  if (::pread(fd_, &last, 1, size - 1) != 1 || last == kFend) return true;
  // More bytes than a frame may hold, then a FEND: a frame left open is dropped as too long, a
  // stretch of skipped bytes goes on to that FEND, and either way the next byte is outside any frame.
  std::vector<uint8_t> closing(KissDeframer::kMaxPositions + 1, 0);
  closing.push_back(kFend);
  return WriteAll(closing);
}

KissLogRecorder::~KissLogRecorder() { Close(); }

bool KissLogRecorder::Append(std::span<const uint8_t> bytes) {
  if (fd_ < 0) return false;
  if (!holding_) return WriteAll(bytes);
  held_.insert(held_.end(), bytes.begin(), bytes.end());
  if (held_.size() > kMaxHeldBytes) return WriteFrame(std::nullopt);
  return true;
}

bool KissLogRecorder::OpenFrame() {
  if (fd_ < 0) return false;
  // An empty frame (FEND FEND) carries nothing: its first FEND is left out, so that the log never
  // holds a frame opened by a FEND it does not hold itself (see CutStream).
  if (holding_ && held_.size() == 1 && held_[0] == kFend) {
    held_.clear();
    return true;
  }
  if (!WriteFrame(std::nullopt)) return false;
  holding_ = true;
  return true;
}

bool KissLogRecorder::WriteFrame(std::optional<int64_t> time_stamp_ms) {
  if (fd_ < 0) return false;
  if (!holding_) return true;
  holding_ = false;
  if (time_stamp_ms) {
    // One write for stamp and frame, so that the file never ends in a stamp without its frame.
    const std::vector<uint8_t> stamp = EncodeKissTimeStamp(*time_stamp_ms);
    held_.insert(held_.begin(), stamp.begin(), stamp.end());
  }
  const bool ok = WriteAll(held_);
  held_.clear();
  return ok;
}

bool KissLogRecorder::CutStream(bool mid_stream) {
  if (fd_ < 0) return false;
  static constexpr uint8_t kEnd[] = {kFend};
  if (!holding_) return !mid_stream || WriteAll(kEnd);
  holding_ = false;
  // held_ starts with the frame's opening FEND.
  bool ok = true;
  if (held_.size() > 1) {
    held_.push_back(kFend);
    ok = WriteAll(std::span<const uint8_t>(held_).subspan(1));
  }
  held_.clear();
  return ok;
}

bool KissLogRecorder::WriteAll(std::span<const uint8_t> bytes) {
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
  // A frame cut off by the end of the session is never a beacon, and read back it must not join
  // the bytes a later session appends.
  if (holding_ && !CutStream(true)) return false;
  // close() is not retried after EINTR: on Linux the descriptor is released either way.
  const int result = ::close(fd_);
  fd_ = -1;
  if (result != 0 && errno != EINTR && error_.empty()) error_ = Message("cannot write", path_, errno);
  return error_.empty();
}

}  // namespace vorsta
