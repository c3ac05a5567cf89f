#include "ui/bottom_bar.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "ui/twips.h"
#include "ui/window_style.h"

namespace vorsta {

BottomBar::BottomBar(QWidget* position_text, QWidget* navigator, QWidget* session_state, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("BottomBar"));
  screenshot_ = new QPushButton(QStringLiteral("S"));
  screenshot_->setObjectName(QStringLiteral("Command1"));
  screenshot_->setFixedSize(TwipsToPixels(495), TwipsToPixels(315));
  screenshot_->setToolTip(QStringLiteral("save a picture of the window (vorsta_NAME.bmp)"));

  status_ = new QLineEdit;
  status_->setObjectName(QStringLiteral("Text4"));
  status_->setReadOnly(true);
  status_->setFrame(false);
  status_->setFixedHeight(TwipsToPixels(285));
  QPalette status = PanelPalette();
  status.setColor(QPalette::Base, kPanelColour);
  status.setColor(QPalette::Text, kStatusTextColour);
  status_->setPalette(status);

  position_text->setFixedHeight(TwipsToPixels(285));
  navigator->setFixedSize(TwipsToPixels(1335), TwipsToPixels(375));

  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("ProgressBar1"));
  progress_->setTextVisible(false);
  progress_->setFixedHeight(TwipsToPixels(255));
  progress_->hide();

  auto* top = new QHBoxLayout;
  top->setSpacing(TwipsToPixels(105));
  top->addWidget(screenshot_, 0, Qt::AlignTop);
  top->addWidget(status_, 1, Qt::AlignTop);
  top->addWidget(position_text, 0, Qt::AlignTop);
  top->addWidget(navigator, 0, Qt::AlignTop);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setVerticalSpacing(TwipsToPixels(105));
  layout->addLayout(top, 0, 0);
  // The progress bar and the session's state share the lower line: no load runs during a session.
  layout->addWidget(progress_, 1, 0);
  layout->addWidget(session_state, 1, 0);
  layout->setRowMinimumHeight(1, TwipsToPixels(255));
}

void BottomBar::SetStatus(const QString& text) {
  status_->setText(text);
  status_->setCursorPosition(0);
  UpdateStatusToolTip();
}

void BottomBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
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
