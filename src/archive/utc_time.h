// UTC times as the archive's commands read and write them: ISO 8601 dates and times, seconds since
// 1970-01-01 00:00:00 UTC (no leap seconds) inside.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorsta {

// "YYYY-MM-DD", "YYYY-MM-DDThh:mm" or "YYYY-MM-DDThh:mm:ss" (a blank may stand for the "T"), with an
// optional "Z"; none for anything else or an impossible date.
std::optional<int64_t> ParseUtcTime(std::string_view text);

// "YYYY-MM-DDThh:mm:ssZ"; empty outside the years 1..9999.
std::string IsoUtcText(int64_t unix_seconds);

}  // namespace vorsta
