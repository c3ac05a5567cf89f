// Input files read in large blocks (64 KiB), never a byte per system call, as a stream of blocks or
// whole. Pipes, FIFOs and standard input ("-") are read once, in order, their size unknown (0).
// Opening and reading failures become a message naming the file. Settings and limits are read from
// regular files only: a FIFO there would hold the program until some writer came.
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

// What a BlockFile opens: any file that can be read (a log may come through a pipe or a FIFO), or a
// regular file only, which is then never opened in a way that waits.
enum class FileKinds { kAny, kRegularOnly };

class BlockFile {
 public:
  static constexpr size_t kBlockSize = 64 * 1024;

  // observer (may be null): when a signal interrupts the wait for a FIFO's writer or for a pipe's
  // next bytes, the waiting ends if the observer asks to stop; Stopped() then says so.
  explicit BlockFile(const std::string& path, FileKinds kinds = FileKinds::kAny,
                     const ReadObserver* observer = nullptr);
  ~BlockFile();
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  // Why the file could not be opened or read to its end; empty while all is well.
  const std::string& Error() const { return error_; }
  // The system's error number of a failed open (ENOENT: no such file), 0 otherwise.
  int OpenErrorNumber() const { return open_errno_; }
  // The wait for bytes was ended by a stop request (see the constructor).
  bool Stopped() const { return stopped_; }
  // Size when opened (0 when unknown: a pipe, a FIFO, a device); bytes read so far.
  int64_t Size() const { return size_; }
  int64_t BytesRead() const { return bytes_read_; }

  // The next block, at most kBlockSize bytes (a pipe gives what has arrived); empty at the end of the
  // file, after a read error or once stopped.
  std::span<const uint8_t> NextBlock();

 private:
  // True when the interrupted call is to be made again.
  bool GoesOnAfterSignal();

  std::string path_;
  const ReadObserver* observer_ = nullptr;
  int fd_ = -1;
  int open_errno_ = 0;
  bool owns_fd_ = false;
  bool stopped_ = false;
  std::vector<uint8_t> block_;
  std::string error_;
  int64_t size_ = 0;
  int64_t bytes_read_ = 0;
};

using BlockHandler = std::function<void(std::span<const uint8_t>)>;

// Hands `head` (bytes already taken from the file, may be empty) and then every further block of the
// file to feed, until its end or a read error; the observer (may be null) hears the progress after each
// block and may stop the reading there or while the file waits for bytes. True when it stopped it.
bool FeedBlocks(BlockFile& file, std::span<const uint8_t> head, const BlockHandler& feed,
                ReadObserver* observer);

// A small file read whole (a settings or limits file): a regular file of at most `largest` bytes.
// Anything else (a FIFO, a device, a folder) is refused with a message naming the file and what it is.
struct WholeFileRead {
  bool ok = false;
  bool missing = false;    // there is no such file (the error says so as well)
  bool too_large = false;  // larger than `largest` (the error says so as well)
  std::string error;
  std::string text;
};
WholeFileRead ReadWholeRegularFile(const std::string& path, size_t largest);

}  // namespace vorsta
