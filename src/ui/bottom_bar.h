// The window's bottom bar: the screenshot button "S" (Command1), the status line (Text4), the
// record position text and navigator of the channel panel, and below them the progress bar
// (ProgressBar1) of loads and merges, or the live session's state while a TNC session runs.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

namespace vorsta {

class BottomBar : public QWidget {
  Q_OBJECT

 public:
  // position_text and navigator are the channel panel's; session_state is the TNC session's line.
  BottomBar(QWidget* position_text, QWidget* navigator, QWidget* session_state, QWidget* parent = nullptr);

  // The status line, shown from its start; a text wider than the line is given whole as its tooltip.
  void SetStatus(const QString& text);
  QString Status() const { return status_->text(); }

  QPushButton* ScreenshotButton() const { return screenshot_; }
  QLineEdit* StatusLine() const { return status_; }
  QProgressBar* Progress() const { return progress_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateStatusToolTip();

  QPushButton* screenshot_ = nullptr;  // Command1
  QLineEdit* status_ = nullptr;        // Text4
  QProgressBar* progress_ = nullptr;   // ProgressBar1
};

}  // namespace vorsta
