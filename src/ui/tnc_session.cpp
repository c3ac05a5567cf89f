/*
 * Owns the Connect and Disconnect actions and at most one TncConnection, which Connect creates
 * once the chooser and the log check pass. The connection's signals are passed on as this object's
 * signals, and RecordsAdded also starts a single-shot timer that gathers chart redraws into one. A
 * session ends through Disconnect or a failed first attempt; both stop the connection and release
 * it through End, and a log left empty is removed when no connection ever stood.
 */
#include "ui/tnc_session.h"

#include <QFile>
#include <QFileInfo>

#include "live/live_decoder.h"
#include "ui/local_path.h"
#include "ui/output_folder.h"
#include "ui/tnc_connection.h"
#include "ui/tnc_log_file.h"

namespace vorsta {

namespace {

// A chart of thousands of records takes a while to build: beacons arriving close together redraw
// the charts once, a few times a second at most.
constexpr int kRedrawIntervalMs = 300;

}  // namespace

TncSession::TncSession(Session& session, QWidget* dialog_parent)
    : QObject(dialog_parent),
      session_(session),
      output_folder_(DefaultOutputFolder()),
      connect_chooser_(TncConnectDialogChooser(dialog_parent, [this] { return output_folder_; })) {
  connect_ = new QAction(tr("Connect to &TNC..."), this);
  connect_->setObjectName(QStringLiteral("MnuConnectTnc"));
  disconnect_ = new QAction(tr("&Disconnect"), this);
  disconnect_->setObjectName(QStringLiteral("MnuDisconnectTnc"));
  disconnect_->setEnabled(false);
  connect(connect_, &QAction::triggered, this, &TncSession::Connect);
  connect(disconnect_, &QAction::triggered, this, &TncSession::Disconnect);
  connect(this, &TncSession::RunningChanged, this, [this](bool running) {
    connect_->setEnabled(!running);
    disconnect_->setEnabled(running);
  });
  redraw_timer_.setSingleShot(true);
  redraw_timer_.setInterval(kRedrawIntervalMs);
  connect(&redraw_timer_, &QTimer::timeout, this, &TncSession::ChartsDue);
}

void TncSession::Connect() {
  // refuse_ is optional; an empty function lets every connect through.
  if (IsRunning() || (refuse_ && refuse_())) return;
  const std::optional<TncConnectSettings> chosen = connect_chooser_();
  if (!chosen) return;

  KissTcpClientOptions options;
  options.endpoint = chosen->endpoint;
  options.retry = true;
  options.retry_delays = retry_delays_;
  const QString log_path = NewLiveLogPath(chosen->log_folder, SystemUnixSeconds());
  auto* connection = new TncConnection(session_, options, LocalPath(log_path), this);
  // Without its log a session would keep nothing for later: the records on display stay.
  if (!connection->LogOpened()) {
    emit Message(FromLocal(connection->LogError()) + tr(" - not connected"));
    delete connection;
    return;
  }
  // The tap is attached before Start, so it hears the very first decoded beacon.
  if (tap_source_) connection->SetBeaconTap(tap_source_());
  connection_ = connection;
  log_path_ = connection->LogPath();
  connect(connection_, &TncConnection::FirstConnected, this, &TncSession::LoadStarted);
  connect(connection_, &TncConnection::FirstAttemptFailed, this, &TncSession::OnFirstAttemptFailed);
  connect(connection_, &TncConnection::StatusChanged, this, &TncSession::ShowState);
  connect(connection_, &TncConnection::RecordsAdded, this, [this] {
    emit RecordsAdded();
    if (!redraw_timer_.isActive()) redraw_timer_.start();
  });
  // RunningChanged(true) comes before Start, because Start can already emit FirstAttemptFailed,
  // which ends the session and emits RunningChanged(false); the action states then come out in the
  // right order.
  emit RunningChanged(true);
  connection_->Start();
  // ShowState checks IsRunning, since Start may already have ended the session.
  ShowState();
}

void TncSession::OnFirstAttemptFailed() {
  // Status and reason are read before Stop and End, since End releases the connection.
  const TncStatus status = connection_->Status();
  const QString reason = FromLocal(connection_->LastReason());
  connection_->Stop();
  End();
  RemoveUnusedLog();
  emit Message(tr("no connection to ") + FromLocal(status.endpoint) + QStringLiteral(": ") + reason +
               tr(" - not connected"));
}

void TncSession::Disconnect() {
  if (!IsRunning()) return;
  connection_->Stop();
  if (redraw_timer_.isActive()) {
    redraw_timer_.stop();
    // A pending redraw is carried out now instead of dropped, so the charts include the last
    // beacons.
    emit ChartsDue();
  }
  const bool began = connection_->EverConnected();
  const QString last_state = TncStatusText(connection_->Status());
  End();
  if (!began) RemoveUnusedLog();
  emit Message(last_state);
}

void TncSession::RemoveUnusedLog() {
  // The log was opened for a session that never began: nothing was written to it, and it goes.
  const QString log = FromLocal(log_path_);
  // Only an empty file is removed, so a log that received bytes is kept.
  if (QFileInfo(log).size() == 0) QFile::remove(log);
  log_path_.clear();
}

void TncSession::End() {
  // Signals are cut before deleteLater, so a late signal from the stopped connection reaches no
  // slot here.
  connection_->disconnect(this);
  connection_->deleteLater();
  connection_ = nullptr;
  redraw_timer_.stop();
  emit StateChanged({});
  emit RunningChanged(false);
}

void TncSession::ShowState() {
  if (IsRunning()) emit StateChanged(TncStatusText(connection_->Status()));
}

}  // namespace vorsta
