// A SiDS server on 127.0.0.1 for the share tests: it records every request (its time on the test
// clock, method, path, content type, body and query), answers each as the test scripts it (201 when
// nothing is scripted): any status with a body, a Retry-After and a Location, no answer until
// released, a body cut short (the connection closed before Content-Length bytes), or the status line
// at once and the body only after a delay. It can go down (connections refused) and come up again on
// the same port, and speak https with a certificate it is given.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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
  std::string location;     // the Location header, when not empty
  // The status line and headers go at once, the body after this wait (ReleaseHeld() ends it).
  std::chrono::milliseconds body_delay{0};
  // Only this many bytes of the body go, then the connection is closed.
  std::optional<size_t> body_cut;
};

inline TestAnswer Answer(int status, std::string body, std::string retry_after = {}) {
  TestAnswer answer;
  answer.status = status;
  answer.body = std::move(body);
  answer.retry_after = std::move(retry_after);
  return answer;
}
inline TestAnswer NoAnswer() {
  TestAnswer answer;
  answer.hold = true;
  return answer;
}
inline TestAnswer Moved(int status, std::string location) {
  TestAnswer answer = Answer(status, "<html>Moved</html>\n");
  answer.location = std::move(location);
  return answer;
}
inline TestAnswer CutBody(int status, std::string body, size_t sent) {
  TestAnswer answer = Answer(status, std::move(body));
  answer.body_cut = sent;
  return answer;
}
inline TestAnswer LateBody(int status, std::string body, std::chrono::milliseconds delay) {
  TestAnswer answer = Answer(status, std::move(body));
  answer.body_delay = delay;
  return answer;
}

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
  // An answer's status line has gone and its body waits for its delay now.
  bool DelayingBody() const;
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
  int delaying_ = 0;
  int64_t release_generation_ = 0;
};

}  // namespace vorsta
