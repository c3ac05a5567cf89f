// A live session with a TNC, driven by the window's event loop: the KISS TCP client watched through
// a socket notifier and a timer, its bytes decoded into the session's record store and recorded to
// a KISS log. The store keeps its records until the first connection stands and then starts empty.
// A dropped connection is tried again with a growing delay until Stop(). The signals come after each
// step of the client, never from inside one.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <string>

#include "decode/session.h"
#include "live/kiss_log_recorder.h"
#include "live/kiss_tcp_client.h"
#include "live/live_decoder.h"
#include "live/live_observer.h"
#include "ui/tnc_status_text.h"

namespace vorsta {

class TncConnection : public QObject, private LiveObserver {
  Q_OBJECT

 public:
  // Opens (creates) the log; nothing is connected until Start(). The session must outlive this.
  TncConnection(Session& session, const KissTcpClientOptions& options, const std::string& log_path,
                QObject* parent = nullptr);
  ~TncConnection() override;

  // The log could be opened; LogError() says why not.
  bool LogOpened() const { return recorder_.IsOpen(); }
  const std::string& LogError() const { return recorder_.Error(); }
  const std::string& LogPath() const { return recorder_.Path(); }

  // Hears of every beacon decoded (the archive of the session); set before Start().
  void SetBeaconTap(BeaconSink::BeaconTap tap) { decoder_.SetBeaconTap(std::move(tap)); }

  void Start();
  // Closes the connection and ends the log; false when the log could not be written in full.
  bool Stop();

  TncStatus Status() const;
  // Why the last attempt failed or the connection ended; empty before any.
  const std::string& LastReason() const { return reason_; }
  // A connection stood at some time in this session.
  bool EverConnected() const { return ever_connected_; }

 signals:
  // The first connection of the session stands.
  void FirstConnected();
  // The first attempt failed before any connection stood (refused, unreachable, timed out).
  void FirstAttemptFailed();
  // Beacons were decoded into the store since the last signal.
  void RecordsAdded();
  // Anything in Status() may have changed.
  void StatusChanged();

 private:
  void PollClient();
  // Watches the client's current socket and due time, then tells the window what changed.
  void AfterClientStep();
  void WatchSocket();
  void StopWatching();

  void OnConnecting(const std::string& endpoint) override;
  void OnConnected(const std::string& address) override;
  void OnDisconnected(const std::string& reason) override;
  void OnRetryIn(int seconds) override;
  void OnBeaconKept(int record_number) override;
  void OnBeaconDropped(int64_t dropped_count) override;
  void OnRecordingFailed(const std::string& message) override;

  Session& session_;
  std::string endpoint_text_;
  KissLogRecorder recorder_;
  LiveDecoder decoder_;
  KissTcpClient client_;
  QSocketNotifier* notifier_ = nullptr;
  int watched_fd_ = -1;
  bool socket_replaced_ = false;
  QTimer due_timer_;
  // Counts the retry delay down in the status line.
  QTimer countdown_timer_;
  std::string address_;
  std::string reason_;
  bool connected_ = false;
  bool connection_lost_ = false;
  std::string recording_error_;
  bool records_added_ = false;
  bool status_changed_ = false;
  bool first_connected_ = false;
  bool first_attempt_failed_ = false;
  bool ever_connected_ = false;
};

}  // namespace vorsta
