// Reads one KISS log (the byte stream of a TNC or soundmodem) into the frame buffer frame by frame:
// info frames set the pending satellite position, time-stamp frames the frame time, and every
// frame to QT4VRS that passes the beacon test goes to the listener. A file that cannot be opened
// gives a summary with opened = false and an error text.
#pragma once

#include <string>

#include "ingest/ingest_state.h"
#include "ingest/read_listener.h"

namespace vorsta {

FileReadSummary ReadKissLog(const std::string& path, IngestState& state, ReadListener& listener);

}  // namespace vorsta
