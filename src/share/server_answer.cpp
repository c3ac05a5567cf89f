#include "share/server_answer.h"

#include <curl/curl.h>

#include <algorithm>
#include <string>

#include "ingest/printable_text.h"

namespace vorsta {

namespace {

constexpr int64_t kLongestRetryAfterMs = 24 * 3600 * 1000LL;
constexpr size_t kLongestLine = 200;

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

AnswerVerdict VerdictOfStatus(int http_status) {
  if (http_status >= 200 && http_status <= 299) return AnswerVerdict::kAcknowledged;
  // Only a 4xx says the frame itself is wrong; a moved or misbehaving server may take it later.
  const bool client_error = http_status >= 400 && http_status <= 499;
  if (client_error && http_status != 408 && http_status != 429) return AnswerVerdict::kRefused;
  return AnswerVerdict::kRetry;
}

std::chrono::milliseconds RetryDelay(int failures, const ShareRetryDelays& delays) {
  std::chrono::milliseconds delay = std::min(delays.first, delays.longest);
  for (int i = 1; i < failures && delay < delays.longest; ++i) delay = std::min(delay * 2, delays.longest);
  return delay;
}

std::optional<int64_t> RetryAfterMs(std::string_view value, int64_t now_ms) {
  value = Trimmed(value);
  if (value.empty()) return std::nullopt;
  if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // Only the digits that matter: anything past a day is a day.
    if (value.size() > 6) return kLongestRetryAfterMs;
    int64_t seconds = 0;
    for (const char c : value) seconds = seconds * 10 + (c - '0');
    return std::min(seconds * 1000, kLongestRetryAfterMs);
  }
  // An HTTP date names its day and month; curl_getdate would read some other texts as dates too.
  if (std::none_of(value.begin(), value.end(),
                   [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); })) {
    return std::nullopt;
  }
  const std::string date(value);
  const time_t when = curl_getdate(date.c_str(), nullptr);
  if (when == -1) return std::nullopt;
  const int64_t wait = static_cast<int64_t>(when) * 1000 - now_ms;
  return std::clamp<int64_t>(wait, 0, kLongestRetryAfterMs);
}

std::string ServerAnswerLine(std::string_view body, std::string_view status_line) {
  std::string_view line;
  while (!body.empty() && line.empty()) {
    const size_t end = body.find_first_of("\r\n");
    line = Trimmed(body.substr(0, end));
    body = end == std::string_view::npos ? std::string_view{} : body.substr(end + 1);
  }
  if (line.empty()) line = Trimmed(status_line);
  size_t cut = std::min(line.size(), kLongestLine);
  // Never in the middle of a UTF-8 character.
  while (cut > 0 && cut < line.size() && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  return PrintableText(line.substr(0, cut));
}

}  // namespace vorsta
