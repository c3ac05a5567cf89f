// One decoded beacon: the 125 channel values in the catalogue's units (NaN = missing: the channel
// could not be decoded), the reception time text and the satellite position of the last info frame.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "decode/channel_catalogue.h"
#include "ingest/received_frame.h"

namespace vorsta {

struct TelemetryRecord {
  std::array<double, kChannelCount> value{};
  std::string time_text;  // "YYYY-MM-DD hh:nn:ss UTC" when the log gave a time, else what was known
  double sat_az = 0;      // degrees
  double sat_el = 0;      // degrees
  double sat_illum = 0;   // percent
  // The reception time in seconds since 1970-01-01 00:00:00 UTC, when the log gave one: what charts
  // and passes place the record by; time_text is for display.
  std::optional<int64_t> unix_time;
  PositionSource position_source = PositionSource::kNone;
};

inline bool IsMissing(double value) { return std::isnan(value); }
inline constexpr double MissingValue() { return std::numeric_limits<double>::quiet_NaN(); }

}  // namespace vorsta
