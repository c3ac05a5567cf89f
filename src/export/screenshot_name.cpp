#include "export/screenshot_name.h"

#include "export/output_naming.h"

namespace vorsta {

std::string ScreenshotFileName(std::string_view log_path) {
  const std::string_view stem = LogFileStem(log_path);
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
