// "Share settings...": the server URL, the satellite's catalogue number, the call sign, the station's
// position and on/off, the settings 'vorsta-archive share' keeps in the [share] group as well.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "share/share_settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace vorsta {

// Asks the user for the share settings, starting from `current`; none when cancelled. Tests set one
// that answers at once.
using ShareSettingsChooser = std::function<std::optional<ShareSettings>(const ShareSettings& current)>;

class ShareDialog : public QDialog {
  Q_OBJECT

 public:
  ShareDialog(const ShareSettings& current, QWidget* parent);

  // The settings as the dialog shows them; set once the user confirmed them.
  const ShareSettings& Chosen() const { return chosen_; }

  void accept() override;

 private:
  // Why the fields cannot be kept; empty when they can, and then chosen_ holds them.
  QString Take();

  ShareSettings chosen_;
  QCheckBox* enabled_ = nullptr;
  QLineEdit* server_ = nullptr;
  QLineEdit* norad_ = nullptr;
  QLineEdit* call_ = nullptr;
  QLineEdit* longitude_ = nullptr;
  QLineEdit* latitude_ = nullptr;
  QLabel* problem_ = nullptr;
};

// Shows the dialog modally.
std::optional<ShareSettings> AskShareSettings(const ShareSettings& current, QWidget* parent);

}  // namespace vorsta
