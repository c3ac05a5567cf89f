/*
 * ShareSender gives each distinct configured server one Lane and drives all lanes from one loop.
 * On every pass, each idle lane goes through Advance: it first retries an outcome the queue
 * refused, then gives up frames past the age limit, then claims the next waiting frame and starts
 * its request on the shared curl multi handle. Pump runs the transfers, and CollectAnswers hands
 * each finished one to Record, which marks the queue or schedules a retry. Begin lets only one of
 * Start, Run or SendWaiting run. Stop, Drain or the end of the back-off ends the loop, and
 * AbortRequests then cuts what is still in flight.
 */
#include "share/share_sender.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <system_error>
#include <utility>

#include "vorsta_version.h"

namespace vorsta {

namespace {

// Being the lowest int64_t, std::max with any real time picks that time, and now < kNever never
// holds.
constexpr int64_t kNever = std::numeric_limits<int64_t>::min();
// The longest wait for the network in one step: a Stop() wakes it at once, this only bounds it.
constexpr int kLongestPollMs = 1000;

}  // namespace

// The per-server state of one run. It is reset by nothing but its own outcomes, and it is never
// shared between lanes.
struct ShareSender::Lane {
  std::string server;
  std::unique_ptr<SidsTransfer> transfer;  // the request in flight
  QueuedFrame in_flight;
  int64_t not_before_ms = kNever;    // back-off of this run: nothing to the server before it
  int64_t next_request_ms = kNever;  // the request rate
  int failures = 0;                  // failed attempts in a row
  int queue_failures = 0;
  std::function<QueueStatus()> unrecorded;  // an outcome the queue has yet to take
};

// A server listed twice gets one lane. The rate becomes a spacing rounded up: 3 requests per
// second gives 334 ms. With no lease given, a 30 s request timeout gives a 35 s lease.
ShareSender::ShareSender(ShareQueue& queue, ShareSettings settings, ShareClock& clock,
                         ShareObserver* observer, ShareSenderOptions options)
    : queue_(queue),
      settings_(std::move(settings)),
      clock_(clock),
      observer_(observer),
      options_(std::move(options)) {
  problem_ = ShareSettingsProblem(settings_);
  if (options_.version.empty()) options_.version = std::string(kVersion);
  if (options_.transfer.user_agent.empty()) options_.transfer.user_agent = "vorsta/" + options_.version;
  // libcurl counts its initializations, so every sender may take and release one.
  curl_ready_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (curl_ready_) multi_ = curl_multi_init();
  for (const std::string& server : settings_.servers) {
    const bool known =
        std::any_of(lanes_.begin(), lanes_.end(), [&](const auto& lane) { return lane->server == server; });
    if (known) continue;
    lanes_.push_back(std::make_unique<Lane>());
    lanes_.back()->server = server;
  }
  if (settings_.max_requests_per_second > 0) {
    request_spacing_ms_ = static_cast<int64_t>(std::ceil(1000.0 / settings_.max_requests_per_second));
  }
  lease_ = options_.lease.count() > 0 ? options_.lease
                                      : options_.transfer.request_timeout + std::chrono::milliseconds(5000);
  // Two programs on one archive must not draw the same number; zero is nobody.
  std::random_device random;
  // Drawn from 1 upward, so the owner is never zero, which the queue takes for no owner.
  std::uniform_int_distribution<int64_t> draw(1, std::numeric_limits<int64_t>::max());
  owner_ = draw(random);
}

// Stop joins the thread first, so the multi handle is not cleaned up while the loop still uses it.
ShareSender::~ShareSender() {
  Stop();
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
  if (curl_ready_) curl_global_cleanup();
}

// started_ is never cleared, so any second call of Start, Run or SendWaiting is refused.
std::string ShareSender::Begin() {
  if (started_) return "sharing has been started already";
  if (!problem_.empty()) return problem_;
  if (multi_ == nullptr) return "libcurl could not be started";
  started_ = true;
  running_ = true;
  return {};
}

// Clearing running_ when Loop returns is what Drain polls for.
std::string ShareSender::Start() {
  if (std::string refused = Begin(); !refused.empty()) return refused;
  try {
    thread_ = std::thread([this] {
      Loop(LoopEnd::kStop);
      running_ = false;
    });
  } catch (const std::system_error& error) {
    running_ = false;
    return std::string("cannot start the sending thread: ") + error.what();
  }
  return {};
}

// Wake only when something was added: a frame every server already holds changes nothing.
EnqueueResult ShareSender::Share(const FrameToShare& frame) {
  if (!problem_.empty()) return {false, problem_, 0};
  std::vector<std::string> servers;
  for (const auto& lane : lanes_) servers.push_back(lane->server);
  EnqueueResult result = queue_.Enqueue(frame, servers);
  if (result.added > 0) Wake();
  return result;
}

// wake_ interrupts the sleeps between requests, and curl_multi_wakeup interrupts curl_multi_poll
// while a request is in flight.
void ShareSender::Wake() {
  wake_.Wake();
  if (multi_ != nullptr) curl_multi_wakeup(multi_);
}

// stop_ is read at the top of each pass and after the lanes advance. Join only if Start made a
// thread.
void ShareSender::Stop() {
  stop_ = true;
  Wake();
  if (thread_.joinable()) thread_.join();
}

std::string ShareSender::Run() {
  if (std::string refused = Begin(); !refused.empty()) return refused;
  Loop(LoopEnd::kStop);
  running_ = false;
  return {};
}

// With kBackOff, the loop returns once nothing is in flight and every lane either has nothing to
// send or waits for a back-off. With retries_until_ms, it goes on while the earliest due time is
// not after it.
std::string ShareSender::SendWaiting(std::optional<int64_t> retries_until_ms) {
  if (std::string refused = Begin(); !refused.empty()) return refused;
  retries_until_ms_ = retries_until_ms;
  Loop(LoopEnd::kBackOff);
  running_ = false;
  return {};
}

// Polls every 100 ms until the loop ends, at_most passes, or interrupted says so. It then stops
// the loop either way, and drained_ tells whether the queue emptied first.
bool ShareSender::Drain(std::chrono::milliseconds at_most, const std::function<bool()>& interrupted) {
  drain_ = true;
  Wake();
  const auto end = std::chrono::steady_clock::now() + at_most;
  while (running_ && std::chrono::steady_clock::now() < end && !(interrupted && interrupted())) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  Stop();
  return drained_;
}

// Lanes with a transfer are skipped by Advance. due is the earliest time any idle lane wants to
// act, and all_backing_off stays true only if every lane with a due time waits for a back-off
// rather than the rate.
void ShareSender::Loop(LoopEnd end) {
  while (!stop_) {
    const int64_t now = clock_.NowMs();
    std::optional<int64_t> due;
    bool in_flight = false;
    bool all_backing_off = true;
    for (const auto& lane : lanes_) {
      if (!lane->transfer) {
        const LaneDue lane_due = Advance(*lane, now);
        if (lane_due.at) due = due ? std::min(*due, *lane_due.at) : *lane_due.at;
        all_backing_off = all_backing_off && (!lane_due.at || lane_due.backing_off);
      }
      in_flight = in_flight || lane->transfer != nullptr;
    }
    if (stop_) break;
    if (in_flight) {
      Pump(due, now);
    } else if (end == LoopEnd::kBackOff && all_backing_off &&
               (!due || !retries_until_ms_ || *due > *retries_until_ms_)) {
      break;
    } else if (drain_ && !due) {
      drained_ = true;
      break;
    } else if (due) {
      // Advance may return now as due, for an entry settled elsewhere, which makes this a zero
      // wait.
      clock_.Sleep(std::chrono::milliseconds(*due - now), wake_);
    } else {
      // Nothing waits anywhere, so the queue is read again after options_.queue_recheck, or at
      // once on a Wake.
      wake_.WaitFor(options_.queue_recheck);
    }
  }
  AbortRequests();
}

// The order matters: an outcome not yet recorded blocks the lane until the queue takes it, so
// nothing new goes to that server first. Then old frames are given up. Example: now 10,000,000 and
// an age limit of 1000 s give a cutoff of 9,000,000; a head received at 8,500,000 is given up with
// every older one, and the head is read again.
ShareSender::LaneDue ShareSender::Advance(Lane& lane, int64_t now) {
  if (lane.unrecorded) {
    if (now < lane.not_before_ms) return {lane.not_before_ms, true};
    const QueueStatus status = lane.unrecorded();
    if (!status.ok) return QueueFailed(lane, status.error, now);
    lane.unrecorded = nullptr;
    lane.queue_failures = 0;
    lane.not_before_ms = kNever;
  }
  NextFrame next = queue_.NextWaiting(lane.server);
  const int64_t cutoff =
      now - std::chrono::duration_cast<std::chrono::milliseconds>(settings_.age_limit).count();
  if (next.ok && next.frame && next.frame->frame.received_ms < cutoff) {
    int64_t given_up = 0;
    const QueueStatus status = queue_.GiveUpReceivedBefore(lane.server, cutoff, given_up);
    if (!status.ok) return QueueFailed(lane, status.error, now);
    if (given_up > 0 && observer_ != nullptr) observer_->OnGivenUp(lane.server, given_up);
    next = queue_.NextWaiting(lane.server);
  }
  if (!next.ok) return QueueFailed(lane, next.error, now);
  lane.queue_failures = 0;
  if (!next.frame) return {};
  // Example: not_before 5000, retry_at 8000, next_request 6000, now 7000 give a backoff of 8000
  // and a due of 8000, so the lane is backing off. Without any back-off and with next_request at
  // 7200, due is 7200 and the lane is not backing off.
  const int64_t backoff = std::max(lane.not_before_ms, next.frame->retry_at_ms.value_or(kNever));
  const int64_t due = std::max(backoff, lane.next_request_ms);
  if (due > now) return {due, backoff > now};
  const ClaimResult claim = queue_.Claim(next.frame->id, owner_, lease_);
  if (!claim.ok) return QueueFailed(lane, claim.error, now);
  if (!claim.claimed) {
    // Settled meanwhile by another sender: look at the queue again at once.
    if (claim.held_for.count() <= 0) return {now, false};
    if (observer_ != nullptr) observer_->OnHeldElsewhere(lane.server, claim.held_for);
    return {now + claim.held_for.count(), true};
  }
  StartRequest(lane, *next.frame, now);
  return {};
}

// The spacing starts even when preparation fails. Such a failure goes through Record, like a
// transfer that ended without an answer.
void ShareSender::StartRequest(Lane& lane, const QueuedFrame& frame, int64_t now) {
  lane.next_request_ms = now + request_spacing_ms_;
  const SidsFields fields = SidsFormFields(frame.frame, settings_, options_.version);
  auto transfer = std::make_unique<SidsTransfer>();
  std::string error =
      transfer->Prepare(SidsRequestUrl(lane.server, fields), FormEncoded(fields), options_.transfer);
  if (error.empty()) {
    const CURLMcode added = curl_multi_add_handle(multi_, transfer->Handle());
    if (added != CURLM_OK) error = curl_multi_strerror(added);
  }
  if (!error.empty()) {
    TransferResult failed;
    failed.error = "cannot send: " + error;
    Record(lane, frame, failed);
    return;
  }
  lane.in_flight = frame;
  lane.transfer = std::move(transfer);
}

// With no transfer left, it returns without polling, so the next pass can start requests at once.
// The poll waits at most until the earliest due time, and never more than 1 s.
void ShareSender::Pump(std::optional<int64_t> due, int64_t now) {
  int running = 0;
  curl_multi_perform(multi_, &running);
  CollectAnswers();
  if (std::none_of(lanes_.begin(), lanes_.end(),
                   [](const auto& lane) { return lane->transfer != nullptr; })) {
    return;
  }
  int64_t wait = kLongestPollMs;
  if (due) wait = std::clamp<int64_t>(*due - now, 0, kLongestPollMs);
  curl_multi_poll(multi_, nullptr, 0, static_cast<int>(wait), nullptr);
}

// Each finished handle is matched to its lane by pointer, and the transfer is freed before Record
// so that the lane becomes idle.
void ShareSender::CollectAnswers() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    // The message is gone once its handle leaves the multi handle.
    CURL* easy = message->easy_handle;
    const CURLcode code = message->data.result;
    curl_multi_remove_handle(multi_, easy);
    for (const auto& lane : lanes_) {
      if (!lane->transfer || lane->transfer->Handle() != easy) continue;
      const TransferResult result = lane->transfer->Result(code, clock_.NowMs());
      lane->transfer.reset();
      Record(*lane, lane->in_flight, result);
    }
  }
}

// An acknowledgement or a refusal ends the run of failures. Example of a retry: lane failures 0
// and frame attempts 3 give 4 failures. With delays doubling from 1 s, that is an 8 s wait, raised
// to 20 s by a Retry-After of 20 s. A status, when present, replaces the transport error in why.
void ShareSender::Record(Lane& lane, const QueuedFrame& frame, const TransferResult& result) {
  const int64_t now = clock_.NowMs();
  if (result.verdict != AnswerVerdict::kRetry) {
    lane.failures = 0;
    const bool sent = result.verdict == AnswerVerdict::kAcknowledged;
    const int64_t id = frame.id;
    const ServerAnswer& answer = result.answer;
    // Everything is captured by value, the answer included, because the lambda may be kept in
    // lane.unrecorded and run after frame and result are gone.
    std::function<QueueStatus()> mark = [this, sent, id, now, answer] {
      return sent ? queue_.MarkSent(id, now, answer) : queue_.MarkRefused(id, now, answer);
    };
    Mark(lane, std::move(mark), now);
    // The observer hears of the answer even when the queue could not record it yet.
    if (observer_ != nullptr && sent) observer_->OnSent(frame, answer);
    if (observer_ != nullptr && !sent) observer_->OnRefused(frame, answer);
    return;
  }
  // The server's failures in a row, those of an earlier run kept with the frame included.
  lane.failures = std::max(lane.failures, frame.attempts) + 1;
  std::chrono::milliseconds wait = RetryDelay(lane.failures, options_.retry_delays);
  if (result.retry_after_ms) wait = std::max(wait, std::chrono::milliseconds(*result.retry_after_ms));
  lane.not_before_ms = now + wait.count();
  std::string why = result.error;
  if (result.answer.status != 0) {
    why = "HTTP " + std::to_string(result.answer.status);
    if (!result.answer.first_line.empty()) why += ": " + result.answer.first_line;
  }
  const QueueStatus status = queue_.MarkRetry(frame.id, lane.not_before_ms, lane.failures, why);
  // A retry time the queue could not keep is held by this run all the same.
  if (!status.ok && observer_ != nullptr) observer_->OnQueueError(status.error);
  if (observer_ != nullptr) observer_->OnRetry(frame, why, wait);
}

void ShareSender::Mark(Lane& lane, std::function<QueueStatus()> mark, int64_t now) {
  const QueueStatus status = mark();
  if (status.ok) return;
  // The server has answered: the outcome is kept in memory and nothing more goes to the server
  // until the queue takes it, so an acknowledged frame is not sent again by this run.
  lane.unrecorded = std::move(mark);
  QueueFailed(lane, status.error, now);
}

// Queue failures back off on their own count: a third failure in a row with a first delay of 1 s
// waits 4 s.
ShareSender::LaneDue ShareSender::QueueFailed(Lane& lane, const std::string& error, int64_t now) {
  ++lane.queue_failures;
  lane.not_before_ms = now + RetryDelay(lane.queue_failures, options_.retry_delays).count();
  if (observer_ != nullptr) observer_->OnQueueError(error);
  return {lane.not_before_ms, true};
}

// Runs once, after the loop ends.
void ShareSender::AbortRequests() {
  // An answer that has come in is kept; only what is still on its way is cut off.
  int running = 0;
  curl_multi_perform(multi_, &running);
  CollectAnswers();
  for (const auto& lane : lanes_) {
    if (!lane->transfer) continue;
    curl_multi_remove_handle(multi_, lane->transfer->Handle());
    // The server's status came, only the rest of its answer did not: the status is the answer.
    if (lane->transfer->Answered()) {
      const TransferResult result = lane->transfer->Result(CURLE_ABORTED_BY_CALLBACK, clock_.NowMs());
      lane->transfer.reset();
      Record(*lane, lane->in_flight, result);
      continue;
    }
    lane->transfer.reset();
    // No answer came: the claim ends now, so that the next sender need not wait out the lease.
    const QueuedFrame& frame = lane->in_flight;
    // The frame keeps its old retry time, attempts and failure, so it waits as before; only the
    // claim is given up.
    const QueueStatus status = queue_.MarkRetry(frame.id, frame.retry_at_ms.value_or(clock_.NowMs()),
                                                frame.attempts, frame.last_failure);
    if (!status.ok && observer_ != nullptr) observer_->OnQueueError(status.error);
  }
  // Outcomes the queue has not taken yet get one last try.
  for (const auto& lane : lanes_) {
    // A failure here leaves the frame waiting in the queue, so a later run sends it again.
    if (lane->unrecorded && !lane->unrecorded().ok && observer_ != nullptr) {
      observer_->OnQueueError("an answer of " + ShownServerUrl(lane->server) +
                              " is lost: the frame will be sent again");
    }
  }
}

// Frames go to the queue in order, stopping at the first failure. Those queued are erased, so the
// vector keeps the failed frame and all after it. Example: 5 frames with the third failing leave
// frames 3 to 5.
std::string ShareInOrder(ShareSender& sender, std::vector<FrameToShare>& frames) {
  size_t queued = 0;
  std::string error;
  for (; queued < frames.size(); ++queued) {
    const EnqueueResult result = sender.Share(frames[queued]);
    if (!result.ok) {
      error = result.error;
      break;
    }
  }
  frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(queued));
  return error;
}

}  // namespace vorsta
