/*
 * Shares live beacon frames. ShareController holds the two actions and the share settings, which
 * it reads again from the settings file before each session. StartLiveSession wraps the session's
 * beacon tap so that frames also reach a Live. Live's thread opens its own archive connection and
 * starts a ShareSender. It then loops, moving collected frames into the archive queue through
 * ShareInOrder and posting counts to the controller's thread. EndLiveSession asks the thread to
 * finish after a bounded drain; destroying a Live aborts it and joins the thread.
 */
#include "ui/share_controller.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_keeper.h"
#include "ingest/settings_file.h"
#include "share/share_clock.h"
#include "share/share_sender.h"
#include "share/share_settings_file.h"

namespace vorsta {

namespace {

// How long the end of a session sends what still waits before it leaves it for a later session.
constexpr std::chrono::seconds kEndDrainTime{10};
// A queue that failed is tried again after this long.
constexpr std::chrono::seconds kQueueRetry{1};

}  // namespace

// One live session's sharing: frames the tap collects are queued in the archive on a thread of this
// session (with a connection of its own), and sent by the session's sender on its thread. Counts go
// to the controller as they change.
class ShareController::Live : public ShareObserver {
 public:
  Live(ShareController* controller, ShareSettings settings, std::string location)
      : controller_(controller), settings_(std::move(settings)), location_(std::move(location)) {
    // The thread starts in the constructor body, after every member is initialised; the
    // declaration order keeps thread_ last.
    thread_ = std::thread([this] { Feed(); });
  }
  // abort_ makes Feed leave its loop, and the join blocks the calling thread until Feed has
  // returned from whatever step it is in.
  ~Live() override {
    {
      const std::lock_guard lock(mutex_);
      ending_ = true;
      abort_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  Live(const Live&) = delete;
  Live& operator=(const Live&) = delete;

  void Collect(FrameToShare frame) {
    {
      const std::lock_guard lock(mutex_);
      // The buffer is bounded by kMaxWaitingBeacons; frames beyond it are counted in dropped_ and
      // not shared.
      if (collected_.size() >= kMaxWaitingBeacons) {
        ++dropped_;
        return;
      }
      collected_.push_back(std::move(frame));
    }
    changed_.notify_all();
  }
  void End() {
    {
      const std::lock_guard lock(mutex_);
      ending_ = true;
    }
    changed_.notify_all();
  }
  // finished_ is atomic because the window's thread reads it while Feed sets it.
  bool Finished() const { return finished_; }

  // The sender calls these observer methods from its own thread, which is why sent_ is atomic.
  void OnSent(const QueuedFrame& /*frame*/, const ServerAnswer& /*answer*/) override {
    ++sent_;
    Changed();
  }
  void OnRefused(const QueuedFrame& frame, const ServerAnswer& answer) override {
    Say(QString::fromStdString(ShownServerUrl(frame.server) + " refused a frame: HTTP " +
                               std::to_string(answer.status) + (answer.first_line.empty() ? "" : ": ") +
                               answer.first_line));
    Changed();
  }
  void OnGivenUp(const std::string& server, int64_t count) override {
    Say(QString::fromStdString(ShownServerUrl(server) + ": " + std::to_string(count) +
                               " frames older than the age limit given up"));
    Changed();
  }
  void OnQueueError(const std::string& message) override { Say(QString::fromStdString(message)); }

 private:
  // Counts are not posted here; the Feed thread is woken to post them, so the archive is queried
  // only on that thread's connection.
  void Changed() {
    {
      const std::lock_guard lock(mutex_);
      counts_due_ = true;
    }
    changed_.notify_all();
  }
  void Say(const QString& text) {
    // The queued call runs the lambda on the controller's thread, so the signal is emitted there.
    QMetaObject::invokeMethod(
        controller_, [c = controller_, text] { emit c->Message(text); }, Qt::QueuedConnection);
  }
  void Post(bool finished) {
    // Waiting is the archive's waiting count summed over the servers, plus the frames collected
    // but not yet queued; a server whose counts fail is skipped.
    int64_t waiting = 0;
    for (const std::string& server : settings_.servers) {
      const CountsResult counts = store_->Shares().Counts(server);
      if (counts.ok) waiting += counts.counts.waiting;
    }
    {
      const std::lock_guard lock(mutex_);
      waiting += static_cast<int64_t>(collected_.size());
    }
    const int64_t shared = sent_;
    QMetaObject::invokeMethod(
        controller_, [c = controller_, shared, waiting, finished] { c->OnCounts(shared, waiting, finished); },
        Qt::QueuedConnection);
  }
  void Feed() {
    // The live session keeps beacons on a connection of its own; this one waits as briefly, so that
    // neither holds up the other for long.
    ArchiveOpenOptions options;
    // The archive is created if missing, and this connection waits at most 2 seconds.
    options.access = ArchiveAccess::kCreate;
    options.wait_seconds = 2;
    options.connect_timeout_seconds = 5;
    ArchiveOpenResult opened = OpenArchive(location_, std::move(options));
    // If the archive does not open, the session shares nothing and no sender exists.
    if (opened.store == nullptr) {
      Say(QStringLiteral("sharing stopped: ") + QString::fromStdString(opened.error));
      return Finish();
    }
    store_ = std::move(opened.store);
    sender_ = std::make_unique<ShareSender>(store_->Shares(), settings_, clock_, this);
    // An empty string from Start means the sender started.
    if (const std::string refused = sender_->Start(); !refused.empty()) {
      Say(QStringLiteral("sharing stopped: ") + QString::fromStdString(refused));
      sender_.reset();
      return Finish();
    }
    Post(false);
    // frames is never cleared between passes, so frames left in it after ShareInOrder are tried
    // again on the next pass, together with newer ones.
    std::vector<FrameToShare> frames;
    std::string error;
    for (;;) {
      bool ending = false;
      {
        std::unique_lock lock(mutex_);
        const auto ready = [this] { return !collected_.empty() || ending_ || counts_due_; };
        // Normally the thread waits for frames, the end or a count update. After a failed pass it
        // waits up to kQueueRetry and wakes early only for abort, then retries.
        if (error.empty()) {
          changed_.wait(lock, ready);
        } else {
          changed_.wait_for(lock, kQueueRetry, [this] { return abort_.load(); });
        }
        // An abort skips the loop but still reaches Drain, whose stop test is the same abort flag.
        if (abort_) break;
        frames.insert(frames.end(), std::make_move_iterator(collected_.begin()),
                      std::make_move_iterator(collected_.end()));
        collected_.clear();
        counts_due_ = false;
        ending = ending_;
      }
      const std::string failed = ShareInOrder(*sender_, frames);
      // A failure is reported only when the previous pass succeeded, so a lasting failure is said
      // once.
      if (!failed.empty() && error.empty()) {
        Say(QStringLiteral("queueing frames for sharing stopped: ") + QString::fromStdString(failed));
      }
      error = failed;
      Post(false);
      // The loop ends once the end is asked for and either nothing is left, or queueing is
      // failing; in that case the remaining frames are not queued.
      if (ending && (frames.empty() || !error.empty())) break;
    }
    sender_->Drain(kEndDrainTime, [this] { return abort_.load(); });
    sender_->Stop();
    // The final counts carry finished = true.
    Post(true);
    Finish();
  }
  void Finish() { finished_ = true; }

  ShareController* controller_;
  ShareSettings settings_;
  std::string location_;
  SystemShareClock clock_;
  std::unique_ptr<ArchiveStore> store_;
  std::unique_ptr<ShareSender> sender_;
  std::atomic<int64_t> sent_{0};
  std::atomic<bool> finished_{false};
  std::atomic<bool> abort_{false};

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<FrameToShare> collected_;
  int64_t dropped_ = 0;
  bool ending_ = false;
  bool counts_due_ = false;
  std::thread thread_;  // last: it starts once everything else stands
};

ShareController::ShareController(QWidget* dialog_parent)
    : QObject(dialog_parent), dialog_parent_(dialog_parent) {
  // The share action is not connected to anything; StartLiveSession reads its checked state.
  share_action_ = new QAction(tr("S&hare frames"), this);
  share_action_->setObjectName(QStringLiteral("MnuShareFrames"));
  share_action_->setCheckable(true);
  settings_action_ = new QAction(tr("Share se&ttings..."), this);
  settings_action_->setObjectName(QStringLiteral("MnuShareSettings"));
  connect(settings_action_, &QAction::triggered, this, &ShareController::ChooseSettings);
  // The default chooser shows the dialog; SetSettingsChooser can replace it.
  chooser_ = [this](const ShareSettings& current) { return AskShareSettings(current, dialog_parent_); };
  // This comes after the actions are created, because ReadSettings enables, unchecks and sets the
  // tooltip of share_action_.
  UseSettingsFile(UserSettingsPath());
}

// Live is destroyed first, which aborts and joins its thread while the controller it posts to
// still exists.
ShareController::~ShareController() { live_.reset(); }

void ShareController::UseSettingsFile(std::string path) {
  settings_path_ = std::move(path);
  ReadSettings();
}

void ShareController::ReadSettings() {
  const ShareSettingsRead read = ShareSettingsOfUser(settings_path_);
  settings_ = read.settings;
  // A file that fails to read gives its read error; otherwise any problem ShareSettingsProblem
  // finds in the settings is used.
  settings_problem_ = QString::fromStdString(read.ok ? ShareSettingsProblem(settings_) : read.error);
  const bool usable = settings_problem_.isEmpty();
  share_action_->setEnabled(usable);
  // Unusable settings also uncheck the action, so the next session does not share.
  if (!usable) share_action_->setChecked(false);
  share_action_->setToolTip(
      usable ? tr("Frames go to %1").arg(QString::fromStdString(ShownServerUrl(settings_.servers.front())))
             : settings_problem_);
}

void ShareController::ChooseSettings() {
  // Without a chooser the command does nothing.
  if (!chooser_) return;
  const std::optional<ShareSettings> chosen = chooser_(settings_);
  if (!chosen) return;
  if (settings_path_.empty()) {
    emit Message(tr("No settings file to keep the share settings in"));
    return;
  }
  const WriteResult written = WriteShareSettings(settings_path_, *chosen);
  // The settings are read again even after a failed write, so settings_ follows the file and not
  // the chosen values.
  if (!written.ok) emit Message(QString::fromStdString(written.error));
  ReadSettings();
  if (!settings_problem_.isEmpty() && chosen->enabled)
    emit Message(tr("Not shared: %1").arg(settings_problem_));
}

BeaconSink::BeaconTap ShareController::StartLiveSession(BeaconSink::BeaconTap inner,
                                                        const std::string& location) {
  // A Live left from the last session is destroyed here, aborting its thread; anything it had not
  // sent stays in the archive.
  live_.reset();
  ReadSettings();
  // With sharing off or unusable, the session gets its inner tap unchanged.
  if (!share_action_->isChecked() || !settings_problem_.isEmpty()) return inner;
  live_ = std::make_shared<Live>(this, settings_, location);
  // The tap holds only a weak pointer, so it does not keep Live alive; once live_ is reset, frames
  // go only to inner.
  std::weak_ptr<Live> live = live_;
  return [inner = std::move(inner), live](const ReceivedFrame& frame, const TelemetryRecord& record) {
    if (inner) inner(frame, record);
    if (const std::shared_ptr<Live> sharing = live.lock()) {
      // Frames that FrameForSharing turns into nothing are not shared.
      if (std::optional<FrameToShare> shared = FrameForSharing(frame)) sharing->Collect(std::move(*shared));
    }
  };
}

void ShareController::EndLiveSession() {
  if (live_) live_->End();
}

bool ShareController::IsIdle() const { return live_ == nullptr || live_->Finished(); }

// The finished flag is ignored, so the last text stays in the bottom bar after the session.
void ShareController::OnCounts(int64_t shared, int64_t waiting, bool /*finished*/) {
  emit StateChanged(tr("shared %1, waiting %2").arg(shared).arg(waiting));
}

}  // namespace vorsta
