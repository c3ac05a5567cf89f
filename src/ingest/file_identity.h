// Which file a path names, as the file system knows it (device and inode, through symbolic links):
// two paths with one identity are one file, so an output can be refused when it would overwrite an input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vorsta {

struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// None when the path names no file (yet) or cannot be examined. "-" is the file standard input reads.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// True when both paths name one existing file.
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace vorsta
