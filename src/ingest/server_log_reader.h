// Reads server logs (one "YYYY-MM-DD hh:nn:ss HEX" line per frame; CR LF, LF or CR line ends): each
// line's frame goes to the sink with the line's reception time. A line whose time is not a valid UTC
// date and time gives its frame no time; a line longer than any real one is skipped. Both are counted.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ingest/block_file.h"
#include "ingest/read_summary.h"
#include "ingest/received_frame.h"

namespace vorsta {

// A file that cannot be opened gives a summary with opened = false. The path "-" reads standard input.
FileReadSummary ReadServerLog(const std::string& path, FrameSink& sink, ReadObserver* observer = nullptr);
// The same for a file already open, whose first bytes `head` have been taken from it already.
FileReadSummary ReadServerLogFrom(BlockFile& file, std::span<const uint8_t> head, FrameSink& sink,
                                  ReadObserver* observer);

// A server log held in memory, read as a whole file.
FileReadSummary ReadServerLogText(std::string_view text, FrameSink& sink);

// The same reading over text fed in blocks of any size; a line end may be split between blocks.
// Summary() counts what has been read so far; its path, opened and bytes are the caller's to set.
class ServerLogStreamReader {
 public:
  // The longest line read: far beyond the 19 + 1 + 1022 characters of a 511-byte frame.
  static constexpr size_t kMaxLineLength = 64 * 1024;

  ServerLogStreamReader(FrameSink& sink, std::string source);

  void Feed(std::string_view text);
  // End of the text: a last line without a line end is read too.
  void Finish();

  const FileReadSummary& Summary() const { return summary_; }

 private:
  void ReadLine(std::string_view line);
  void EndLine(std::string_view rest);

  FrameSink& sink_;
  std::string source_;
  FileReadSummary summary_;
  std::string partial_;    // the start of a line whose end has not been fed yet
  bool too_long_ = false;  // the line being fed has passed kMaxLineLength
  bool after_cr_ = false;
  std::string time_text_;
  std::array<uint8_t, 511> frame_{};  // the AX.25 bytes of the line: positions 2..512
};

}  // namespace vorsta
