// "Archive location...": an archive file or a PostgreSQL server (a service name, a postgresql:// URI or
// libpq keywords). The location is tried on a thread of its own, a server given a short time to answer,
// and said to be usable or why not; OK keeps only a location that was tried and found usable. Nothing is
// created here: the archive is made where the user confirmed, when beacons are first kept.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vorsta {

class ArchiveLocationDialog : public QDialog {
  Q_OBJECT

 public:
  // current: the location in use; connect_timeout_seconds: how long a server gets to answer a trial.
  ArchiveLocationDialog(const QString& current, int connect_timeout_seconds, QWidget* parent = nullptr);

  // The location chosen, once the dialog was accepted.
  const QString& Location() const { return chosen_; }
  bool IsTrying() const { return trying_; }

  QRadioButton* FileChoice() const { return file_choice_; }
  QRadioButton* ServerChoice() const { return server_choice_; }
  QLineEdit* FileEdit() const { return file_edit_; }
  QLineEdit* ServerEdit() const { return server_edit_; }
  QPushButton* TryButton() const { return try_button_; }
  QPushButton* OkButton() const;
  // What the last trial found, or why the location fails.
  QLabel* Verdict() const { return verdict_; }

  void accept() override;

 private:
  void Browse();
  void OnEdited();
  // Tries the location typed; keep: accept it when it is usable.
  void Try(bool keep);
  void Say(const QString& text, bool bad);

  int connect_timeout_seconds_;
  QRadioButton* file_choice_ = nullptr;
  QRadioButton* server_choice_ = nullptr;
  QLineEdit* file_edit_ = nullptr;
  QLineEdit* server_edit_ = nullptr;
  QPushButton* browse_button_ = nullptr;
  QPushButton* try_button_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  QLabel* verdict_ = nullptr;
  QString chosen_;
  QString usable_;  // the location the last trial found usable, as long as nothing was edited since
  bool trying_ = false;
  int trial_ = 0;  // which trial; the answer of an earlier one is ignored
};

}  // namespace vorsta
