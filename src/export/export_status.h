// The status texts of the exports, shared by the window's status line and the batch decoder:
// "<file> has been written", "no input file" when no log is open, or why a file was not written; for
// the files of one command together, the folder and every file written, or the one that failed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ingest/output_file.h"

namespace vorsta {

inline constexpr std::string_view kNoInputFileText = "no input file";

std::string WrittenText(std::string_view path);

// What a write came to: the written text on success, the error naming the file otherwise.
std::string WriteStatusText(const WriteResult& result);

// The results of one command in one line. All written: WrittenText of a single file, else
// "<folder>: <name>, <name> ... have been written" (full paths where the folders differ). Otherwise
// why the file that failed was not written, then "; nothing was written", or what was.
std::string WrittenFilesText(const std::vector<WriteResult>& results);

}  // namespace vorsta
