// The KISS log of a live session: every received byte appended, in order, to a file that "Open
// Kiss File" reads later, with a gr-satellites time stamp before each beacon whose reception time
// came from the clock. Bytes outside frames are written as they arrive, each frame once it ends (so
// a time stamp can still go before it). An existing file is continued, never truncated; one that a
// crashed writer left inside a frame or a stretch of skipped bytes first gets bytes that close it as
// a frame too long to read, so that what this session writes reads back as it came. A failure closes
// the log with a message.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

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
  // Bytes in the file from this recorder, added time stamps included; held bytes not yet.
  int64_t BytesWritten() const { return bytes_written_; }

  // Writes all the bytes, or holds them while a frame is open; false when they could not all be
  // written (the log is then closed).
  bool Append(std::span<const uint8_t> bytes);
  // Ends the log; an open frame it still holds is cut off (see CutStream), so the log ends on a frame
  // boundary. False when the system reports that what was written did not reach the file.
  bool Close();

  // A frame opens: the next byte appended is its opening FEND. Its bytes are held until WriteFrame();
  // an empty frame still held (FEND FEND) is left out of the log, as it carries nothing.
  bool OpenFrame();
  // Writes the time stamp (when given, milliseconds since 1970 UTC) and what is held of the open
  // frame: at its closing FEND, or early when the connection drops inside it. The rest of a frame
  // written early is written as it arrives, and nothing more can go before it.
  bool WriteFrame(std::optional<int64_t> time_stamp_ms);
  // Bytes of an open frame are held, not yet written.
  bool HoldsFrame() const { return holding_; }
  // The connection dropped: the stream's next bytes do not continue it. A frame cut off is written
  // without its opening FEND, so that read back its bytes are skipped like the live session skips
  // them, then a FEND ends that stretch (as it does when mid_stream: the stream was inside a frame
  // or a stretch of bytes outside frames); the next frame then opens as it did live.
  bool CutStream(bool mid_stream);

 private:
  bool WriteAll(std::span<const uint8_t> bytes);
  // An existing log that does not end with a FEND ends inside a frame or a stretch of skipped bytes.
  bool CloseWhatTheLogLeftOpen();

  std::string path_;
  int fd_ = -1;
  std::string error_;
  int64_t bytes_written_ = 0;
  bool holding_ = false;
  std::vector<uint8_t> held_;
};

}  // namespace vorsta
