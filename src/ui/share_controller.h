// Sharing a live session's beacon frames with the SiDS servers of the user's share settings from the
// window: "Share frames" (on only when sharing is set up) and "Share settings...". While a live session
// runs with "Share frames" checked, each beacon frame with a reception time is queued in the window's
// archive and sent by a sender on a thread of its own; queueing runs on a further thread, so that neither
// the archive nor a server ever holds up the window. The bottom bar says "shared N, waiting M".
#pragma once

#include <QAction>
#include <QObject>
#include <QString>
#include <memory>
#include <string>

#include "decode/beacon_sink.h"
#include "share/share_settings.h"
#include "ui/share_dialog.h"

class QWidget;

namespace vorsta {

class ShareController : public QObject {
  Q_OBJECT

 public:
  explicit ShareController(QWidget* dialog_parent);
  // Stops sending at once: what was not sent waits in the archive for the next session.
  ~ShareController() override;

  QAction* ShareAction() const { return share_action_; }        // MnuShareFrames, checkable
  QAction* SettingsAction() const { return settings_action_; }  // MnuShareSettings

  // The settings file with the [share] group (the user's unless set); read at once.
  void UseSettingsFile(std::string path);
  void SetSettingsChooser(ShareSettingsChooser chooser) { chooser_ = std::move(chooser); }
  const ShareSettings& Settings() const { return settings_; }

  // "Share settings...": the settings the user confirms are written to the settings file.
  void ChooseSettings();

  // The tap of a live session that starts now: beacons go on to `inner`, and with "Share frames" on
  // their frames are queued in the archive at `location` and sent.
  BeaconSink::BeaconTap StartLiveSession(BeaconSink::BeaconTap inner, const std::string& location);
  // The session ended: what waits is sent for a bounded time, off the window's thread.
  void EndLiveSession();
  // No sharing runs or ends.
  bool IsIdle() const;

 signals:
  // "shared N, waiting M" as a session's frames are queued and sent; the last session's stays.
  void StateChanged(const QString& text);
  // For the status line: why sharing could not start, a refusal, a queue that failed.
  void Message(const QString& text);

 private:
  class Live;

  void ReadSettings();
  void OnCounts(int64_t shared, int64_t waiting, bool finished);

  QWidget* dialog_parent_ = nullptr;
  QAction* share_action_ = nullptr;
  QAction* settings_action_ = nullptr;
  ShareSettingsChooser chooser_;
  std::string settings_path_;
  ShareSettings settings_;
  QString settings_problem_;    // why the settings do not allow sharing; empty when they do
  std::shared_ptr<Live> live_;  // the session sharing now, or the last one ending
};

}  // namespace vorsta
