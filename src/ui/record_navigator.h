// The record navigator HScroll1 with its position text Text2 ("#12 / 57": the record on display and the
// records loaded): it chooses the record on display by the scroll bar, the record keys (arrows, Page Up /
// Page Down ten records, Home / End, from anywhere in its window) and "Go to record..." (Ctrl+G).
// Disabled until the first load.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <optional>

#include "decode/record_store.h"

namespace vorsta {

// How "Go to record..." asks for a record number (count: the records loaded): a dialog, or a test's
// stand-in. The number as typed, from 1 up, even beyond count; none: the user cancelled.
using RecordNumberChooser = std::function<std::optional<int>(int current, int count)>;

class RecordNavigator : public QWidget {
  Q_OBJECT

 public:
  // Records one Page Up or Page Down steps over.
  static constexpr int kPageRecords = 10;

  // The store must outlive the navigator.
  explicit RecordNavigator(const RecordStore& store, QWidget* parent = nullptr);
  ~RecordNavigator() override;

  QAction* GoToRecordAction() const { return go_to_record_; }  // MnuGoToRecord
  void SetRecordNumberChooser(RecordNumberChooser chooser) { record_chooser_ = std::move(chooser); }

  // After a load: enabled over 1..RecordCount at record 1, which is shown.
  void ShowFirstRecord();
  // The record at the navigator's position shown again (its boxes were emptied meanwhile).
  void ShowAgain();
  // Moves to record n, held within 1..RecordCount.
  void StepTo(int n);
  // Live records arrived: the navigator spans them all, and the newest is shown unless the user moved
  // away from the newest one (moving back to it follows again).
  void Extend();
  // Starts following the newest record of a live session from its first one.
  void FollowFromStart() { followed_count_ = 0; }
  // "Go to record...": asks for the record and moves there; a number beyond the load shows the last
  // record, and says so.
  void GoToRecord();

  int Position() const { return scroll_bar_->value(); }
  QScrollBar* ScrollBar() const { return scroll_bar_; }
  QLineEdit* PositionText() const { return position_text_; }

 signals:
  // The record to show: 1..RecordCount, or 0 when the position holds no record.
  void RecordChosen(int n);
  void Message(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnPositionChanged(int position);
  void UpdatePositionText();
  // Steps the records for Left/Right/Up/Down, Page Up/Down, Home/End; false for other keys.
  bool StepByKey(int key);

  const RecordStore& store_;
  QScrollBar* scroll_bar_ = nullptr;    // HScroll1
  QLineEdit* position_text_ = nullptr;  // Text2
  QAction* go_to_record_ = nullptr;
  RecordNumberChooser record_chooser_;
  int shown_ = 0;           // the record on display; 0 when none
  int followed_count_ = 0;  // RecordCount when a live session last brought the navigator up to date
};

}  // namespace vorsta
