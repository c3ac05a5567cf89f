// The KISS log of a live session: every received byte appended, unchanged, to a file that "Open
// Kiss File" reads later. Each block goes to the system as it arrives, so a crash loses nothing
// received. An existing file is continued, never truncated. A failure closes the log with a message.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vorsta {

class KissLogRecorder {
 public:
  // Opens (or creates, mode 0644 less the umask) the file for appending.
  explicit KissLogRecorder(std::string path);
  ~KissLogRecorder();
  KissLogRecorder(const KissLogRecorder&) = delete;
  KissLogRecorder& operator=(const KissLogRecorder&) = delete;

  const std::string& Path() const { return path_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Why the log could not be opened or written; empty while all is well.
  const std::string& Error() const { return error_; }
  int64_t BytesWritten() const { return bytes_written_; }

  // Writes all the bytes; false when they could not all be written (the log is then closed).
  bool Append(std::span<const uint8_t> bytes);
  // Ends the log; false when the system reports that what was written did not reach the file.
  bool Close();

 private:
  std::string path_;
  int fd_ = -1;
  std::string error_;
  int64_t bytes_written_ = 0;
};

}  // namespace vorsta
