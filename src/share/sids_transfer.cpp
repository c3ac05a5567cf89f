/*
 * Runs one form POST through a libcurl easy handle and turns its outcome into a verdict. Prepare
 * keeps the body and the header list in members, because libcurl reads them by pointer while the
 * transfer runs, and points the body and header callbacks at this object. During the transfer
 * OnHeader records the latest status line, its status once it is final, and any Retry-After, while
 * OnBody keeps at most the first 4096 bytes of the body. Once the transfer is over, Result
 * combines libcurl's code with those members: without a final status it reports only the error,
 * otherwise the status decides the verdict.
 */
#include "share/sids_transfer.h"

#include <algorithm>
#include <string_view>

#include "share/share_settings.h"

namespace vorsta {

namespace {

// Enough for any first line a server gives with its status; the rest is not read into memory.
constexpr size_t kLongestAnswerBody = 4096;

// Only ASCII letters of the text are folded to lower case, so the prefix must be given in lower
// case, as the one caller in this file does.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (a != prefix[i]) return false;
  }
  return true;
}

// The status of "HTTP/1.1 201 Created" or "HTTP/2 201"; 0 when the line gives none.
int StatusOfLine(std::string_view line) {
  // The three characters after the first blank must all be digits: "HTTP/2 201" has its blank at 6
  // and needs at least 10 characters; a shorter line or any non-digit there gives 0.
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos || line.size() < blank + 4) return 0;
  int status = 0;
  for (const char c : line.substr(blank + 1, 3)) {
    if (c < '0' || c > '9') return 0;
    status = status * 10 + (c - '0');
  }
  return status;
}

}  // namespace

// curl_easy_init can return null; Prepare then refuses with an error text and the destructor skips
// the cleanup.
SidsTransfer::SidsTransfer() : easy_(curl_easy_init()) {}

SidsTransfer::~SidsTransfer() {
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
  // headers_ is still null when Prepare never ran or failed before its first append, which
  // curl_slist_free_all accepts.
  curl_slist_free_all(headers_);
}

std::string SidsTransfer::Prepare(const std::string& url, std::string body, const TransferOptions& options) {
  if (easy_ == nullptr) return "libcurl could not start a transfer";
  body_ = std::move(body);
  // An empty "Expect:" drops libcurl's Expect: 100-continue, so the body goes at once instead of
  // waiting for an interim answer.
  for (const char* header : {"Content-Type: application/x-www-form-urlencoded", "Expect:"}) {
    curl_slist* added = curl_slist_append(headers_, header);
    // On failure curl_slist_append leaves the list as it was, so the headers added so far stay in
    // headers_ and are freed by the destructor.
    if (added == nullptr) return "out of memory";
    headers_ = added;
  }
  const auto set = [&](CURLoption option, auto value) {
    const CURLcode code = curl_easy_setopt(easy_, option, value);
    return code == CURLE_OK ? std::string() : std::string(curl_easy_strerror(code));
  };
  std::string error;
  // Only the first failing option's message is kept; the options after it are still set.
  const auto check = [&](std::string result) {
    if (error.empty()) error = std::move(result);
  };
  check(set(CURLOPT_URL, url.c_str()));
  check(set(CURLOPT_PROTOCOLS_STR, "http,https"));
  // A redirect is not followed; Result reports the address it points to instead.
  check(set(CURLOPT_FOLLOWLOCATION, 0L));
  check(set(CURLOPT_SSL_VERIFYPEER, 1L));
  check(set(CURLOPT_SSL_VERIFYHOST, 2L));
  check(set(CURLOPT_NOSIGNAL, 1L));
  check(set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count())));
  check(set(CURLOPT_TIMEOUT_MS, static_cast<long>(options.request_timeout.count())));
  // An empty proxy string makes libcurl ignore the proxy environment variables.
  if (!options.use_proxy_environment) check(set(CURLOPT_PROXY, ""));
  if (!options.user_agent.empty()) check(set(CURLOPT_USERAGENT, options.user_agent.c_str()));
  check(set(CURLOPT_POST, 1L));
  // libcurl does not copy the body given this way, so it points into body_, which must stay
  // unchanged until the transfer is over; the size is given explicitly.
  check(set(CURLOPT_POSTFIELDS, body_.c_str()));
  check(set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size())));
  check(set(CURLOPT_HTTPHEADER, headers_));
  check(set(CURLOPT_WRITEFUNCTION, &SidsTransfer::OnBody));
  check(set(CURLOPT_WRITEDATA, static_cast<void*>(this)));
  check(set(CURLOPT_HEADERFUNCTION, &SidsTransfer::OnHeader));
  check(set(CURLOPT_HEADERDATA, static_cast<void*>(this)));
  // libcurl writes its detailed message here on failure; Result appends it to the error text.
  check(set(CURLOPT_ERRORBUFFER, error_buffer_));
  return error;
}

size_t SidsTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
  auto& transfer = *static_cast<SidsTransfer*>(self);
  const size_t bytes = size * count;
  // room never goes below zero. With 4000 bytes kept and 500 arriving, 96 are appended. Returning
  // the full count, not the appended one, keeps libcurl from aborting, so the rest of the body is
  // read and dropped.
  const size_t room = kLongestAnswerBody - std::min(kLongestAnswerBody, transfer.answer_body_.size());
  transfer.answer_body_.append(data, std::min(bytes, room));
  return bytes;
}

size_t SidsTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto& transfer = *static_cast<SidsTransfer*>(self);
  const size_t bytes = size * count;
  std::string_view line(data, bytes);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    // A new status line (after an interim 100 answer) starts the answer's headers again.
    transfer.status_line_ = std::string(line.substr(0, 200));
    transfer.retry_after_.clear();
    const int status = StatusOfLine(line);
    // A 1xx status leaves final_status_ at 0, so Answered stays false until the final status line.
    transfer.final_status_ = status >= 200 ? status : 0;
  } else if (StartsWithNoCase(line, "retry-after:")) {
    // 12 is the length of "retry-after:"; the value is kept with its leading blank, at most 200
    // characters.
    transfer.retry_after_ = std::string(line.substr(12, 200));
  }
  return bytes;
}

TransferResult SidsTransfer::Result(CURLcode code, int64_t now_ms) const {
  TransferResult result;
  if (code != CURLE_OK) {
    result.error = curl_easy_strerror(code);
    if (error_buffer_[0] != '\0') result.error += std::string(": ") + error_buffer_;
    // No answer came: the server may or may not have the frame, so it goes again.
    if (final_status_ == 0) return result;
  }
  // Also reached after a failed transfer whose final status line had come, such as a timeout while
  // the body was read; the error text then goes along with the status.
  long status = final_status_;
  // On success libcurl's response code replaces the one read from the status line.
  if (code == CURLE_OK) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  result.answer.status = static_cast<int>(status);
  result.verdict = VerdictOfStatus(result.answer.status);
  result.answer.first_line = ServerAnswerLine(answer_body_, status_line_);
  char* moved_to = nullptr;
  if (status >= 300 && status <= 399 &&
      curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &moved_to) == CURLE_OK && moved_to != nullptr) {
    // A server moved elsewhere: the user needs the new address, not the page that says so.
    result.answer.first_line = ServerAnswerLine("moved to " + ShownServerUrl(moved_to), {});
  }
  if (!retry_after_.empty()) result.retry_after_ms = RetryAfterMs(retry_after_, now_ms);
  return result;
}

}  // namespace vorsta
