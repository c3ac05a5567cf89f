// "cont.csv": the whole continuum store, one row text per line in store order, CR LF line ends.
// The caller gives the path (the program's folder and kContinuumCsvName); a failed write is reported.
#pragma once

#include <string>

#include "ingest/continuum_store.h"
#include "ingest/output_file.h"

namespace vorsta {

inline constexpr const char* kContinuumCsvName = "cont.csv";

// The whole text in memory, for small stores and tests.
std::string BuildContinuumCsv(const ContinuumStore& store);
// Written as a stream, row by row, through the one output path.
WriteResult WriteContinuumCsv(const ContinuumStore& store, const std::string& path);

}  // namespace vorsta
