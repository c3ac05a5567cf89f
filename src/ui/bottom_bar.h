// The window's bottom bar: the screenshot button "S" (Command1), the status line (Text4) and the record
// navigator placed beside it, and below them the progress bar (ProgressBar1) of a load with its Cancel
// button, the live session's state, and the archive's state when it must be said.
#pragma once

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <cstdint>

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
  // What sharing the live session's frames has done, beside the live state; an empty text hides it.
  void ShowShareState(const QString& text);
  void SetScreenshotButtonVisible(bool visible);

  QPushButton* ScreenshotButton() const { return screenshot_; }
  QLineEdit* StatusLine() const { return status_; }
  QProgressBar* Progress() const { return progress_; }
  QPushButton* CancelButton() const { return cancel_; }
  QLabel* LiveState() const { return live_state_; }
  QLabel* ArchiveState() const { return archive_state_; }
  QLabel* ShareState() const { return share_state_; }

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
  QLabel* live_state_ = nullptr;
  QLabel* archive_state_ = nullptr;
  QLabel* share_state_ = nullptr;
};

}  // namespace vorsta
