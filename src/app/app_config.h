// conf.ini: "KEY=VALUE" lines, "#" in the first column starts a comment, keys case-insensitive, the
// last occurrence of a key wins, unknown keys and lines without "=" are ignored. SCREENSHOT=yes
// (any case) shows the screenshot button; IMAGE_PATH names the screenshot folder, its case kept;
// IMAGE_FORMAT=BMP (any case) saves pictures as BMP files for the image converter, PNG the program's
// own PNG files (the default).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/screenshot_name.h"

namespace vorsta {

inline constexpr const char* kConfigFileName = "conf.ini";

struct AppConfig {
  std::string image_path;  // folder prefix of screenshots ending in a folder separator; empty: none set
  bool screenshot_button_visible = true;
  ScreenshotFormat screenshot_format = ScreenshotFormat::kPng;
  std::string problem;  // why the conf.ini found could not be read (the defaults stand); empty when it was
};

// The folder with the platform's separator at its end (added when missing).
std::string WithFinalSeparator(std::string folder);

// Applies the lines of a conf.ini text (CR LF or LF line ends) to the configuration.
void ApplyConfigText(std::string_view text, AppConfig& config);

// conf.ini in the first of the folders that holds one (of whatever kind: a FIFO or a folder of that
// name is then refused, not passed over); none when no folder does.
std::optional<std::string> FindConfigFile(const std::vector<std::string>& folders);

// The defaults (screenshots in the given folder, none when it is empty; button shown; PNG), then the
// first conf.ini found in the folders. A missing file leaves the defaults; so does one that cannot be
// read (not a regular file, larger than 1 MiB, no access), which `problem` then names.
AppConfig LoadAppConfig(const std::string& default_image_folder,
                        const std::vector<std::string>& search_folders);

}  // namespace vorsta
