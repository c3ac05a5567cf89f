/*
 * Builds the window's bottom bar from Qt widgets in two rows: the screenshot button, status line
 * and limits mark above, with the navigator appended after them by PlaceNavigator, and the
 * progress bar, its Cancel button and three state labels below. The lower row's widgets and the
 * limits mark start hidden; each Show call reveals its widget and hides it again on empty text.
 * The status line's tooltip is worked out again whenever its text is set or the bar is resized, so
 * it holds the whole text only while that text does not fit.
 */
#include "ui/bottom_bar.h"

#include <QGridLayout>
#include <algorithm>

#include "ui/twips.h"
#include "ui/window_style.h"

namespace vorsta {

namespace {

// The progress range when the total is known: the fraction done in a thousand steps, a tenth of a
// percent each.
constexpr int kProgressSteps = 1000;

// A line of state below the status line: its whole text is its tooltip when the line is too short.
template <typename Label>
Label* StateLabel(const char* name) {
  // Made without a parent; adding it to a layout gives it one. It stays hidden until a Show call
  // brings text.
  auto* label = new Label;
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(SansSerifFont(8.25));
  label->setPalette(PanelPalette());
  label->hide();
  return label;
}

// An empty text hides the label, so an unused state takes no room in the lower line.
void ShowState(ElidedLabel* label, const QString& text) {
  label->setText(text);
  label->setVisible(!text.isEmpty());
}

}  // namespace

BottomBar::BottomBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BottomBar"));
  screenshot_ = new QPushButton(tr("S"));
  screenshot_->setObjectName(QStringLiteral("Command1"));
  screenshot_->setFixedSize(TwipsToPixels(495), TwipsToPixels(315));
  screenshot_->setToolTip(tr("save a picture of the window (vorsta_NAME.bmp)"));
  connect(screenshot_, &QPushButton::clicked, this, &BottomBar::ScreenshotRequested);

  status_ = new QLineEdit;
  status_->setObjectName(QStringLiteral("Text4"));
  status_->setReadOnly(true);
  status_->setFrame(false);
  status_->setFixedHeight(TwipsToPixels(285));
  QPalette status = PanelPalette();
  status.setColor(QPalette::Base, kPanelColour);
  status.setColor(QPalette::Text, kStatusTextColour);
  status_->setPalette(status);

  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("ProgressBar1"));
  progress_->setTextVisible(false);
  progress_->setFixedHeight(TwipsToPixels(255));
  progress_->hide();
  cancel_ = new QPushButton(tr("Cancel"));
  cancel_->setObjectName(QStringLiteral("CancelLoad"));
  cancel_->setFixedHeight(TwipsToPixels(255));
  cancel_->setFont(SansSerifFont(8.25));
  cancel_->setToolTip(tr("stop the load; the records shown before it stay (Escape)"));
  cancel_->hide();
  connect(cancel_, &QPushButton::clicked, this, &BottomBar::CancelRequested);
  live_state_ = StateLabel<ElidedLabel>("TncState");
  archive_state_ = StateLabel<ElidedLabel>("ArchiveState");
  // The counts of sharing are what a narrow window keeps: the live state beside them gives way.
  share_state_ = StateLabel<QLabel>("ShareState");
  // Minimum lets the layout grow the label but never shrink it below its size hint, so its counts
  // are never cut.
  share_state_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
  limits_mark_ = new QLabel(tr("\u26A0 no limits"));
  limits_mark_->setObjectName(QStringLiteral("LimitsRefused"));
  limits_mark_->setFont(SansSerifFont(8.25, true));
  QPalette mark = PanelPalette();
  mark.setColor(QPalette::WindowText, kRefusalColour);
  limits_mark_->setPalette(mark);
  limits_mark_->setFixedHeight(TwipsToPixels(285));
  limits_mark_->hide();

  // Kept as a member so that PlaceNavigator can append the navigator, right of the limits mark,
  // after construction.
  top_ = new QHBoxLayout;
  top_->setSpacing(TwipsToPixels(105));
  top_->addWidget(screenshot_, 0, Qt::AlignTop);
  top_->addWidget(status_, 1, Qt::AlignTop);
  top_->addWidget(limits_mark_, 0, Qt::AlignTop);
  // A load, a live session's state and the archive's share the lower line: no load runs during a session.
  auto* lower = new QHBoxLayout;
  lower->setSpacing(TwipsToPixels(105));
  lower->addWidget(progress_, 1);
  lower->addWidget(cancel_);
  lower->addWidget(live_state_, 1);
  lower->addWidget(share_state_);
  lower->addWidget(archive_state_, 1);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setVerticalSpacing(TwipsToPixels(105));
  layout->addLayout(top_, 0, 0);
  layout->addLayout(lower, 1, 0);
  // Reserves the lower line's height while all its widgets are hidden, so showing a load or a
  // state does not move the rows.
  layout->setRowMinimumHeight(1, TwipsToPixels(255));
}

void BottomBar::PlaceNavigator(QWidget* navigator) { top_->addWidget(navigator, 0, Qt::AlignTop); }

void BottomBar::SetStatus(const QString& text) {
  status_->setText(text);
  status_->setCursorPosition(0);
  UpdateStatusToolTip();
}

void BottomBar::AppendStatus(const QString& text) {
  // Returns before SetStatus, so an empty text leaves the cursor and tooltip as they were.
  if (text.isEmpty()) return;
  const QString now = Status();
  // With "Loaded" shown, appending "3 skipped" gives "Loaded; 3 skipped"; on an empty line it
  // gives "3 skipped" alone.
  SetStatus(now.isEmpty() ? text : now + QStringLiteral("; ") + text);
}

void BottomBar::ShowProgress(int64_t done, int64_t total) {
  if (total <= 0) {
    // A 0..0 range puts the QProgressBar into its busy mode, for a load of unknown size.
    progress_->setRange(0, 0);
  } else {
    progress_->setRange(0, kProgressSteps);
    // done is clamped to total, and the product is taken in int64 before dividing: done 3 of 7
    // gives 3000 / 7 = 428 steps; done 1500 of 1000 gives a full bar.
    progress_->setValue(static_cast<int>(std::min(done, total) * kProgressSteps / total));
  }
  progress_->show();
  cancel_->show();
}

void BottomBar::HideProgress() {
  progress_->hide();
  cancel_->hide();
}

void BottomBar::ShowLiveState(const QString& text) { ShowState(live_state_, text); }

void BottomBar::ShowShareState(const QString& text) {
  // A plain QLabel, not an ElidedLabel, so it cannot go through ShowState.
  share_state_->setText(text);
  share_state_->setVisible(!text.isEmpty());
}

void BottomBar::ShowLimitsRefusal(const QString& text) {
  // The mark's own text is fixed; the reason shows only as its tooltip.
  limits_mark_->setToolTip(text);
  limits_mark_->setVisible(!text.isEmpty());
}

void BottomBar::ShowArchiveState(const QString& text) { ShowState(archive_state_, text); }

void BottomBar::SetScreenshotButtonVisible(bool visible) { screenshot_->setVisible(visible); }

void BottomBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A new width can change whether the status text fits.
  UpdateStatusToolTip();
}

void BottomBar::UpdateStatusToolTip() {
  // A line edit keeps a few pixels beside its text.
  constexpr int kInnerMargins = 6;
  const QString& text = status_->text();
  const bool fits =
      status_->fontMetrics().horizontalAdvance(text) <= status_->contentsRect().width() - kInnerMargins;
  status_->setToolTip(fits ? QString() : text);
}

}  // namespace vorsta
