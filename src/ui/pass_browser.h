// The pass browser of "Passes...": every pass of the archive in a table, ordered by any column and
// filtered by UTC dates, station and text; Enter or a double click opens the pass in the window, and
// "Forget..." removes the receptions of the pass or of one of its sources, after saying how many. It
// opens beside the window and stays open, so that one pass after another can be opened, and reads the
// list again whenever the archive changes; what it says never widens it. Every use of the archive runs
// on the archive's thread.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "ui/elided_label.h"
#include "ui/pass_browser_model.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace vorsta {

class ArchiveController;

class PassBrowser : public QDialog {
  Q_OBJECT

 public:
  // What of the pass to forget: the pass, or one of its sources (as kept); none: the user cancelled.
  using ForgetChooser =
      std::function<std::optional<ForgetWhat>(const Pass& pass, const std::vector<std::string>& sources)>;
  // The question before forgetting, with what and how much: true to forget.
  using ForgetConfirmer = std::function<bool(const QString& question)>;

  PassBrowser(ArchiveController& archive, QWidget* parent);

  // The list read again from the archive; the one on display stays until the answer comes.
  void Refresh();
  // The list shown, newest first unless the user ordered it otherwise; the pass selected stays selected.
  void ShowPasses(std::vector<Pass> passes);
  // The pass of the current row; none when no row is shown.
  std::optional<Pass> CurrentPass() const;
  // Opens the pass of the current row.
  void OpenCurrent();
  // "Forget...": the user chooses what of the current pass, is told how many receptions go, and
  // confirms; then they are forgotten and the list is read again.
  void ForgetCurrent();
  // Something is asked of the archive (the list, or a forget).
  bool IsBusy() const { return reading_ > 0 || forgetting_; }

  void SetForgetChooser(ForgetChooser chooser) { forget_chooser_ = std::move(chooser); }
  void SetForgetConfirmer(ForgetConfirmer confirmer) { forget_confirmer_ = std::move(confirmer); }

  QTableView* Table() const { return table_; }
  const PassFilterModel& Shown() const { return *shown_; }
  QDateEdit* FromDate() const { return from_; }
  QDateEdit* ToDate() const { return to_; }
  QComboBox* Station() const { return station_; }
  QLineEdit* TextFilter() const { return text_; }
  QPushButton* ForgetButton() const { return forget_; }
  // What the browser says: how many passes, an error, what was forgotten.
  QString StateText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // What the browser says beside its count of passes; empty: nothing.
  void Say(const QString& text);
  void ApplyDates();
  void ApplyStation();
  void UpdateCount();
  void UpdateButtons();
  void SelectRow(int row);
  void SetDateLimits();
  void AskToForget(const Pass& pass, const ForgetWhat& what);
  QString WhatText(const Pass& pass, const ForgetWhat& what) const;

  ArchiveController& archive_;
  PassTableModel* passes_ = nullptr;
  PassFilterModel* shown_ = nullptr;
  QTableView* table_ = nullptr;
  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QComboBox* station_ = nullptr;
  QLineEdit* text_ = nullptr;
  QPushButton* open_ = nullptr;
  QPushButton* forget_ = nullptr;
  QLabel* count_ = nullptr;
  QFrame* said_separator_ = nullptr;
  ElidedLabel* said_ = nullptr;
  ForgetChooser forget_chooser_;
  ForgetConfirmer forget_confirmer_;
  int reading_ = 0;
  bool read_again_ = false;  // the archive changed while a list was being read
  bool forgetting_ = false;
  bool listed_ = false;  // a list came from the archive: the date limits follow its first and last pass
  bool placed_ = false;  // beside the window, when first shown
  QString list_said_;    // what the last list read said: why it failed, or that there is no pass
};

}  // namespace vorsta
