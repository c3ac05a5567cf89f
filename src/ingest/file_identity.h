// Which file a path names, as the file system knows it (device and inode, through symbolic links):
// two paths with one identity are one file, so an output can be refused when it would overwrite an input
// or a file SQLite keeps beside an archive that is one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorsta {

// The name that stands for standard output where an output file is named.
inline constexpr std::string_view kStandardOutputName = "-";

struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// None when the path names no file (yet) or cannot be examined. "-" is the file standard input reads.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// True when both paths name one existing file.
bool IsSameFile(const std::string& a, const std::string& b);

// A descriptor that a path names through a descriptor folder (/proc/PID/fd, also reached as
// /proc/self/fd or /dev/fd, or through a link such as /dev/stdout): the path is that descriptor's open
// file, not a name in a folder. own: a descriptor of this process, number its number.
struct DescriptorPath {
  bool own = false;
  int number = -1;
};
std::optional<DescriptorPath> DescriptorNamedBy(const std::string& path);

// True for "-" and for a path that names this process's descriptor 1 (/dev/stdout, /dev/fd/1).
bool NamesStandardOutput(const std::string& path);

// An input that an output would overwrite.
struct InputClash {
  std::string input;           // as the caller named it
  std::string_view companion;  // empty: the input itself; else the file SQLite keeps beside it
                               // ("write-ahead log", "shared-memory index", "rollback journal")

  // "NAME", or "the write-ahead log of NAME".
  std::string Of(std::string_view name) const;
};

// The first input the output would overwrite: the same file under any name (a character device, such
// as a terminal or /dev/null, loses nothing and clashes with none), or a file SQLite keeps beside a
// database at the input's path, INPUT-wal, INPUT-shm or INPUT-journal, named after the path as given
// and after it with symbolic links resolved, whether it exists now or not. As the output, "-" is
// standard output; as an input, standard input.
std::optional<InputClash> ClashWithInputs(const std::string& output, const std::vector<std::string>& inputs);

// "not written: OUTPUT is INPUT, which was read", or "... is the write-ahead log of INPUT, ...".
std::string ClashText(const std::string& output, const InputClash& clash);

}  // namespace vorsta
