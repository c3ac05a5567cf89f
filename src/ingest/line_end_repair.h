// The line-end repair of server logs: a file with no CR LF pair anywhere gets every LF turned into
// CR LF, written to a temporary file beside it and renamed over it. A file that would not change
// is not written. A repair that cannot be written is reported and leaves the file as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorsta {

// The repaired content, or none when the content has a CR LF pair or no LF (nothing to change).
std::optional<std::string> RepairedLineEnds(std::string_view content);

struct LineEndRepairResult {
  bool read = false;      // the file could be read
  bool repaired = false;  // the file was rewritten with CR LF line ends
  std::string error;      // why the file could not be read, or the repair not written
};

LineEndRepairResult RepairLineEnds(const std::string& path);

}  // namespace vorsta
