// What a SiDS server's answer means for the frame: a 2xx acknowledges it; a 4xx other than 408 and
// 429 refuses it for good; anything else (a network error, a timeout, 408, 429, 5xx, a redirect,
// which is never followed, or a status no server should give) is tried again later, after a wait
// that doubles from 1 s up to 30 minutes and is never shorter than the server's Retry-After.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorsta {

enum class AnswerVerdict { kAcknowledged, kRetry, kRefused };

AnswerVerdict VerdictOfStatus(int http_status);

struct ShareRetryDelays {
  std::chrono::milliseconds first{1000};
  std::chrono::milliseconds longest{30 * 60 * 1000};
};

// The wait after the given count of failed attempts in a row (1: the first failure).
std::chrono::milliseconds RetryDelay(int failures, const ShareRetryDelays& delays);

// A Retry-After header's value, seconds or an HTTP date, as milliseconds from now_ms (UTC); none
// when it is neither, zero for a date already past. At most a day: a server's wish never parks the
// queue longer.
std::optional<int64_t> RetryAfterMs(std::string_view value, int64_t now_ms);

// The line kept with an answer: the body's first line that is not blank, else the status line
// ("HTTP/1.1 400 Bad Request"), trimmed, control characters as '?', at most 200 bytes.
std::string ServerAnswerLine(std::string_view body, std::string_view status_line);

}  // namespace vorsta
