// The share settings as the user's settings file keeps them, group [share]: read by the command line
// and the window alike, written by 'vorsta-archive share' and the window's Share settings dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ingest/output_file.h"
#include "share/share_settings.h"

namespace vorsta {

inline constexpr const char* kShareGroup = "share";
inline constexpr const char* kShareEnabledKey = "enabled";
inline constexpr const char* kShareServerKey = "server";
inline constexpr const char* kShareNoradKey = "norad";
inline constexpr const char* kShareCallKey = "call";
inline constexpr const char* kShareLongitudeKey = "longitude";
inline constexpr const char* kShareLatitudeKey = "latitude";
inline constexpr const char* kShareAgeLimitKey = "age_limit_days";

struct ShareSettingsRead {
  bool ok = false;
  std::string error;
  ShareSettings settings;
};

// The user's share settings; the call sign falls back to the station set for the user. A missing file
// or key leaves the setting unset (sharing off); a value that cannot be read is an error.
ShareSettingsRead ShareSettingsOfUser(const std::string& settings_path);

// What the window's dialog sets: on/off, the server, the satellite number, the call sign and the
// position, each written as 'vorsta-archive share' writes it; an unset number or call sign is written
// empty, which reads back as unset. Stops at the first value that cannot be written.
WriteResult WriteShareSettings(const std::string& settings_path, const ShareSettings& settings);

// A number as the settings keep it ('.' before decimals); none when the text is not one whole.
std::optional<double> ParseShareNumber(const std::string& text);
std::optional<int64_t> ParseShareWhole(const std::string& text);

// Why the text cannot be the number of the key (norad, longitude, latitude, age_limit_days): not a
// number of its kind or out of its bounds, said with the bounds. The command line's options and the
// settings file are checked alike; empty when it can be used, and for any other key.
std::string ShareNumberProblem(std::string_view key, const std::string& text);

}  // namespace vorsta
