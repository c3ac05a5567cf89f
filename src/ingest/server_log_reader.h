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

}  // namespace vorsta
