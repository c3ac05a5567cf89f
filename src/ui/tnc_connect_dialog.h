// What "Connect to TNC..." asks: the KISS TCP server of the TNC or soundmodem (127.0.0.1:8001, where
// direwolf listens, at first) and the folder for the session's KISS log (the window's output folder,
// the documents folder, at first). Both are remembered between runs (QSettings "vorsta"/"vorsta").
// An empty host or a folder that does not exist keeps the dialog open with a message.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "live/host_port.h"

class QLabel;
class QLineEdit;
class QSettings;
class QSpinBox;

namespace vorsta {

struct TncConnectSettings {
  HostPort endpoint;
  QString log_folder;
};

// How the window asks: the dialog below, or a test's stand-in. None: the user cancelled.
using TncConnectChooser = std::function<std::optional<TncConnectSettings>()>;

// The remembered settings, or the first-run defaults for what was never remembered.
TncConnectSettings LoadTncConnectSettings(const QSettings& settings, const QString& default_log_folder);
void SaveTncConnectSettings(QSettings& settings, const TncConnectSettings& chosen);

class TncConnectDialog : public QDialog {
  Q_OBJECT

 public:
  TncConnectDialog(const TncConnectSettings& initial, QWidget* parent = nullptr);

  // The fields as they stand; a host in brackets ("[::1]") loses them.
  TncConnectSettings Chosen() const;
  void accept() override;

 private:
  void BrowseForFolder();

  QLineEdit* host_;
  QSpinBox* port_;
  QLineEdit* folder_;
  QLabel* message_;
};

// Shows the dialog with the remembered settings and remembers what the user confirms.
// The log folder is the output folder, created when missing, until the user chooses another.
TncConnectChooser TncConnectDialogChooser(QWidget* parent, std::function<QString()> output_folder);

}  // namespace vorsta
