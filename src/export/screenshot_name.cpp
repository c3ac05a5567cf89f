/*
 * Composes screenshot file names from the fixed prefix, the log's stem and an extension chosen by
 * the save format.
 */
#include "export/screenshot_name.h"

#include "export/output_naming.h"

namespace vorsta {

std::string_view ScreenshotExtension(ScreenshotFormat format) {
  return format == ScreenshotFormat::kBmpForConverter ? ".bmp" : ".png";
}

std::string ScreenshotFileName(std::string_view log_path, ScreenshotFormat format) {
  const std::string_view stem = LogFileStem(log_path);
  std::string name(kScreenshotPrefix);
  // With no stem the name is just the prefix and the extension, for example "vorsta.png".
  if (!stem.empty()) {
    name += '_';
    name += stem;
  }
  name += ScreenshotExtension(format);
  return name;
}

std::string ScreenshotPath(std::string_view image_path, std::string_view log_path, ScreenshotFormat format) {
  return std::string(image_path) + ScreenshotFileName(log_path, format);
}

}  // namespace vorsta
