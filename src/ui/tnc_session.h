// Live decoding from a TNC on the window: "Connect to TNC..." asks for the TNC and the log folder and
// connects; the records on display stay until the first connection stands, and a first attempt that
// fails changes nothing and leaves no log behind. Once connected the session is a new load that grows
// as beacons arrive, every byte recorded to a KISS log, a dropped connection tried again until
// Disconnect. Its state stands in a line of its own, so the status line keeps other messages.
#pragma once

#include <QLabel>
#include <QObject>
#include <QTimer>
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

  void SetConnectChooser(TncConnectChooser chooser) { connect_chooser_ = std::move(chooser); }
  // The waits before a lost TNC is tried again, for the sessions started from now on.
  void SetRetryDelays(const RetryDelays& delays) { retry_delays_ = delays; }
  // Hears of every beacon of the sessions connected from now on (the archive); empty for none.
  void SetBeaconTap(BeaconSink::BeaconTap tap) { beacon_tap_ = std::move(tap); }

  // Asks for the TNC and connects; nothing happens while a session runs or when the user cancels.
  void Connect();
  // Ends the session; its records stay and its log is LogPath().
  void Disconnect();

  // From Connect until Disconnect or a failed first attempt.
  bool IsRunning() const { return connection_ != nullptr; }
  // The log of the running or last session.
  const std::string& LogPath() const { return log_path_; }
  // The session's state while it runs; hidden outside a session.
  QLabel* StateLine() const { return state_line_; }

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

 private:
  void OnFirstAttemptFailed();
  void ShowState();
  // Lets the stopped connection go; the state line is hidden.
  void End();
  void RemoveUnusedLog();

  Session& session_;
  TncConnectChooser connect_chooser_;
  RetryDelays retry_delays_;
  BeaconSink::BeaconTap beacon_tap_;
  TncConnection* connection_ = nullptr;  // a child of this while a session runs
  std::string log_path_;
  QLabel* state_line_ = nullptr;
  QTimer redraw_timer_;
};

}  // namespace vorsta
