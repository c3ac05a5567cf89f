// Sends what waits in the share queue to each server, on a thread of its own: at most one request
// at a time to a server and at most the settings' rate, frames in the order of reception. A frame is
// claimed in the queue before it is sent, so that another program sharing from the same archive
// waits for it, and marked sent only once the server answered 2xx: a frame is sent again only when
// no answer came (an answer whose status line came is one, whatever became of its body). A failed
// attempt holds back the server's later frames until its retry, which keeps the order. Frames older
// than the age limit are given up. A stop aborts a request in flight at once: its frame stays
// waiting unless its status line had come. The sender wakes when told that frames were enqueued,
// when a retry is due, and every so often to find frames another program enqueued.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "share/server_answer.h"
#include "share/share_clock.h"
#include "share/share_queue.h"
#include "share/share_settings.h"
#include "share/sids_transfer.h"

namespace vorsta {

struct ShareSenderOptions {
  TransferOptions transfer;  // timeouts; the user agent is "vorsta/VERSION" unless set
  ShareRetryDelays retry_delays;
  // Without a wake, the queue is looked at again after this long (real time).
  std::chrono::milliseconds queue_recheck{60000};
  // How long a claim on a frame holds off other senders; zero: the request timeout and 5 s more,
  // so that a claim outlasts any request of its sender.
  std::chrono::milliseconds lease{0};
  std::string version;  // the program's version, sent with every frame; this build's unless set
};

// Hears what became of each frame, on the sender's thread; every method may be left as it is.
class ShareObserver {
 public:
  virtual ~ShareObserver() = default;
  virtual void OnSent(const QueuedFrame& /*frame*/, const ServerAnswer& /*answer*/) {}
  virtual void OnRefused(const QueuedFrame& /*frame*/, const ServerAnswer& /*answer*/) {}
  // The attempt failed (why: the network error or the answer) and is made again after wait.
  virtual void OnRetry(const QueuedFrame& /*frame*/, const std::string& /*why*/,
                       std::chrono::milliseconds /*wait*/) {}
  virtual void OnGivenUp(const std::string& /*server*/, int64_t /*count*/) {}
  // Another sender (another program on the same archive) holds the server's next frame; the sender
  // looks again after wait.
  virtual void OnHeldElsewhere(const std::string& /*server*/, std::chrono::milliseconds /*wait*/) {}
  // The queue failed; the sender tries it again later and sends nothing of that server meanwhile.
  virtual void OnQueueError(const std::string& /*message*/) {}
};

class ShareSender {
 public:
  // queue, clock and observer (may be null) must outlive the sender.
  ShareSender(ShareQueue& queue, ShareSettings settings, ShareClock& clock, ShareObserver* observer = nullptr,
              ShareSenderOptions options = {});
  ~ShareSender();
  ShareSender(const ShareSender&) = delete;
  ShareSender& operator=(const ShareSender&) = delete;

  // Starts sending; the reason when it cannot (the settings do not allow sharing, see
  // ShareSettingsProblem): then nothing is ever sent. Once only.
  std::string Start();
  // Sends what can be sent now on the calling thread instead, and returns once nothing is left but
  // frames waiting for a retry or held by another sender (or on Stop() from another thread); the
  // reason when it cannot start. A retry (or another sender's claim running out) due no later than
  // retries_until_ms (the clock's UTC milliseconds) is waited for and made. Start(), Run() or this,
  // once.
  std::string SendWaiting(std::optional<int64_t> retries_until_ms = std::nullopt);
  // Sends on the calling thread until Stop() or Drain() ends it; the reason when it cannot start.
  std::string Run();
  // A sender that runs ends as soon as nothing waits for any server, back-offs waited out, or after
  // at_most (then Stop()); `interrupted` is asked every 100 ms and ends it early. True when nothing
  // was left.
  bool Drain(std::chrono::milliseconds at_most, const std::function<bool()>& interrupted = {});
  // Enqueues the frame for each server of the settings and wakes the sender: a live session's
  // beacons. Nothing is enqueued when the settings do not allow sharing. Any thread.
  EnqueueResult Share(const FrameToShare& frame);
  // Frames were enqueued: look at the queue now. Any thread.
  void Wake();
  // Ends sending: a request in flight is aborted and its frame waits; an answer that came is kept.
  void Stop();
  bool Running() const { return running_; }
  // The number this sender claims frames with.
  int64_t Owner() const { return owner_; }

 private:
  struct Lane;
  // When a lane next has work (none: only a wake or its request in flight brings some), and whether
  // that is the end of a back-off rather than the request rate.
  struct LaneDue {
    std::optional<int64_t> at;
    bool backing_off = false;
  };

  enum class LoopEnd {
    kStop,     // only on Stop(), or once drained when Drain() asks for it
    kBackOff,  // also once every server waits out a back-off or another sender, or has nothing
  };

  // Why sending cannot start; else marks it started.
  std::string Begin();
  void Loop(LoopEnd end);
  // Does what the server's lane can do now.
  LaneDue Advance(Lane& lane, int64_t now);
  void StartRequest(Lane& lane, const QueuedFrame& frame, int64_t now);
  // Reads the answers that came, then waits for the network until due (at most a second).
  void Pump(std::optional<int64_t> due, int64_t now);
  void CollectAnswers();
  void Record(Lane& lane, const QueuedFrame& frame, const TransferResult& result);
  // Keeps an outcome in the queue, or holds it to try again when the queue fails.
  void Mark(Lane& lane, std::function<QueueStatus()> mark, int64_t now);
  // The queue failed: the lane waits and tries again.
  LaneDue QueueFailed(Lane& lane, const std::string& error, int64_t now);
  void AbortRequests();

  ShareQueue& queue_;
  ShareSettings settings_;
  std::string problem_;  // why the settings do not allow sharing
  ShareClock& clock_;
  ShareObserver* observer_;
  ShareSenderOptions options_;
  bool curl_ready_ = false;
  CURLM* multi_ = nullptr;
  std::vector<std::unique_ptr<Lane>> lanes_;
  int64_t request_spacing_ms_ = 0;
  WakeSignal wake_;
  std::chrono::milliseconds lease_{0};
  std::optional<int64_t> retries_until_ms_;  // SendWaiting's
  int64_t owner_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> drain_{false};
  std::atomic<bool> drained_{false};
  std::atomic<bool> running_{false};
  bool started_ = false;
  std::thread thread_;
};

// Shares the frames in order and removes those queued from the front; the queue's error that stopped
// it (the frame that failed and those after it are kept), empty when all were queued.
std::string ShareInOrder(ShareSender& sender, std::vector<FrameToShare>& frames);

}  // namespace vorsta
