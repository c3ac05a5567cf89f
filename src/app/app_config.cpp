#include "app/app_config.h"

#include <filesystem>
#include <system_error>

#include "ingest/block_file.h"

namespace vorsta {

namespace {

constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);
// conf.ini holds a few lines; anything far larger is not one.
constexpr size_t kLargestConfigFile = 1024 * 1024;

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

void ApplyLine(std::string_view line, AppConfig& config) {
  if (line.empty() || line.front() == '#') return;
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return;
  const std::string key = UpperCase(Trimmed(line.substr(0, equals)));
  const std::string_view value = Trimmed(line.substr(equals + 1));
  if (key == "SCREENSHOT") {
    config.screenshot_button_visible = UpperCase(value) == "YES";
  } else if (key == "IMAGE_PATH") {
    // An empty value names no folder; the screenshots stay where they were going.
    if (!value.empty()) config.image_path = WithFinalSeparator(std::string(value));
  } else if (key == "IMAGE_FORMAT") {
    // Another value names no format the program writes; the pictures stay as they were going.
    const std::string format = UpperCase(value);
    if (format == "BMP") config.screenshot_format = ScreenshotFormat::kBmpForConverter;
    if (format == "PNG") config.screenshot_format = ScreenshotFormat::kPng;
  }
  // HEXFILE is read by older versions of the program and changes nothing here.
}

}  // namespace

std::string WithFinalSeparator(std::string folder) {
  if (folder.empty() || folder.back() != kSeparator) folder.push_back(kSeparator);
  return folder;
}

void ApplyConfigText(std::string_view text, AppConfig& config) {
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ApplyLine(line, config);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

std::optional<std::string> FindConfigFile(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / kConfigFileName;
    std::error_code error;
    if (std::filesystem::exists(candidate, error)) return candidate.string();
  }
  return std::nullopt;
}

AppConfig LoadAppConfig(const std::string& default_image_folder,
                        const std::vector<std::string>& search_folders) {
  AppConfig config;
  if (!default_image_folder.empty()) config.image_path = WithFinalSeparator(default_image_folder);
  const auto path = FindConfigFile(search_folders);
  if (!path) return config;
  // Only a regular file is read: a FIFO in its place would hold the window's start until a writer came.
  const WholeFileRead file = ReadWholeRegularFile(*path, kLargestConfigFile);
  if (!file.ok) {
    config.problem = file.error;
    return config;
  }
  ApplyConfigText(file.text, config);
  return config;
}

}  // namespace vorsta
