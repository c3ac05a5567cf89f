// The limits file, YAML:
//   active: nominal
//   sets:
//     nominal:
//       "Battery Volt": {red_low: 6.5, yellow_low: 7.0, yellow_high: 8.3, red_high: 8.5, persistence: 2,
//                        note: "battery"}
// Channels by catalogue name, each limit optional, persistence a whole number from 1 (the default).
// A file with any fault (malformed YAML, a channel the catalogue lacks, a limit that is no number,
// limits out of order, an unknown key, a name given twice) is refused whole with its line and the
// reason: a file half used would hide the limits the user believes in force. Never throws.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "limits/channel_limits.h"

namespace vorsta {

// Larger files are refused unread: 125 channels in a dozen sets take some 100 KiB.
inline constexpr size_t kMaxLimitsFileSize = 1024 * 1024;
// Each set holds a place for every channel: a file of thousands of empty sets would take gigabytes.
inline constexpr size_t kMaxLimitSets = 100;

struct LimitsRead {
  std::optional<LimitSets> limits;  // none when the file was refused
  std::string path;                 // the file read, when there was one
  // "NAME:LINE: reason" (or "NAME: reason" without a line) when refused.
  std::string error;
};

// name: what the messages call the text (its path).
LimitsRead ParseLimits(std::string_view yaml, const std::string& name);

LimitsRead ReadLimitsFile(const std::string& path);

}  // namespace vorsta
