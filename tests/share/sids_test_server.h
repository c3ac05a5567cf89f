// A SiDS server on 127.0.0.1 for the share tests: it records every request (its time on the test
// clock, method, path, content type, body and query), answers each as the test scripts it (201 when
// nothing is scripted): any status with a body and a Retry-After, or no answer until released. It
// can go down (connections refused) and come up again on the same port, and speak https with a
// certificate it is given.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "share/share_clock.h"

namespace httplib {
class Server;
}

namespace vorsta {

struct TestAnswer {
  int status = 201;
  std::string body = "Created\n";
  std::string retry_after;  // the header, when not empty
  bool hold = false;        // no answer until ReleaseHeld() (or the client gives up)
};

inline TestAnswer Answer(int status, std::string body, std::string retry_after = {}) {
  return {status, std::move(body), std::move(retry_after), false};
}
inline TestAnswer NoAnswer() { return {201, "Created\n", {}, true}; }

struct ReceivedRequest {
  int64_t at_ms = 0;
  std::string method;
  std::string path;
  std::string content_type;
  std::string body;
  std::string query;  // the target after its '?'
};

// name=value&... decoded (%XX and '+'); a name given twice keeps its last value.
std::map<std::string, std::string> DecodeForm(const std::string& text);

class SidsTestServer {
 public:
  // The clock stamps each request (it must outlive the server); cert and key (PEM files): https.
  explicit SidsTestServer(ShareClock& clock, std::string cert = {}, std::string key = {});
  ~SidsTestServer();
  SidsTestServer(const SidsTestServer&) = delete;
  SidsTestServer& operator=(const SidsTestServer&) = delete;

  bool Listening() const { return port_ > 0; }
  // http(s)://127.0.0.1:PORT/api/telemetry/
  std::string Url() const;

  // The answers to the next requests, in order; 201 after them.
  void Script(std::vector<TestAnswer> answers);
  std::vector<ReceivedRequest> Requests() const;
  // The frame field of each request's body, in the order they came.
  std::vector<std::string> FramesReceived() const;
  // Waits until this many requests have come, at most 20 s; false when they did not.
  bool AwaitRequests(size_t count) const;
  // A request is held unanswered now.
  bool Holding() const;
  void ReleaseHeld();
  // The most requests that were open at the same time.
  int MostAtOnce() const;

  // Stops listening (held requests are released first), and listens again on the same port.
  void GoDown();
  void ComeUp();

 private:
  void Listen(int port);

  ShareClock& clock_;
  std::string cert_;
  std::string key_;
  int port_ = 0;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<TestAnswer> script_;
  std::vector<ReceivedRequest> requests_;
  int open_ = 0;
  int most_open_ = 0;
  int holding_ = 0;
  int64_t release_generation_ = 0;
};

}  // namespace vorsta
