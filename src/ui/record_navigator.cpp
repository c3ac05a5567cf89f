/*
 * Shows and steps through loaded records with a read-only "#n / count" field beside a horizontal
 * scroll bar whose value is the record shown. Every move goes through the scroll bar's
 * valueChanged to OnPositionChanged, which sets shown_, emits RecordChosen and rewrites the text.
 * ShowFirstRecord starts a load at record 1 and enables stepping, and Extend widens the range as
 * the store grows. The keys reach StepByKey through an application-wide event filter, and Ctrl+G
 * asks for a number through record_chooser_.
 */
#include "ui/record_navigator.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <algorithm>

#include "export/value_text.h"
#include "ui/twips.h"
#include "ui/window_style.h"

namespace vorsta {

RecordNavigator::RecordNavigator(const RecordStore& store, QWidget* parent) : QWidget(parent), store_(store) {
  setObjectName(QStringLiteral("RecordNavigator"));
  // The field is created without a parent; the layout below reparents it.
  position_text_ = new QLineEdit;
  position_text_->setObjectName(QStringLiteral("Text2"));
  position_text_->setReadOnly(true);
  position_text_->setFrame(false);
  position_text_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QPalette position = PanelPalette();
  position.setColor(QPalette::Base, kPanelColour);
  position_text_->setPalette(position);
  position_text_->setFont(SansSerifFont(8.25));
  position_text_->setFixedHeight(TwipsToPixels(285));
  // The widest text the store can ask for fits whole, never cut at its left.
  const int widest = QFontMetrics(position_text_->font()).horizontalAdvance(QStringLiteral("#10000 / 10000"));
  // The field is as wide as its fixed twips width or as the widest expected text plus 12 pixels,
  // whichever is larger.
  position_text_->setMinimumWidth(std::max(TwipsToPixels(975), widest + 12));
  position_text_->setToolTip(tr("record on display / records loaded"));

  scroll_bar_ = new QScrollBar(Qt::Horizontal);
  scroll_bar_->setObjectName(QStringLiteral("HScroll1"));
  // Records count from 1; the bar stays disabled until ShowFirstRecord.
  scroll_bar_->setMinimum(1);
  scroll_bar_->setValue(1);
  scroll_bar_->setSingleStep(1);
  // A page step of 1 makes a click in the trough move one record; Page Up and Page Down move
  // kPageRecords through StepByKey instead.
  scroll_bar_->setPageStep(1);
  scroll_bar_->setEnabled(false);
  scroll_bar_->setFixedSize(TwipsToPixels(1335), TwipsToPixels(375));
  scroll_bar_->setToolTip(tr("step through the records (arrow keys, Page Up/Down, Home/End)"));
  connect(scroll_bar_, &QScrollBar::valueChanged, this, &RecordNavigator::OnPositionChanged);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(TwipsToPixels(105));
  layout->addWidget(position_text_, 0, Qt::AlignTop);
  layout->addWidget(scroll_bar_, 0, Qt::AlignTop);

  go_to_record_ = new QAction(tr("&Go to record..."), this);
  go_to_record_->setObjectName(QStringLiteral("MnuGoToRecord"));
  go_to_record_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  connect(go_to_record_, &QAction::triggered, this, &RecordNavigator::GoToRecord);
  // The chooser returns none when the dialog is cancelled or the text does not parse.
  record_chooser_ = [this](int current, int count) -> std::optional<int> {
    QInputDialog dialog(window());
    dialog.setObjectName(QStringLiteral("GoToRecordDialog"));
    dialog.setWindowTitle(tr("Go to record"));
    dialog.setLabelText(tr("Record (1 to %1):").arg(QString::fromStdString(FormatWhole(count))));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(QString::number(current));
    // Digits stay as typed: a spin box up to the last record would drop the third digit of 999 and show
    // record 9.
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
      // The first digit is 1 to 9 and up to 8 more digits may follow, so zero is refused and the
      // largest value, 999999999, still fits an int.
      static const QRegularExpression kNumber(QStringLiteral("[1-9][0-9]{0,8}"));
      edit->setValidator(new QRegularExpressionValidator(kNumber, edit));
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    bool ok = false;
    const int n = dialog.textValue().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
  };
  // Record keys work wherever the focus is in this window, before the focused control sees them.
  qApp->installEventFilter(this);
}

RecordNavigator::~RecordNavigator() { qApp->removeEventFilter(this); }

void RecordNavigator::UpdatePositionText() {
  position_text_->setText(tr("#%1 / %2")
                              .arg(QString::fromStdString(FormatWhole(shown_)),
                                   QString::fromStdString(FormatWhole(store_.RecordCount()))));
  // The cursor goes back to the start, so the beginning of the text is what shows.
  position_text_->setCursorPosition(0);
}

void RecordNavigator::OnPositionChanged(int position) {
  // A position outside 1 to the record count shows as 0; an empty store at value 1 reads "#0 / 0".
  shown_ = position >= 1 && position <= store_.RecordCount() ? position : 0;
  emit RecordChosen(shown_);
  UpdatePositionText();
}

void RecordNavigator::ShowFirstRecord() {
  scroll_bar_->setEnabled(true);
  {
    // The new load is shown once, at record 1, not at each clamp of the old position.
    const QSignalBlocker quiet(scroll_bar_);
    // The maximum is never below the minimum of 1, even for an empty store.
    scroll_bar_->setMaximum(std::max(store_.RecordCount(), 1));
    scroll_bar_->setValue(1);
  }
  OnPositionChanged(1);
}

void RecordNavigator::ShowAgain() {
  // The current record is shown again only once a load has enabled the bar.
  if (scroll_bar_->isEnabled()) OnPositionChanged(scroll_bar_->value());
}

void RecordNavigator::StepTo(int n) {
  if (!scroll_bar_->isEnabled()) return;
  // Out-of-range targets are clamped, so StepTo(0) goes to 1 and a number past the end goes to the
  // last record.
  scroll_bar_->setValue(std::clamp(n, 1, std::max(store_.RecordCount(), 1)));
}

void RecordNavigator::Extend() {
  const int count = store_.RecordCount();
  // The view follows new records only if it was at or past the last count seen. At 100 of 100 with
  // the store now at 120, it moves to 120; at 50 it stays at 50.
  const bool follow = scroll_bar_->value() >= followed_count_;
  followed_count_ = count;
  scroll_bar_->setMaximum(std::max(count, 1));
  // setValue emits valueChanged only on a real change; if the value is already count,
  // OnPositionChanged is called directly.
  if (follow && scroll_bar_->value() != count) {
    scroll_bar_->setValue(count);
  } else if (follow) {
    OnPositionChanged(count);
  } else {
    // The record shown stays the same, but the count in the text changes.
    UpdatePositionText();
  }
}

void RecordNavigator::GoToRecord() {
  const int count = store_.RecordCount();
  if (count == 0 || !scroll_bar_->isEnabled()) {
    emit Message(tr("no records loaded"));
    return;
  }
  // The dialog suggests the record shown, or record 1 when none is shown.
  const std::optional<int> chosen = record_chooser_(std::max(shown_, 1), count);
  if (!chosen) return;
  StepTo(*chosen);
  // A number past the end was clamped to the last record by StepTo, and the message says so.
  if (*chosen > count) {
    emit Message(
        tr("there is no record %1: the load has %2, the last is shown")
            .arg(QString::fromStdString(FormatWhole(*chosen)), QString::fromStdString(FormatWhole(count))));
  }
}

bool RecordNavigator::StepByKey(int key) {
  const int at = scroll_bar_->value();
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      StepTo(at - 1);
      return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
      StepTo(at + 1);
      return true;
    case Qt::Key_PageUp:
      StepTo(at - kPageRecords);
      return true;
    case Qt::Key_PageDown:
      StepTo(at + kPageRecords);
      return true;
    case Qt::Key_Home:
      StepTo(1);
      return true;
    case Qt::Key_End:
      // With an empty store, StepTo(0) clamps to 1.
      StepTo(store_.RecordCount());
      return true;
    default:
      return false;
  }
}

bool RecordNavigator::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == window()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is ignored, so keypad arrows step too; any other modifier, such as Shift
    // with an arrow, lets the key pass to the focused control.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && StepByKey(key->key())) return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vorsta
