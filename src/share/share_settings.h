// What a station sets to share its frames with SiDS servers (SatNOGS DB and a team's own): the
// servers, the satellite's catalogue number, the call sign, the station's position, on/off, the age
// limit and the request rate. Nothing has a default that would send: no server, no satellite number,
// no call sign, no position, and sharing off. The command line and the window keep these in the
// user's configuration.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorsta {

// SatNOGS DB's SiDS endpoint: the server a station usually shares with, offered when none is set.
inline constexpr std::string_view kSatnogsDbTelemetryUrl = "https://db.satnogs.org/api/telemetry/";

// The bounds of the settings, the same on the command line and in the settings file. A catalogue
// number has at most nine digits; an age limit beyond about 270 years would only overflow a clock.
inline constexpr int64_t kFirstNoradId = 1;
inline constexpr int64_t kLastNoradId = 999999999;
inline constexpr int64_t kLongestAgeLimitDays = 100000;

struct ShareSettings {
  bool enabled = false;
  std::vector<std::string> servers;  // URLs as NormalizeServerUrl gives them
  std::optional<int64_t> norad_id;   // the satellite's catalogue number, 1..999999999
  std::string call_sign;             // the station, sent as the frames' source
  std::optional<double> longitude;   // degrees, east positive, -180..180
  std::optional<double> latitude;    // degrees, north positive, -90..90
  // Frames received longer ago than this are given up instead of sent.
  std::chrono::seconds age_limit = std::chrono::hours(24 * 7);
  // Requests to one server at most this many a second.
  double max_requests_per_second = 5;
};

struct ServerUrl {
  std::string url;    // normalized: scheme, host and path as libcurl reads them
  std::string error;  // empty when the URL can be used
};

// A server URL as the user writes it: "https://" is taken when no scheme is given; only http and
// https are accepted, and no user name or password (it would end up in the configuration and in
// messages). The result is the key of the server's queue, so the same server is always one text.
ServerUrl NormalizeServerUrl(std::string_view text);

// A server URL as every message, dry run, status and window shows it: without its query string and
// fragment (a SiDS server may take a token there) and without a user name or password. The queue
// and the requests keep the whole URL.
std::string ShownServerUrl(std::string_view url);

// Why frames cannot be shared with these settings, one sentence for the user ("sharing is switched
// off", "no satellite number is set", ...); empty when they can.
std::string ShareSettingsProblem(const ShareSettings& settings);

}  // namespace vorsta
