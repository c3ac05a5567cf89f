#include "export/output_naming.h"

namespace vorsta {

namespace {

#ifdef _WIN32
constexpr std::string_view kFolderSeparators = "/\\";
#else
constexpr std::string_view kFolderSeparators = "/";
#endif

}  // namespace

std::string LogBaseName(std::string_view log_path) {
  const size_t last_separator = log_path.find_last_of(kFolderSeparators);
  const size_t name_start = last_separator == std::string_view::npos ? 0 : last_separator + 1;
  const size_t dot = log_path.rfind('.');
  if (dot == std::string_view::npos || dot < name_start) return std::string(log_path);
  return std::string(log_path.substr(0, dot));
}

std::string TlmReportPath(std::string_view log_path) { return LogBaseName(log_path) + ".tlm"; }

}  // namespace vorsta
