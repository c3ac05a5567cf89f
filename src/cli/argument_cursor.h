// Walks the arguments of a command line for the option parsers of vorsta-archive: the value that
// follows an option, read as text or as a UTC time, with the first problem kept as the line's error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorsta {

class ArgumentCursor {
 public:
  // error receives the first problem; the caller stops at a non-empty error.
  ArgumentCursor(const std::vector<std::string>& args, std::string& error) : args_(args), error_(error) {}

  bool AtEnd() const { return index_ >= args_.size() || !error_.empty(); }
  // The argument at the cursor; Next() steps past it.
  const std::string& Current() const { return args_[index_]; }
  void Next() { ++index_; }

  // The value that follows the current option, taken; nullopt (and the error) when it is missing.
  std::optional<std::string> Value();
  // That value read as a UTC time in seconds.
  std::optional<int64_t> Time();

 private:
  const std::vector<std::string>& args_;
  std::string& error_;
  size_t index_ = 0;
};

}  // namespace vorsta
