// The window's bottom bar: the screenshot button "S" (Command1), the status line (Text4) with a mark
// beside it while the channel limits are refused, and the record navigator, and below them the progress
// bar (ProgressBar1) of a load with its Cancel button, the live session's state with what sharing did,
// and the archive's state when it must be said. The state lines give up their right part, never the
// sharing counts, when the window is narrow.
#pragma once

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <cstdint>

#include "ui/elided_label.h"

namespace vorsta {

class BottomBar : public QWidget {
  Q_OBJECT

 public:
  explicit BottomBar(QWidget* parent = nullptr);

  // The record navigator, at the right of the status line.
  void PlaceNavigator(QWidget* navigator);

  // The status line, shown from its start; a text wider than the line is given whole as its tooltip.
  void SetStatus(const QString& text);
  // Adds to what the status line says ("; " between); an empty text adds nothing.
  void AppendStatus(const QString& text);
  QString Status() const { return status_->text(); }

  // How far a load is, with its Cancel button; total 0: not known.
  void ShowProgress(int64_t done, int64_t total);
  void HideProgress();
  // The live session's state, the archive's; an empty text hides it.
  void ShowLiveState(const QString& text);
  void ShowArchiveState(const QString& text);
  // What sharing the live session's frames has done, beside the live state, always whole; an empty
  // text hides it.
  void ShowShareState(const QString& text);
  // Why the window works without channel limits, as the tooltip of a mark beside the status line, which
  // stays while the refusal holds whatever the status line says later; an empty text hides the mark.
  void ShowLimitsRefusal(const QString& text);
  void SetScreenshotButtonVisible(bool visible);

  QPushButton* ScreenshotButton() const { return screenshot_; }
  QLineEdit* StatusLine() const { return status_; }
  QProgressBar* Progress() const { return progress_; }
  QPushButton* CancelButton() const { return cancel_; }
  ElidedLabel* LiveState() const { return live_state_; }
  ElidedLabel* ArchiveState() const { return archive_state_; }
  QLabel* ShareState() const { return share_state_; }
  QLabel* LimitsMark() const { return limits_mark_; }

 signals:
  void ScreenshotRequested();
  void CancelRequested();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateStatusToolTip();

  QHBoxLayout* top_ = nullptr;
  QPushButton* screenshot_ = nullptr;  // Command1
  QLineEdit* status_ = nullptr;        // Text4
  QProgressBar* progress_ = nullptr;   // ProgressBar1
  QPushButton* cancel_ = nullptr;
  ElidedLabel* live_state_ = nullptr;
  ElidedLabel* archive_state_ = nullptr;
  QLabel* share_state_ = nullptr;
  QLabel* limits_mark_ = nullptr;
};

}  // namespace vorsta
