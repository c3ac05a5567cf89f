// Reads one server log (one "YYYY-MM-DD hh:nn:ss HEX" line per frame; CR LF, LF or CR line ends):
// every line sets the frame time, fills the frame buffer from its hex text, and a VORSTA beacon
// goes to the listener. A file that cannot be opened gives a summary with opened = false.
#pragma once

#include <string>
#include <string_view>

#include "ingest/ingest_state.h"
#include "ingest/read_listener.h"

namespace vorsta {

FileReadSummary ReadServerLog(const std::string& path, IngestState& state, ReadListener& listener);

// A server log held in memory, read as a whole file.
FileReadSummary ReadServerLogText(std::string_view text, IngestState& state, ReadListener& listener);

// The same reading over text fed in blocks of any size; a line end may be split between blocks.
// Summary() counts what has been read so far; its path, opened and bytes are the caller's to set.
class ServerLogStreamReader {
 public:
  ServerLogStreamReader(IngestState& state, ReadListener& listener);

  void Feed(std::string_view text);
  // End of the text: a last line without a line end is read too.
  void Finish();

  const FileReadSummary& Summary() const { return summary_; }

 private:
  void ReadLine(std::string_view line);

  IngestState& state_;
  ReadListener& listener_;
  FileReadSummary summary_;
  std::string partial_;  // the start of a line whose end has not been fed yet
  bool after_cr_ = false;
};

}  // namespace vorsta
