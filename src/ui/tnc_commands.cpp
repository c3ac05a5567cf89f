#include <algorithm>

#include "live/live_decoder.h"
#include "ui/local_path.h"
#include "ui/main_window.h"
#include "ui/tnc_connection.h"
#include "ui/tnc_log_file.h"

namespace vorsta {

namespace {

// A chart of thousands of records takes a while to build: beacons arriving close together redraw
// the charts once, a few times a second at most.
constexpr int kLiveRedrawIntervalMs = 300;

}  // namespace

void MainWindow::ConnectLiveControls() {
  connect(form_.connect_tnc, &QAction::triggered, this, &MainWindow::ConnectToTnc);
  connect(form_.disconnect_tnc, &QAction::triggered, this, &MainWindow::DisconnectTnc);
  live_redraw_timer_.setSingleShot(true);
  live_redraw_timer_.setInterval(kLiveRedrawIntervalMs);
  connect(&live_redraw_timer_, &QTimer::timeout, this, &MainWindow::RedrawLiveCharts);
}

void MainWindow::ConnectToTnc() {
  if (tnc_ != nullptr) {
    ShowTncStatus();
    return;
  }
  if (RefuseWhileLoading()) return;
  const std::optional<TncConnectSettings> chosen = tnc_connect_chooser_();
  if (!chosen) return;

  KissTcpClientOptions options;
  options.endpoint = chosen->endpoint;
  options.retry = true;
  options.retry_delays = tnc_retry_delays_;
  const QString log_path = NewLiveLogPath(chosen->log_folder, SystemUnixSeconds());
  auto* connection = new TncConnection(session_, options, LocalPath(log_path), this);
  // Without its log a session would keep nothing for later: the records on display stay.
  if (!connection->LogOpened()) {
    SetStatus(FromLocal(connection->LogError()) + QStringLiteral(" - not connected"));
    delete connection;
    return;
  }

  // A new load, as an open command starts one; it runs until Disconnect.
  tnc_ = connection;
  loading_ = true;
  session_.store.Reset();
  live_shown_count_ = 0;
  RefreshAfterLoad();
  connect(tnc_, &TncConnection::RecordsAdded, this, &MainWindow::OnTncRecordsAdded);
  connect(tnc_, &TncConnection::StatusChanged, this, &MainWindow::ShowTncStatus);
  tnc_->Start();
  ShowTncStatus();
}

void MainWindow::DisconnectTnc() {
  if (tnc_ == nullptr) return;
  tnc_->Stop();
  if (live_redraw_timer_.isActive()) {
    live_redraw_timer_.stop();
    RedrawLiveCharts();
  }
  current_log_path_ = tnc_->LogPath();
  loading_ = false;
  ShowTncStatus();
  tnc_->disconnect(this);
  tnc_->deleteLater();
  tnc_ = nullptr;
}

void MainWindow::OnTncRecordsAdded() {
  const int count = session_.store.RecordCount();
  QScrollBar& navigator = *form_.navigator;
  // The newest record stays on display until the user moves the navigator away from it; moving
  // back to the newest one follows again.
  const bool follow = navigator.value() >= live_shown_count_;
  live_shown_count_ = count;
  navigator.setMaximum(std::max(count, 1));
  if (follow && navigator.value() != count) {
    navigator.setValue(count);
  } else if (follow) {
    SetPositionText(count);
    ShowRecord(count);
  } else {
    SetPositionText(navigator.value());
  }
  if (!live_redraw_timer_.isActive()) live_redraw_timer_.start();
}

void MainWindow::RedrawLiveCharts() {
  PlotChannelHistory(selected_channel_);
  if (const auto group = GroupOfChannel(selected_channel_)) PlotGroupChart(*group);
}

void MainWindow::ShowTncStatus() {
  if (tnc_ != nullptr) SetStatus(FromLocal(TncStatusText(tnc_->Status())));
}

}  // namespace vorsta
