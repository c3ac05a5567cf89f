// The exports vorsta-decode was asked for, written through the one export path after a load or a
// live session: each file written named on `written`, each failure on standard error.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "decode/record_store.h"
#include "ingest/output_file.h"

namespace vorsta {

// Names the file written, or says why it was not; true when written.
bool AnnounceWrite(const WriteResult& result, std::ostream& written, std::ostream& err);
// The same for each result; true when all were written.
bool AnnounceWrites(const std::vector<WriteResult>& results, std::ostream& written, std::ostream& err);

// The archive the run reads and writes: that of --archive (the default one for ""), the default one
// for --share alone; none without either.
std::optional<std::string> ArchiveOf(const CliOptions& options);

// Every file the command line names to be read, the archive's too: no export may overwrite one of them.
std::vector<std::string> InputsOf(const CliOptions& options);

// log_path names the report and the magnetometer files; owner is "load" or "session". True when
// every requested file was written.
bool WriteRequestedExports(const CliOptions& options, const RecordStore& records, char decimal_separator,
                           const std::string& log_path, const char* owner, std::ostream& written,
                           std::ostream& err);

}  // namespace vorsta
