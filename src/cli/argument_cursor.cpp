/*
 * Value moves the cursor onto the argument that follows an option. Time parses that value as UTC,
 * and both record failures in the shared error string.
 */
#include "cli/argument_cursor.h"

#include "archive/utc_time.h"

namespace vorsta {

std::optional<std::string> ArgumentCursor::Value() {
  // At the last argument there is no value, so the error names the option itself.
  if (index_ + 1 >= args_.size()) {
    error_ = args_[index_] + " needs a value";
    return std::nullopt;
  }
  return args_[++index_];
}

std::optional<int64_t> ArgumentCursor::Time() {
  const auto text = Value();
  if (!text) return std::nullopt;
  const auto parsed = ParseUtcTime(*text);
  if (!parsed) error_ = "'" + *text + "' is no UTC time (2015-02-25T13:20:05Z)";
  return parsed;
}

}  // namespace vorsta
