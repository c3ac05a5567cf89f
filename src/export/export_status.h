// The status texts of the exports, shared by the window's status line and the batch decoder:
// "<file> has been written", "no input file" when no log is open, or why a file was not written.
#pragma once

#include <string>
#include <string_view>

#include "ingest/output_file.h"

namespace vorsta {

inline constexpr std::string_view kNoInputFileText = "no input file";

std::string WrittenText(std::string_view path);

// What a write came to: the written text on success, the error naming the file otherwise.
std::string WriteStatusText(const WriteResult& result);

}  // namespace vorsta
