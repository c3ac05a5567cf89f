/*
 * Drives a KISS TCP client from Qt's event loop: a socket notifier and a single-shot due timer
 * both call PollClient. After every Start or Poll, AfterClientStep watches the socket again and
 * turns the flags set by the LiveObserver callbacks into signals. The callbacks only set flags and
 * state fields, so every signal is emitted after the client step has returned. Stop ends the
 * watching before it closes the client and then the log.
 */
#include "ui/tnc_connection.h"

#include <utility>

namespace vorsta {

namespace {

// The countdown timer emits StatusChanged once per step, so the retry seconds shown tick down each
// second.
constexpr int kCountdownStepMs = 1000;

}  // namespace

TncConnection::TncConnection(Session& session, const KissTcpClientOptions& options,
                             const std::string& log_path, QObject* parent)
    : QObject(parent),
      session_(session),
      endpoint_text_(HostPortText(options.endpoint)),
      recorder_(log_path),
      decoder_(session.store, &recorder_, this, SystemUnixSeconds, endpoint_text_),
      client_(options, decoder_, this) {
  due_timer_.setSingleShot(true);
  connect(&due_timer_, &QTimer::timeout, this, &TncConnection::PollClient);
  countdown_timer_.setInterval(kCountdownStepMs);
  connect(&countdown_timer_, &QTimer::timeout, this, &TncConnection::StatusChanged);
}

TncConnection::~TncConnection() { StopWatching(); }

void TncConnection::Start() {
  client_.Start();
  AfterClientStep();
}

bool TncConnection::Stop() {
  // The notifier goes before the socket it watches is closed.
  StopWatching();
  client_.Stop();
  connected_ = false;
  const bool complete = recorder_.Close();
  // An error reported during the session is kept in preference to the one from closing.
  if (!complete && recording_error_.empty()) recording_error_ = recorder_.Error();
  return complete;
}

TncStatus TncConnection::Status() const {
  TncStatus status;
  switch (client_.State()) {
    case LiveState::kIdle:
    case LiveState::kConnecting:
      status.phase = TncPhase::kConnecting;
      break;
    case LiveState::kConnected:
      status.phase = TncPhase::kConnected;
      break;
    case LiveState::kWaitingToRetry:
      status.phase = TncPhase::kWaitingToRetry;
      break;
    case LiveState::kEnded:
      status.phase = TncPhase::kDisconnected;
      break;
  }
  status.endpoint = endpoint_text_;
  status.address = address_;
  status.reason = reason_;
  status.connection_lost = connection_lost_;
  if (const auto due = client_.TimeUntilDue()) {
    // Rounds the remaining milliseconds up to whole seconds: 1001 ms shows as 2 and 1000 ms as 1.
    status.retry_seconds = static_cast<int>((due->count() + kCountdownStepMs - 1) / kCountdownStepMs);
  }
  status.beacons = session_.store.RecordCount();
  status.dropped = session_.store.DroppedCount();
  status.log_path = recorder_.Path();
  status.log_error = recording_error_;
  return status;
}

void TncConnection::PollClient() {
  client_.Poll();
  AfterClientStep();
}

void TncConnection::AfterClientStep() {
  WatchSocket();
  if (client_.State() == LiveState::kWaitingToRetry) {
    if (!countdown_timer_.isActive()) countdown_timer_.start();
  } else {
    countdown_timer_.stop();
  }
  // The flags are read and cleared before anything is emitted, so a slot that starts another step
  // begins with a clear set and nothing is reported twice.
  const bool added = std::exchange(records_added_, false);
  const bool changed = std::exchange(status_changed_, false);
  // A failed first attempt is reported on its own: the flags cleared above go unreported in this
  // step.
  if (std::exchange(first_attempt_failed_, false)) {
    emit FirstAttemptFailed();
    return;
  }
  if (std::exchange(first_connected_, false)) emit FirstConnected();
  if (added) emit RecordsAdded();
  if (added || changed) emit StatusChanged();
}

void TncConnection::WatchSocket() {
  const int fd = client_.SocketDescriptor();
  const auto type = client_.WantsWrite() ? QSocketNotifier::Write : QSocketNotifier::Read;
  // The notifier is replaced when the client reports a new socket (even one that reuses the same
  // descriptor number), when the descriptor changes, or when the wanted direction switches between
  // read and write.
  if (notifier_ != nullptr && (socket_replaced_ || fd != watched_fd_ || notifier_->type() != type)) {
    // This may run inside the notifier's own signal: it is switched off now and deleted later.
    notifier_->setEnabled(false);
    notifier_->deleteLater();
    notifier_ = nullptr;
  }
  socket_replaced_ = false;
  watched_fd_ = fd;
  // A negative descriptor means there is no socket; then only the due timer wakes the client.
  if (notifier_ == nullptr && fd >= 0) {
    notifier_ = new QSocketNotifier(static_cast<qintptr>(fd), type, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TncConnection::PollClient);
  }
  if (const auto due = client_.TimeUntilDue()) {
    due_timer_.start(static_cast<int>(due->count()));
  } else {
    due_timer_.stop();
  }
}

void TncConnection::StopWatching() {
  due_timer_.stop();
  countdown_timer_.stop();
  if (notifier_ != nullptr) {
    notifier_->setEnabled(false);
    notifier_->deleteLater();
    notifier_ = nullptr;
  }
  watched_fd_ = -1;
}

void TncConnection::OnConnecting(const std::string& /*endpoint*/) {
  socket_replaced_ = true;
  status_changed_ = true;
}

void TncConnection::OnConnected(const std::string& address) {
  address_ = address;
  // The session becomes a new load only now: before its first connection stands, the records of the
  // last load stay. This runs before the connection's first bytes are decoded.
  if (!ever_connected_) session_.store.Reset();
  first_connected_ = !ever_connected_;
  ever_connected_ = true;
  connected_ = true;
  status_changed_ = true;
}

void TncConnection::OnDisconnected(const std::string& reason) {
  reason_ = reason;
  if (!ever_connected_) first_attempt_failed_ = true;
  // connection_lost_ becomes true only when a connection that stood has ended, not when an attempt
  // failed before connecting.
  connection_lost_ = connected_;
  connected_ = false;
  socket_replaced_ = true;
  status_changed_ = true;
}

void TncConnection::OnRetryIn(int /*seconds*/) { status_changed_ = true; }

void TncConnection::OnBeaconKept(int /*record_number*/) { records_added_ = true; }

void TncConnection::OnBeaconDropped(int64_t /*dropped_count*/) { status_changed_ = true; }

void TncConnection::OnRecordingFailed(const std::string& message) {
  recording_error_ = message;
  status_changed_ = true;
}

}  // namespace vorsta
