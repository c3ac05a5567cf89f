// Writes an output file safely: the text goes to a temporary file beside the target, which is then
// renamed into place, so a failure never leaves a half-written file under the real name.
#pragma once

#include <string>
#include <string_view>

namespace vorsta {

struct WriteResult {
  bool ok = false;
  std::string path;   // the file written, or that could not be written
  std::string error;  // why not, for the user
};

WriteResult WriteFileAtomically(const std::string& path, std::string_view content);

}  // namespace vorsta
