/*
 * Runs an httplib server on a background thread that records each POST under one mutex, hands out
 * scripted answers in order, and lets tests hold an answer or delay a body until ReleaseHeld bumps
 * a release generation. Listen builds the plain or TLS server, installs the handler, binds (any
 * free port the first time) and waits for the listener thread to run. GoDown releases holds, stops
 * and joins, and ComeUp reuses the saved port. Every counter the tests query changes under the
 * mutex and is signalled on the one condition variable that AwaitRequests also waits on.
 */
#include "sids_test_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>

namespace vorsta {

namespace {

// Returns the value of a hex digit, or -1 for any other character, so that Decoded can leave a
// malformed escape as literal text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// '+' becomes a space and %XX becomes its byte; a '%' not followed by two hex digits is copied as
// is, so "a%2Cb+c" gives "a,b c" and "50%" stays "50%".
std::string Decoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      // Skips the two digits just consumed.
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::map<std::string, std::string> DecodeForm(const std::string& text) {
  std::map<std::string, std::string> fields;
  size_t start = 0;
  // With "<=", empty text or a trailing '&' yields one last empty pair, which is skipped; the loop
  // ends once start passes size().
  while (start <= text.size()) {
    size_t end = text.find('&', start);
    if (end == std::string::npos) end = text.size();
    const std::string pair = text.substr(start, end - start);
    if (!pair.empty()) {
      const size_t equals = pair.find('=');
      // A pair without '=' maps its name to an empty value; a repeated name overwrites, so the
      // last value wins.
      fields[Decoded(pair.substr(0, equals))] =
          equals == std::string::npos ? "" : Decoded(pair.substr(equals + 1));
    }
    start = end + 1;
  }
  return fields;
}

SidsTestServer::SidsTestServer(ShareClock& clock, std::string cert, std::string key)
    : clock_(clock), cert_(std::move(cert)), key_(std::move(key)) {
  // Port 0 asks Listen for any free port; if TLS setup or binding fails, port_ stays 0 and
  // Listening() is false.
  Listen(0);
}

SidsTestServer::~SidsTestServer() { GoDown(); }

std::string SidsTestServer::Url() const {
  return std::string(cert_.empty() ? "http" : "https") + "://127.0.0.1:" + std::to_string(port_) +
         "/api/telemetry/";
}

void SidsTestServer::Listen(int port) {
  if (cert_.empty()) {
    server_ = std::make_unique<httplib::Server>();
  } else {
    // is_valid below is false when the certificate or key cannot be loaded.
    server_ = std::make_unique<httplib::SSLServer>(cert_.c_str(), key_.c_str());
  }
  if (!server_->is_valid()) {
    port_ = 0;
    return;
  }
  server_->Post("/.*", [this](const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(mutex_);
    // The request is recorded first, so AwaitRequests sees it even while its answer is held.
    ReceivedRequest& received = requests_.emplace_back();
    received.at_ms = clock_.NowMs();
    received.method = request.method;
    received.path = request.path;
    received.content_type = request.get_header_value("Content-Type");
    received.body = request.body;
    if (const size_t mark = request.target.find('?'); mark != std::string::npos) {
      received.query = request.target.substr(mark + 1);
    }
    TestAnswer answer;
    // Once the script runs out, the default TestAnswer answers 201 with "Created\n".
    if (!script_.empty()) {
      answer = script_.front();
      script_.pop_front();
    }
    // open_ counts handlers between recording and answering; most_open_ keeps its peak for
    // MostAtOnce.
    most_open_ = std::max(most_open_, ++open_);
    changed_.notify_all();
    if (answer.hold) {
      ++holding_;
      // Only a ReleaseHeld after this point ends the hold, because the generation is compared with
      // the one seen now; the wait gives up the mutex so other requests are still recorded.
      const int64_t generation = release_generation_;
      changed_.wait(lock, [&] { return release_generation_ != generation; });
      --holding_;
    }
    --open_;
    response.status = answer.status;
    if (!answer.retry_after.empty()) response.set_header("Retry-After", answer.retry_after);
    if (!answer.location.empty()) response.set_header("Location", answer.location);
    // A whole, undelayed body goes in one piece; otherwise a content provider streams it.
    if (!answer.body_cut && answer.body_delay.count() == 0) {
      response.set_content(answer.body, "text/plain");
      return;
    }
    // The provider runs once the status line and headers have gone, Content-Length the whole body.
    response.set_content_provider(
        answer.body.size(), "text/plain",
        [this, answer, generation = release_generation_](size_t offset, size_t, httplib::DataSink& sink) {
          // Only the first call waits, and the wait ends early once ReleaseHeld bumps past the
          // generation captured when the provider was set.
          if (offset == 0 && answer.body_delay.count() > 0) {
            std::unique_lock delay_lock(mutex_);
            ++delaying_;
            changed_.wait_for(delay_lock, answer.body_delay,
                              [&] { return release_generation_ != generation; });
            --delaying_;
          }
          // Sends at most body_cut bytes and never past the body: a 10-byte body cut at 4 sends 4
          // bytes while Content-Length still says 10.
          const size_t end = std::min(answer.body.size(), answer.body_cut.value_or(answer.body.size()));
          if (offset < end) sink.write(answer.body.data() + offset, end - offset);
          // A provider that stops short makes the server close the connection.
          return !answer.body_cut;
        });
  });
  // bind_to_any_port returns the chosen port, stored back into port, or a non-positive value on
  // failure; a given port, as from ComeUp, is bound as is.
  const bool bound = port == 0 ? (port = server_->bind_to_any_port("127.0.0.1")) > 0
                               : server_->bind_to_port("127.0.0.1", port);
  if (!bound) {
    port_ = 0;
    return;
  }
  port_ = port;
  // The thread keeps the raw pointer; GoDown joins the thread before server_ is reset.
  httplib::Server* server = server_.get();
  thread_ = std::thread([server] { server->listen_after_bind(); });
  // A stop before the server runs would not end it.
  for (int i = 0; i < 500 && !server->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void SidsTestServer::Script(std::vector<TestAnswer> answers) {
  const std::lock_guard lock(mutex_);
  // Replaces any answers left unused from an earlier script.
  script_.assign(answers.begin(), answers.end());
}

std::vector<ReceivedRequest> SidsTestServer::Requests() const {
  const std::lock_guard lock(mutex_);
  // Returns a copy, so callers read it without holding the lock.
  return requests_;
}

std::vector<std::string> SidsTestServer::FramesReceived() const {
  std::vector<std::string> frames;
  // A body without a frame field gives an empty string for that request.
  for (const ReceivedRequest& request : Requests()) frames.push_back(DecodeForm(request.body)["frame"]);
  return frames;
}

bool SidsTestServer::AwaitRequests(size_t count) const {
  std::unique_lock lock(mutex_);
  // requests_ is never cleared, so count includes requests from before any GoDown.
  return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return requests_.size() >= count; });
}

bool SidsTestServer::Holding() const {
  const std::lock_guard lock(mutex_);
  return holding_ > 0;
}

bool SidsTestServer::DelayingBody() const {
  const std::lock_guard lock(mutex_);
  return delaying_ > 0;
}

void SidsTestServer::ReleaseHeld() {
  {
    const std::lock_guard lock(mutex_);
    // Bumped under the lock so that a waiter cannot miss it between its check and its wait.
    ++release_generation_;
  }
  changed_.notify_all();
}

int SidsTestServer::MostAtOnce() const {
  const std::lock_guard lock(mutex_);
  return most_open_;
}

void SidsTestServer::GoDown() {
  if (server_ == nullptr) return;
  // Held and delayed answers are released first so their handlers can finish.
  ReleaseHeld();
  server_->stop();
  if (thread_.joinable()) thread_.join();
  // A null server_ marks the server down: a second GoDown does nothing and ComeUp may listen
  // again.
  server_.reset();
}

void SidsTestServer::ComeUp() {
  // Reuses port_, so Url() stays the same; does nothing while up or when no port was ever bound.
  if (server_ == nullptr && port_ > 0) Listen(port_);
}

}  // namespace vorsta
