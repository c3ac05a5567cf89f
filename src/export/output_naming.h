// Names of the files written beside a log: the log's path without the extension of its file name.
#pragma once

#include <string>
#include <string_view>

namespace vorsta {

// The path without the extension of its file name (from the last "." after the last folder
// separator); a file name without "." is kept whole. A dot in a folder name never cuts the path.
std::string LogBaseName(std::string_view log_path);

// The file name of the log without its extension ("/logs/pass.kss" gives "pass").
std::string_view LogFileStem(std::string_view log_path);

inline constexpr std::string_view kTlmReportExtension = ".tlm";

// LogBaseName, or, when an output folder is given, the log's file name without its extension in that
// folder: the path the files named after the log get, less their endings.
std::string OutputBaseName(std::string_view log_path, std::string_view output_folder);

// The TLM report beside the log: LogBaseName + ".tlm".
std::string TlmReportPath(std::string_view log_path);

}  // namespace vorsta
