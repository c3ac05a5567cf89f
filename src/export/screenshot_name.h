// The name of a window picture: the screenshot folder prefix (used unchanged, no separator added),
// "vorsta_", the log's file name without its extension, and ".png" (or ".bmp" where the picture is
// a bitmap for the image converter); "vorsta.png" before any log.
#pragma once

#include <string>
#include <string_view>

namespace vorsta {

// How a picture is saved: a PNG written by the program itself, or a BMP that the external image
// converter then turns into a PNG of its own (chosen in conf.ini).
enum class ScreenshotFormat { kPng, kBmpForConverter };

inline constexpr std::string_view kScreenshotPrefix = "vorsta";

std::string_view ScreenshotExtension(ScreenshotFormat format);

// The picture's file name for the log last opened ("/logs/pass.kss" gives "vorsta_pass.png").
std::string ScreenshotFileName(std::string_view log_path, ScreenshotFormat format);

// image_path followed directly by ScreenshotFileName(log_path, format).
std::string ScreenshotPath(std::string_view image_path, std::string_view log_path, ScreenshotFormat format);

}  // namespace vorsta
