/*
 * Reads and writes the user's sharing settings in the settings file's share group. Numbers are
 * parsed with from_chars, so a value counts only when the whole text is a number with '.' before
 * decimals, whatever the locale. Reading stops taking values at the first error, which names the
 * file, group, key and value; a missing or empty value keeps the default. The writer stores the
 * on/off switch, one server, the satellite number, the call sign and the position.
 */
#include "share/share_settings_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "ingest/settings_file.h"
#include "ingest/station_setting.h"

namespace vorsta {

// Only a finite number filling the whole text counts: "12.5" gives 12.5, while "12.5 ", "", "inf"
// or "1e999" (out of range) give none.
std::optional<double> ParseShareNumber(const std::string& text) {
  double value = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// "42" gives 42; "4.2" stops at '.' and gives none, and a value beyond int64_t fails as out of
// range.
std::optional<int64_t> ParseShareWhole(const std::string& text) {
  int64_t value = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Empty when the text keeps the key's bounds, and for any key not checked here; e.g. longitude
// "-181" fails, latitude "-90" passes.
std::string ShareNumberProblem(std::string_view key, const std::string& text) {
  if (key == kShareNoradKey) {
    const auto number = ParseShareWhole(text);
    return number && *number >= kFirstNoradId && *number <= kLastNoradId
               ? ""
               : "a satellite number is 1..999999999";
  }
  if (key == kShareLongitudeKey || key == kShareLatitudeKey) {
    const bool east = key == kShareLongitudeKey;
    const auto degrees = ParseShareNumber(text);
    if (degrees && std::fabs(*degrees) <= (east ? 180 : 90)) return {};
    return east ? "degrees from -180 to 180, east positive, '.' before decimals"
                : "degrees from -90 to 90, north positive, '.' before decimals";
  }
  if (key == kShareAgeLimitKey) {
    const auto days = ParseShareWhole(text);
    return days && *days >= 1 && *days <= kLongestAgeLimitDays ? "" : "the age limit is 1..100000 days";
  }
  return {};
}

ShareSettingsRead ShareSettingsOfUser(const std::string& settings_path) {
  ShareSettingsRead result;
  ShareSettings& settings = result.settings;
  // Once an error is recorded, or with no settings path, every later read gives nothing, so the
  // first error is the one reported.
  const auto read = [&](const char* key) -> std::optional<std::string> {
    if (!result.error.empty() || settings_path.empty()) return std::nullopt;
    const SettingRead value = ReadSetting(settings_path, kShareGroup, key);
    if (!value.ok) result.error = value.error;
    // An empty value is how the window clears a setting.
    if (value.value && value.value->empty()) return std::nullopt;
    return value.value;
  };
  // A number out of its bounds is refused here as on the command line: a frame never goes with it.
  const auto number = [&](const char* key) -> std::optional<std::string> {
    const auto text = read(key);
    if (!text) return std::nullopt;
    if (const std::string problem = ShareNumberProblem(key, *text); !problem.empty()) {
      if (result.error.empty()) {
        result.error = settings_path + ": [" + kShareGroup + "] " + key + "=" + *text + ": " + problem;
      }
      return std::nullopt;
    }
    return text;
  };
  // Only the exact text "true" switches sharing on; "True" or "1" leave it off.
  if (const auto enabled = read(kShareEnabledKey)) settings.enabled = *enabled == "true";
  if (const auto server = read(kShareServerKey)) {
    const ServerUrl url = NormalizeServerUrl(*server);
    if (!url.error.empty()) result.error = settings_path + ": " + url.error;
    settings.servers.push_back(url.url);
  } else {
    // The server a station usually shares with; the configuration and every run name it.
    settings.servers.emplace_back(kSatnogsDbTelemetryUrl);
  }
  if (const auto norad = number(kShareNoradKey)) settings.norad_id = ParseShareWhole(*norad);
  if (const auto call = read(kShareCallKey)) {
    settings.call_sign = *call;
  } else if (result.error.empty()) {
    const StationSetting station = StationOfUser(settings_path);
    if (!station.ok) result.error = station.error;
    settings.call_sign = station.name;
  }
  for (const auto& [key, degrees] : {std::pair{kShareLongitudeKey, &settings.longitude},
                                     std::pair{kShareLatitudeKey, &settings.latitude}}) {
    if (const auto text = number(key)) *degrees = ParseShareNumber(*text);
  }
  if (const auto days = number(kShareAgeLimitKey)) {
    // number() has already held the text to 1..100000, so the parse succeeds here.
    settings.age_limit = std::chrono::days(ParseShareWhole(*days).value_or(1));
  }
  result.ok = result.error.empty();
  return result;
}

WriteResult WriteShareSettings(const std::string& settings_path, const ShareSettings& settings) {
  // to_chars writes the shortest text that reads back as the same value, e.g. 12.5 as "12.5".
  const auto number = [](auto value) {
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), written.ptr);
  };
  // An unset number is written as an empty value, which ShareSettingsOfUser reads back as not set.
  const auto optional_number = [&](const auto& value) { return value ? number(*value) : std::string(); };
  // Only the first server is written, and neither the age limit nor the request rate.
  const std::pair<const char*, std::string> values[] = {
      {kShareEnabledKey, settings.enabled ? "true" : "false"},
      {kShareServerKey, settings.servers.empty() ? std::string() : settings.servers.front()},
      {kShareNoradKey, optional_number(settings.norad_id)},
      {kShareCallKey, settings.call_sign},
      {kShareLongitudeKey, optional_number(settings.longitude)},
      {kShareLatitudeKey, optional_number(settings.latitude)},
  };
  WriteResult written;
  written.ok = true;
  // Stops at the first failed write, keeping the ones before it, and returns that failure;
  // otherwise the last write's result.
  for (const auto& [key, value] : values) {
    written = WriteSetting(settings_path, kShareGroup, key, value);
    if (!written.ok) break;
  }
  return written;
}

}  // namespace vorsta
