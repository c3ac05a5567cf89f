#include "export/screenshot_name.h"

namespace vorsta {

namespace {

#ifdef _WIN32
constexpr std::string_view kFolderSeparators = "/\\";
#else
constexpr std::string_view kFolderSeparators = "/";
#endif

// The file name without its extension; the folders and their dots play no part.
std::string_view LogStem(std::string_view log_path) {
  const size_t last_separator = log_path.find_last_of(kFolderSeparators);
  std::string_view name =
      last_separator == std::string_view::npos ? log_path : log_path.substr(last_separator + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return name;
}

}  // namespace

std::string ScreenshotFileName(std::string_view log_path) {
  const std::string_view stem = LogStem(log_path);
  std::string name(kScreenshotPrefix);
  if (!stem.empty()) {
    name += '_';
    name += stem;
  }
  name += kScreenshotExtension;
  return name;
}

std::string ScreenshotPath(std::string_view image_path, std::string_view log_path) {
  return std::string(image_path) + ScreenshotFileName(log_path);
}

}  // namespace vorsta
