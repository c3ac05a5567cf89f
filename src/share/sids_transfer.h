// One SiDS POST as a libcurl transfer: the form in the body and in the query string, https checked
// against the system's certificate authorities (never switched off), only http and https, no
// redirect followed (the frames go only to the server the configuration shows), a timeout on the
// connection and on the whole request. The sender runs it on its multi handle; the answer's status,
// first line and Retry-After are kept, at most 4 KiB of the body read. Once the answer's final status
// line has come, that status is the answer, even when its body is cut short or comes too late: the
// server has taken or refused the frame by then.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "share/server_answer.h"
#include "share/share_queue.h"

namespace vorsta {

struct TransferOptions {
  std::chrono::milliseconds connect_timeout{10000};
  std::chrono::milliseconds request_timeout{30000};
  std::string user_agent;
  // False: no proxy, whatever the environment says (http_proxy, https_proxy).
  bool use_proxy_environment = true;
};

struct TransferResult {
  AnswerVerdict verdict = AnswerVerdict::kRetry;
  ServerAnswer answer;                    // status 0 when no answer came
  std::string error;                      // why no answer came (network, timeout)
  std::optional<int64_t> retry_after_ms;  // the server's Retry-After, from when it answered
};

class SidsTransfer {
 public:
  SidsTransfer();
  ~SidsTransfer();
  SidsTransfer(const SidsTransfer&) = delete;
  SidsTransfer& operator=(const SidsTransfer&) = delete;

  // Sets up the POST of the body to the URL (its query string included); an error text when
  // libcurl refuses it.
  std::string Prepare(const std::string& url, std::string body, const TransferOptions& options);
  CURL* Handle() const { return easy_; }
  // The transfer is over with libcurl's result code; now_ms reads a Retry-After date.
  TransferResult Result(CURLcode code, int64_t now_ms) const;
  // The answer's final status line (not an interim 1xx) has come.
  bool Answered() const { return final_status_ != 0; }

 private:
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);

  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::string body_;
  std::string answer_body_;
  std::string status_line_;
  int final_status_ = 0;  // the status of the final status line that came, 0 before it
  std::string retry_after_;
  char error_buffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace vorsta
