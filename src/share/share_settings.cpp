#include "share/share_settings.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vorsta {

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// A part of the parsed URL; empty when it has none.
std::string UrlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return {};
  std::string value(text);
  curl_free(text);
  return value;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A host name is the same in any case: one spelling keeps one server one queue.
bool LowerCaseHost(CURLU* url, std::string host) {
  for (char& c : host) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return curl_url_set(url, CURLUPART_HOST, host.c_str(), 0) == CURLUE_OK;
}

// The URL as a refusal names it, never with the user name or password it may hold. A password typed
// as it is may hold '/', '?', '#' or '@', which end the authority early: what libcurl cannot read
// loses everything up to the last '@' after the scheme.
std::string RefusedUrlText(CURLU* parsed, std::string_view given) {
  const std::unique_ptr<CURLU, UrlDeleter> url(parsed == nullptr ? nullptr : curl_url_dup(parsed));
  if (url != nullptr && curl_url_set(url.get(), CURLUPART_USER, nullptr, 0) == CURLUE_OK &&
      curl_url_set(url.get(), CURLUPART_PASSWORD, nullptr, 0) == CURLUE_OK) {
    if (const std::string rebuilt = UrlPart(url.get(), CURLUPART_URL); !rebuilt.empty())
      return "'" + ShownServerUrl(rebuilt) + "'";
  }
  // A "://" after an '@' is no scheme's: the user information then starts the text.
  const size_t scheme_end = given.find("://");
  const size_t authority = scheme_end < given.find('@') ? scheme_end + 3 : 0;
  const size_t at = given.rfind('@');
  std::string kept(given);
  if (at != std::string_view::npos && at >= authority) kept.erase(authority, at + 1 - authority);
  return "'" + ShownServerUrl(kept) + "'";
}

bool HasControlCharacter(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  }
  return false;
}

}  // namespace

ServerUrl NormalizeServerUrl(std::string_view text) {
  ServerUrl result;
  const std::string given(Trimmed(text));
  if (given.empty()) {
    result.error = "no server URL is given";
    return result;
  }
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (url == nullptr) {
    result.error = "cannot read the server URL " + RefusedUrlText(nullptr, given) + ": out of memory";
    return result;
  }
  const CURLUcode parsed = curl_url_set(url.get(), CURLUPART_URL, given.c_str(), CURLU_DEFAULT_SCHEME);
  if (parsed != CURLUE_OK) {
    result.error = RefusedUrlText(nullptr, given) + " is not a server URL: " + curl_url_strerror(parsed);
    return result;
  }
  const auto quoted = [&] { return RefusedUrlText(url.get(), given); };
  const std::string scheme = UrlPart(url.get(), CURLUPART_SCHEME);
  if (scheme != "https" && scheme != "http") {
    result.error = quoted() + ": a server URL begins with https:// (or http://)";
  } else if (!UrlPart(url.get(), CURLUPART_USER).empty() || !UrlPart(url.get(), CURLUPART_PASSWORD).empty()) {
    result.error = quoted() + ": a server URL holds no user name or password";
  } else if (std::string host = UrlPart(url.get(), CURLUPART_HOST); host.empty()) {
    result.error = quoted() + " names no server";
  } else if (!LowerCaseHost(url.get(), host)) {
    result.error = "cannot read the server URL " + quoted() + ": out of memory";
  } else if (!UrlPart(url.get(), CURLUPART_FRAGMENT).empty()) {
    result.error = quoted() + ": a server URL has no '#' part";
  } else {
    result.url = UrlPart(url.get(), CURLUPART_URL);
  }
  return result;
}

std::string ShownServerUrl(std::string_view url) {
  // The authority ends at the first '/', '?' or '#' after "//"; a user name and password end in '@'.
  const size_t scheme_end = url.find("://");
  const size_t authority = scheme_end == std::string_view::npos ? 0 : scheme_end + 3;
  const size_t authority_end = std::min(url.size(), url.find_first_of("/?#", authority));
  const size_t at = url.substr(0, authority_end).rfind('@');
  std::string shown(url.substr(0, authority));
  if (at != std::string_view::npos && at >= authority)
    url.remove_prefix(at + 1);
  else
    url.remove_prefix(authority);
  // The query and the fragment run to the end of the URL.
  shown += url.substr(0, url.find_first_of("?#"));
  return shown;
}

std::string ShareSettingsProblem(const ShareSettings& settings) {
  if (!settings.enabled) return "sharing is switched off";
  if (settings.servers.empty()) return "no server is set";
  for (const std::string& server : settings.servers) {
    const ServerUrl normalized = NormalizeServerUrl(server);
    if (!normalized.error.empty()) return normalized.error;
    if (normalized.url != server) {
      return "the server URL '" + ShownServerUrl(server) + "' is not in its usual form";
    }
  }
  if (!settings.norad_id) return "no satellite number (NORAD ID) is set";
  if (*settings.norad_id < kFirstNoradId || *settings.norad_id > kLastNoradId) {
    return "the satellite number must be from 1 to 999999999";
  }
  const std::string_view call = Trimmed(settings.call_sign);
  if (call.empty()) return "no call sign is set";
  if (call.size() != settings.call_sign.size() || HasControlCharacter(call) ||
      call.find(' ') != std::string_view::npos) {
    return "the call sign '" + settings.call_sign + "' holds blanks or control characters";
  }
  if (!settings.longitude || !settings.latitude) return "the station's position is not set";
  if (!std::isfinite(*settings.longitude) || std::fabs(*settings.longitude) > 180) {
    return "the longitude must be from -180 to 180 degrees";
  }
  if (!std::isfinite(*settings.latitude) || std::fabs(*settings.latitude) > 90) {
    return "the latitude must be from -90 to 90 degrees";
  }
  // The bound keeps the sender's cutoff (now minus the limit, in milliseconds) from overflowing.
  if (settings.age_limit <= std::chrono::seconds::zero() ||
      settings.age_limit > std::chrono::days(kLongestAgeLimitDays)) {
    return "the age limit must be longer than 0 s and at most 100000 days";
  }
  if (!(settings.max_requests_per_second > 0) || !std::isfinite(settings.max_requests_per_second)) {
    return "the request rate must be more than 0 a second";
  }
  return {};
}

}  // namespace vorsta
