/*
 * Connects a live session to frame sharing. Start reads the user's share settings, refuses
 * incomplete ones through LiveShareProblem, opens the archive and starts a ShareSender that
 * reports to an Observer. The tap from Tap collects frames that can be shared. Queue moves them
 * into the sender's queue and prints the Observer's news; Finish queues the rest, drains for a
 * bounded time and prints the totals for each server. Observer callbacks come from the sender's
 * thread and go through its mutex, and the session's thread reads them back with TakeNews and
 * OutcomesOf.
 */
#include "cli/live_sharing.h"

#include <map>
#include <utility>

#include "archive/archive_keeper.h"
#include "cli/archive_keeping.h"
#include "cli/share_command.h"
#include "share/sids_form.h"

namespace vorsta {

// What the sender hears on its thread, kept until the session's thread tells it.
class LiveSharing::Observer : public ShareObserver {
 public:
  struct Outcomes {
    int64_t sent = 0;
    int64_t refused = 0;
  };

  void OnSent(const QueuedFrame& frame, const ServerAnswer& /*answer*/) override {
    const std::lock_guard lock(mutex_);
    // operator[] starts a server that has not been seen before at zero.
    ++outcomes_[frame.server].sent;
  }
  void OnRefused(const QueuedFrame& frame, const ServerAnswer& answer) override {
    // Refusals are both told and counted. The first line of the answer is appended after ": " only
    // when it is not empty.
    Tell(ShownServerUrl(frame.server) + " refused the frame received " +
             SidsTimestamp(frame.frame.received_ms) + ": HTTP " + std::to_string(answer.status) +
             (answer.first_line.empty() ? "" : ": ") + answer.first_line,
         &Outcomes::refused, frame.server);
  }
  void OnRetry(const QueuedFrame& frame, const std::string& why, std::chrono::milliseconds wait) override {
    // The wait is rounded up to whole seconds: 1500 ms gives (1500 + 999) / 1000 = 2 s, and 1 ms
    // gives 1 s.
    Tell(ShownServerUrl(frame.server) + ": " + why + "; the frame waits, tried again in " +
         std::to_string((wait.count() + 999) / 1000) + " s");
  }
  void OnGivenUp(const std::string& server, int64_t count) override {
    Tell(ShownServerUrl(server) + ": " + std::to_string(count) + " frames older than the age limit given up");
  }
  void OnHeldElsewhere(const std::string& server, std::chrono::milliseconds /*wait*/) override {
    Tell(ShownServerUrl(server) + ": another program is sending the next frame");
  }
  void OnQueueError(const std::string& message) override { Tell(message); }

  std::vector<std::string> TakeNews() {
    const std::lock_guard lock(mutex_);
    // std::exchange hands the gathered lines over and leaves news_ empty, so each line is told
    // once.
    return std::exchange(news_, {});
  }
  Outcomes OutcomesOf(const std::string& server) {
    const std::lock_guard lock(mutex_);
    // A server that never answered gets a zero entry here, so it reports 0 sent and 0 refused.
    return outcomes_[server];
  }

 private:
  // count points to a member of Outcomes. When it is given, that counter for the server is raised
  // under the same lock as the news.
  void Tell(std::string news, int64_t Outcomes::*count = nullptr, const std::string& server = {}) {
    const std::lock_guard lock(mutex_);
    news_.push_back(std::move(news));
    if (count != nullptr) ++(outcomes_[server].*count);
  }

  std::mutex mutex_;
  std::vector<std::string> news_;
  std::map<std::string, Outcomes> outcomes_;
};

std::string LiveShareProblem(const ShareSettings& settings) {
  std::vector<std::string> missing;
  // All missing items are gathered rather than only the first, so one message names everything
  // still to set.
  if (!settings.enabled) missing.emplace_back("sharing is switched off (--on)");
  if (!settings.norad_id) missing.emplace_back("no satellite number is set (--norad N)");
  if (settings.call_sign.empty()) missing.emplace_back("no call sign is set (--call SIGN)");
  if (!settings.longitude || !settings.latitude) {
    missing.emplace_back("the station's position is not set (--lon DEG --lat DEG)");
  }
  // ShareSettingsProblem is consulted only once all four basics are present.
  if (missing.empty()) return ShareSettingsProblem(settings);
  std::string text;
  // Items are joined with ", ": two items give "A, B; set it up with 'vorsta-archive share'".
  for (const std::string& item : missing) text += (text.empty() ? "" : ", ") + item;
  return text + "; set it up with 'vorsta-archive share'";
}

LiveSharing::LiveSharing(std::string location, std::string settings_path, std::ostream& err)
    : location_(std::move(location)), settings_path_(std::move(settings_path)), err_(err) {}

LiveSharing::~LiveSharing() {
  // The destructor body runs before any member is destroyed, so the sender stops while observer_
  // and store_ still exist.
  if (sender_) sender_->Stop();
}

std::string LiveSharing::Start() {
  ShareSettingsRead read = ShareSettingsOfUser(settings_path_);
  if (!read.ok) return read.error;
  settings_ = std::move(read.settings);
  // Refused settings return before the archive is opened, so nothing is opened or started.
  if (std::string problem = LiveShareProblem(settings_); !problem.empty()) return problem;

  // The session's thread keeps beacons on a connection of its own; the sender waits as briefly as
  // the keeping does, so that neither holds up the other for long.
  ArchiveOpenOptions options;
  options.access = ArchiveAccess::kCreate;
  options.wait_seconds = kLiveArchiveWaitSeconds;
  options.connect_timeout_seconds = 5;
  ArchiveOpenResult opened =
      OpenArchive(location_.empty() ? DefaultArchiveLocation() : location_, std::move(options));
  if (opened.store == nullptr) return opened.error;
  store_ = std::move(opened.store);
  observer_ = std::make_unique<Observer>();
  sender_ = std::make_unique<ShareSender>(store_->Shares(), settings_, clock_, observer_.get());
  // A refused start resets sender_. Tap, Queue and Finish then see no sender and do nothing, and
  // Finish returns true.
  if (std::string refused = sender_->Start(); !refused.empty()) {
    sender_.reset();
    return refused;
  }
  for (const std::string& server : settings_.servers) {
    err_ << "sharing the beacon frames with " << ShownServerUrl(server) << '\n';
  }
  return {};
}

BeaconSink::BeaconTap LiveSharing::Tap(BeaconSink::BeaconTap inner) {
  return [this, inner = std::move(inner)](const ReceivedFrame& frame, const TelemetryRecord& record) {
    // The inner tap, the archive's, runs for every frame, whether the frame is shared or not.
    if (inner) inner(frame, record);
    if (!sender_) return;
    std::optional<FrameToShare> shared = FrameForSharing(frame);
    if (!shared) return;
    // As the archive does: an outage this long loses the frames after it, not the machine's memory.
    if (collected_.size() >= kMaxWaitingBeacons) {
      ++dropped_;
      return;
    }
    collected_.push_back(std::move(*shared));
  };
}

void LiveSharing::Queue() {
  if (!sender_) return;
  const std::string error = ShareInOrder(*sender_, collected_);
  // Only changes are reported: the first error after a success, and the first success after an
  // error. queue_error_ keeps the last result, so a lasting outage prints once.
  if (!error.empty() && queue_error_.empty()) {
    err_ << "vorsta-decode: queueing frames for sharing stopped: " << error
         << "; the frames wait and are queued when the archive answers again\n";
  } else if (error.empty() && !queue_error_.empty()) {
    err_ << "queueing frames for sharing resumed\n";
  }
  queue_error_ = error;
  // The message carries the running total and is printed again only when that total grows.
  if (dropped_ > dropped_told_) {
    dropped_told_ = dropped_;
    err_ << "vorsta-decode: " << dropped_told_
         << " frames not shared: too many were waiting to be queued in the archive\n";
  }
  TellSenderNews();
}

void LiveSharing::TellSenderNews() {
  for (const std::string& news : observer_->TakeNews()) err_ << "vorsta-decode: " << news << '\n';
}

bool LiveSharing::Finish(std::chrono::milliseconds at_most, const std::function<bool()>& interrupted) {
  if (!sender_) return true;
  Queue();
  // This is decided before draining. Frames that are left waiting or are refused do not make
  // Finish fail; only frames never queued or dropped do.
  const bool all_queued = collected_.empty() && dropped_ == 0;
  if (!collected_.empty()) {
    err_ << "vorsta-decode: " << collected_.size() << (collected_.size() == 1 ? " frame" : " frames")
         << " not queued for sharing: " << queue_error_ << '\n';
  }
  int64_t waiting = 0;
  for (const std::string& server : settings_.servers) {
    const CountsResult counts = store_->Shares().Counts(server);
    // A server whose counts cannot be read adds nothing to this total.
    if (counts.ok) waiting += counts.counts.waiting;
  }
  if (waiting > 0) {
    err_ << "sending the " << waiting << (waiting == 1 ? " frame" : " frames") << " waiting, at most "
         << std::chrono::duration_cast<std::chrono::seconds>(at_most).count()
         << " s (Ctrl-C ends the wait; what is not sent stays queued)\n";
  }
  // The drain ends after at_most, or earlier when interrupted returns true.
  sender_->Drain(at_most, interrupted);
  TellSenderNews();
  for (const std::string& server : settings_.servers) {
    const Observer::Outcomes outcomes = observer_->OutcomesOf(server);
    const CountsResult counts = store_->Shares().Counts(server);
    err_ << ShownServerUrl(server) << ": " << outcomes.sent << (outcomes.sent == 1 ? " frame" : " frames")
         << " sent, ";
    if (counts.ok) {
      err_ << counts.counts.waiting << " waiting";
    } else {
      err_ << "waiting unknown (" << counts.error << ")";
    }
    err_ << ", " << outcomes.refused << " refused\n";
    // The hint follows every server that still has frames waiting.
    if (counts.ok && counts.counts.waiting > 0) {
      err_ << "the frames waiting are sent by the next session with --share or by 'vorsta-archive share'\n";
    }
  }
  return all_queued;
}

}  // namespace vorsta
