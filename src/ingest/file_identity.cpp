#include "ingest/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include "ingest/block_file.h"

namespace vorsta {

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat status {};
  if (path == kStandardInputName) {
    if (::fstat(STDIN_FILENO, &status) != 0) return std::nullopt;
  } else if (path.empty() || ::stat(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return FileIdentity{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

bool IsSameFile(const std::string& a, const std::string& b) {
  const std::optional<FileIdentity> first = IdentityOf(a);
  return first.has_value() && first == IdentityOf(b);
}

}  // namespace vorsta
