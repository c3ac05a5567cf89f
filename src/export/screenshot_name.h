// The name of a window picture: the screenshot folder prefix (used unchanged, no separator added),
// "vorsta_", the log's file name without its extension, and ".bmp"; "vorsta.bmp" before any log.
#pragma once

#include <string>
#include <string_view>

namespace vorsta {

inline constexpr std::string_view kScreenshotPrefix = "vorsta";
inline constexpr std::string_view kScreenshotExtension = ".bmp";

// The picture's file name for the log last opened ("/logs/pass.kss" gives "vorsta_pass.bmp").
std::string ScreenshotFileName(std::string_view log_path);

// image_path followed directly by ScreenshotFileName(log_path).
std::string ScreenshotPath(std::string_view image_path, std::string_view log_path);

}  // namespace vorsta
