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

// Which set of the file is used: the one "active" names (then "active" must name one of the sets, or
// the file have but one set), or one the caller chooses by name itself, when "active" is not looked at.
enum class ActiveSet { kFromFile, kChosenByCaller };

// name: what the messages call the text (its path). A second YAML document ("---") is refused: the
// limits in it would be passed over unseen. The error has every control character of the file (and of
// the name) as '?': it is shown on terminals.
LimitsRead ParseLimits(std::string_view yaml, const std::string& name,
                       ActiveSet active = ActiveSet::kFromFile);

// A regular file only: a FIFO, a device or a folder is refused unopened for reading.
LimitsRead ReadLimitsFile(const std::string& path, ActiveSet active = ActiveSet::kFromFile);

}  // namespace vorsta
