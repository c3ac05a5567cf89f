// Reads one log of either kind into a frame sink, and the rules that name the kind and order of
// the logs a user chose.
#pragma once

#include <string>
#include <vector>

#include "ingest/read_summary.h"
#include "ingest/received_frame.h"

namespace vorsta {

// The file is read as its kind says; the observer (may be null) hears of its start, progress and end.
FileReadSummary ReadLogFile(const LogFile& file, FrameSink& sink, ReadObserver* observer);

// A path whose file name ends in ".kss" (any case) is a KISS log, any other a server log.
LogKind LogKindOfPath(const std::string& path);

// KISS logs chosen together are read in alphabetical order, case ignored.
void SortKissPaths(std::vector<std::string>& paths);

}  // namespace vorsta
