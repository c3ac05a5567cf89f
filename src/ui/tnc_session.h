// Live decoding from a TNC on the window: "Connect to TNC..." asks for the TNC and the log folder and
// connects; the records on display stay until the first connection stands, and a first attempt that
// fails changes nothing and leaves no log behind. Once connected the session is a new load that grows
// as beacons arrive, every byte recorded to a KISS log, a dropped connection tried again until
// Disconnect. Its state is said apart from the status line, so the status line keeps other messages.
// It owns "Connect to TNC..." and "Disconnect", each enabled when it can be chosen.
#pragma once

#include <QAction>
#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

#include "decode/beacon_sink.h"
#include "decode/session.h"
#include "live/retry_delay.h"
#include "ui/tnc_connect_dialog.h"

namespace vorsta {

class TncConnection;

class TncSession : public QObject {
  Q_OBJECT

 public:
  // The session must outlive this; dialog_parent owns the connect dialog.
  TncSession(Session& session, QWidget* dialog_parent);

  QAction* ConnectAction() const { return connect_; }        // MnuConnectTnc
  QAction* DisconnectAction() const { return disconnect_; }  // MnuDisconnectTnc

  void SetConnectChooser(TncConnectChooser chooser) { connect_chooser_ = std::move(chooser); }
  // The log folder offered until the user chooses one: the documents folder by default.
  void SetOutputFolder(const QString& folder) { output_folder_ = folder; }
  // The waits before a lost TNC is tried again, for the sessions started from now on.
  void SetRetryDelays(const RetryDelays& delays) { retry_delays_ = delays; }
  // Asked before connecting: true when no session may start now, having said why.
  void SetRefusal(std::function<bool()> refuse) { refuse_ = std::move(refuse); }
  // Gives each session, as it connects, the tap that hears of its beacons (the archive); empty for none.
  void SetBeaconTapSource(std::function<BeaconSink::BeaconTap()> source) { tap_source_ = std::move(source); }

  // Asks for the TNC and connects; nothing happens while a session runs, when it is refused or when the
  // user cancels.
  void Connect();
  // Ends the session; its records stay and its log is LogPath().
  void Disconnect();

  // From Connect until Disconnect or a failed first attempt.
  bool IsRunning() const { return connection_ != nullptr; }
  // The log of the running or last session.
  const std::string& LogPath() const { return log_path_; }

 signals:
  // A session is running from now on (Connect chosen), or not any more.
  void RunningChanged(bool running);
  // The first connection stands: the store was emptied for the session's records.
  void LoadStarted();
  void RecordsAdded();
  // Beacons arrived since the charts were last drawn; a few times a second at most.
  void ChartsDue();
  // A message for the status line: a failed first attempt, a log that could not be opened, the end.
  void Message(const QString& text);
  // The session's state while it runs; empty outside a session.
  void StateChanged(const QString& text);

 private:
  void OnFirstAttemptFailed();
  void ShowState();
  // Lets the stopped connection go; the state is no more said.
  void End();
  void RemoveUnusedLog();

  Session& session_;
  QString output_folder_;
  TncConnectChooser connect_chooser_;
  RetryDelays retry_delays_;
  std::function<bool()> refuse_;
  std::function<BeaconSink::BeaconTap()> tap_source_;
  QAction* connect_ = nullptr;
  QAction* disconnect_ = nullptr;
  TncConnection* connection_ = nullptr;  // a child of this while a session runs
  std::string log_path_;
  QTimer redraw_timer_;
};

}  // namespace vorsta
