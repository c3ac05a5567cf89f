/*
 * Derives output names from a log path by cutting the extension off its file name. The set of
 * folder separators depends on the platform, with the backslash added on Windows.
 */
#include "export/output_naming.h"

namespace vorsta {

namespace {

#ifdef _WIN32
constexpr std::string_view kFolderSeparators = "/\\";
#else
constexpr std::string_view kFolderSeparators = "/";
#endif

size_t FileNameStart(std::string_view path) {
  const size_t last_separator = path.find_last_of(kFolderSeparators);
  return last_separator == std::string_view::npos ? 0 : last_separator + 1;
}

std::string_view WithoutExtension(std::string_view path) {
  const size_t dot = path.rfind('.');
  // A dot before the last separator belongs to a folder name, so "/a.b/log" stays whole.
  if (dot == std::string_view::npos || dot < FileNameStart(path)) return path;
  return path.substr(0, dot);
}

}  // namespace

std::string LogBaseName(std::string_view log_path) { return std::string(WithoutExtension(log_path)); }

std::string_view LogFileStem(std::string_view log_path) {
  const std::string_view base = WithoutExtension(log_path);
  return base.substr(FileNameStart(base));
}

std::string OutputBaseName(std::string_view log_path, std::string_view output_folder) {
  if (output_folder.empty()) return LogBaseName(log_path);
  std::string base(output_folder);
  // A separator is added only when the folder does not already end in one; on POSIX, "out" and
  // "/logs/pass.kss" give "out/pass".
  if (kFolderSeparators.find(base.back()) == std::string_view::npos) base += kFolderSeparators.back();
  base += LogFileStem(log_path);
  return base;
}

std::string TlmReportPath(std::string_view log_path) {
  return LogBaseName(log_path) + std::string(kTlmReportExtension);
}

}  // namespace vorsta
