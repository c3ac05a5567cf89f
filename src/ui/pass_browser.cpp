/*
 * Builds the pass browser dialog. The filter row (UTC dates, station, text) feeds a
 * PassFilterModel that sits over the PassTableModel the table shows, and a status line and buttons
 * sit below. Refresh asks the archive for the list without blocking. Its answer goes through
 * ShowPasses, which reloads the model, rebuilds the station choices, moves the date limits and
 * keeps the selected pass. Forgetting runs as a chain of archive answers: ForgetCurrent reads the
 * pass's sources and asks the chooser, then AskToForget runs a dry count, asks the confirmer and
 * forgets. The reading_ count, read_again_ and forgetting_ keep overlapping requests in order.
 */
#include "ui/pass_browser.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "ui/archive_choosers.h"
#include "ui/archive_controller.h"
#include "ui/screen_fit.h"

namespace vorsta {

namespace {

// Goes through the Julian day, so the date is the UTC one whatever the local time zone.
QDate UtcDateOf(int64_t unix_seconds) { return QDate::fromJulianDay(UtcJulianDay(unix_seconds)); }

QString SpanText(const Pass& pass) {
  return UtcDateTimeText(pass.start) + PassBrowser::tr(" to ") + UtcDateTimeText(pass.end) +
         QStringLiteral(" UTC");
}

// Only a count of exactly 1 takes the singular, so 0 reads "0 passes".
QString Count(int64_t count, const QString& one, const QString& many) {
  return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

// For example, beacons 2 and beacons_kept 1 give "2 beacons with no reception left, 1 beacon keeps
// other receptions".
QString ForgottenText(const ForgetResult& counts) {
  return Count(counts.beacons, PassBrowser::tr("beacon"), PassBrowser::tr("beacons")) +
         PassBrowser::tr(" with no reception left, ") +
         Count(counts.beacons_kept, PassBrowser::tr("beacon keeps"), PassBrowser::tr("beacons keep")) +
         PassBrowser::tr(" other receptions");
}

QString ReceptionsText(int64_t count) {
  return Count(count, PassBrowser::tr("reception"), PassBrowser::tr("receptions"));
}

// The window's own questions: which part of the pass, and whether to forget.
PassBrowser::ForgetChooser ForgetDialogChooser(QWidget* parent) {
  // Item 0 is the whole pass and item i + 1 is sources[i], so the chosen index maps back by
  // subtracting one. With sources {"a", "b"}, picking the third item gives sources[1]. A cancelled
  // dialog leaves ok false, so the index is -1 and the result is none.
  return [parent](const Pass& pass, const std::vector<std::string>& sources) -> std::optional<ForgetWhat> {
    QStringList items{PassBrowser::tr("The pass %1 (every reception of its beacons)").arg(SpanText(pass))};
    for (const std::string& source : sources) {
      items.append(PassBrowser::tr("The source %1 (every reception from it in the archive)")
                       .arg(QString::fromStdString(source)));
    }
    bool ok = false;
    const QString chosen = QInputDialog::getItem(
        parent, PassBrowser::tr("Forget"), PassBrowser::tr("Receptions to forget:"), items, 0, false, &ok);
    const qsizetype index = ok ? items.indexOf(chosen) : -1;
    if (index < 0) return std::nullopt;
    // A forget of the pass names it by its start time and carries no source name.
    if (index == 0) return ForgetWhat{ForgetWhat::Kind::kPass, {}, pass.start};
    return ForgetWhat{ForgetWhat::Kind::kSource, sources[static_cast<size_t>(index - 1)], 0};
  };
}

// No is the default button, so pressing Enter at the question forgets nothing.
PassBrowser::ForgetConfirmer ForgetDialogConfirmer(QWidget* parent) {
  return [parent](const QString& question) {
    return QMessageBox::question(parent, PassBrowser::tr("Forget"), question,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
  };
}

}  // namespace

// The chooser and confirmer start as real dialogs; SetForgetChooser and SetForgetConfirmer can
// replace them.
PassBrowser::PassBrowser(ArchiveController& archive, QWidget* parent)
    : QDialog(parent),
      archive_(archive),
      passes_(new PassTableModel(this)),
      shown_(new PassFilterModel(this)),
      forget_chooser_(ForgetDialogChooser(this)),
      forget_confirmer_(ForgetDialogConfirmer(this)) {
  setObjectName(QStringLiteral("PassBrowser"));
  setWindowTitle(tr("Passes"));
  // The filter reads passes through this pointer; until it is set, filterAcceptsRow accepts every
  // row.
  shown_->SetPassModel(passes_);

  from_ = new QDateEdit(this);
  to_ = new QDateEdit(this);
  for (QDateEdit* edit : {from_, to_}) {
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    // The edits hold UTC dates, the same days UtcDateOf gives for pass times.
    edit->setTimeSpec(Qt::UTC);
    // Every change of either date filters again; SetDateLimits blocks these signals while it moves
    // the range and then applies the dates once.
    connect(edit, &QDateEdit::dateChanged, this, &PassBrowser::ApplyDates);
  }
  station_ = new QComboBox(this);
  station_->addItem(tr("All stations"));
  // Index 0 is "All stations", which ApplyStation passes on as an empty station.
  connect(station_, &QComboBox::currentIndexChanged, this, &PassBrowser::ApplyStation);
  text_ = new QLineEdit(this);
  text_->setPlaceholderText(tr("Text in any column"));
  text_->setClearButtonEnabled(true);
  connect(text_, &QLineEdit::textChanged, this, [this](const QString& text) {
    shown_->SetText(text);
    UpdateCount();
  });

  auto* filters = new QHBoxLayout;
  filters->addWidget(new QLabel(tr("From"), this));
  filters->addWidget(from_);
  filters->addWidget(new QLabel(tr("to"), this));
  filters->addWidget(to_);
  filters->addWidget(new QLabel(tr("(UTC)"), this));
  // A gap one 'M' wide separates the date fields from the station choice.
  filters->addSpacing(fontMetrics().horizontalAdvance(QLatin1Char('M')));
  filters->addWidget(new QLabel(tr("Station"), this));
  filters->addWidget(station_);
  filters->addWidget(new QLabel(tr("Find"), this));
  filters->addWidget(text_, 1);

  table_ = new QTableView(this);
  table_->setModel(shown_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  table_->setAlternatingRowColors(true);
  // Rows of one height and columns of set widths: the view never measures 20,000 rows.
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // With a fixed height of one text line plus 6 pixels, the view never sizes rows to their
  // contents.
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  QHeaderView* header = table_->horizontalHeader();
  header->setStretchLastSection(false);
  // Each column's width comes from sample text in the dialog's font plus a margin, so a full
  // date-time or the word "Beacons" fits.
  const int time_width = fontMetrics().horizontalAdvance(QStringLiteral("8888-88-88 88:88:88")) + 24;
  const int number_width = fontMetrics().horizontalAdvance(QStringLiteral("Beacons")) + 32;
  header->resizeSection(PassTableModel::kStart, time_width);
  header->resizeSection(PassTableModel::kEnd, time_width);
  header->resizeSection(PassTableModel::kDuration, number_width);
  header->resizeSection(PassTableModel::kBeacons, number_width);
  header->resizeSection(PassTableModel::kSources, number_width);
  header->setSectionResizeMode(PassTableModel::kStations, QHeaderView::Stretch);
  // The indicator is set before sorting is turned on, so the first sort is by start, newest first.
  header->setSortIndicator(PassTableModel::kStart, Qt::DescendingOrder);
  table_->setSortingEnabled(true);
  // eventFilter takes Enter in the table and opens the current pass.
  table_->installEventFilter(this);
  // The clicked row becomes current first, so OpenCurrent opens the pass that was clicked.
  connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    SelectRow(index.row());
    OpenCurrent();
  });
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &PassBrowser::UpdateButtons);
  // Sorting reorders rows without moving the current index through currentRowChanged, so a layout
  // change also updates the buttons.
  connect(shown_, &QAbstractItemModel::layoutChanged, this, &PassBrowser::UpdateButtons);

  count_ = new QLabel(this);
  said_separator_ = new QFrame(this);
  said_separator_->setFrameShape(QFrame::VLine);
  said_separator_->setFrameShadow(QFrame::Sunken);
  said_separator_->hide();
  said_ = new ElidedLabel(this);
  said_->setObjectName(QStringLiteral("PassBrowserSaid"));
  open_ = new QPushButton(tr("&Open"), this);
  forget_ = new QPushButton(tr("&Forget..."), this);
  auto* close = new QPushButton(tr("Close"), this);
  // Enter belongs to the table: it opens the pass, never a button.
  for (QPushButton* button : {open_, forget_, close}) button->setAutoDefault(false);
  connect(open_, &QPushButton::clicked, this, &PassBrowser::OpenCurrent);
  connect(forget_, &QPushButton::clicked, this, &PassBrowser::ForgetCurrent);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(count_);
  buttons->addWidget(said_separator_);
  buttons->addWidget(said_, 1);
  buttons->addWidget(open_);
  buttons->addWidget(forget_);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filters);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);
  // Room for every column, three stations and the scroll bar; Enter goes to the table from the start.
  const int stations_width = fontMetrics().horizontalAdvance(QStringLiteral("DK3WN, OH7SV, QZ9XQ")) + 24;
  // Two time columns, three number columns and the station column, plus 64 pixels for the scroll
  // bar and margins; the height is 30 text lines.
  resize(2 * time_width + 3 * number_width + stations_width + 64, fontMetrics().height() * 30);
  table_->setFocus();

  // Beacons kept, receptions forgotten, another location: the list is read again.
  connect(&archive_, &ArchiveController::ArchiveChanged, this, [this] {
    // A hidden browser does not read the list when the archive changes.
    if (isVisible()) Refresh();
  });
  UpdateCount();
  UpdateButtons();
}

void PassBrowser::Refresh() {
  // A read is already running, so only one more read is noted; any number of changes during it
  // lead to a single further read.
  if (reading_ > 0) {
    read_again_ = true;
    return;
  }
  ++reading_;
  archive_.ReadAllPasses(this, [this](ArchiveController::PassList listed) {
    --reading_;
    // What the last list said (an error, no pass) goes once a list is shown; what a forget said stays.
    if (!list_said_.isEmpty() && said_->text() == list_said_) Say({});
    list_said_ = listed.error;
    if (listed.error.isEmpty()) {
      // On an error the passes already on display stay.
      ShowPasses(std::move(listed.passes));
      // An empty list is also reported, naming the archive's location.
      if (passes_->rowCount() == 0) list_said_ = archive_.LocationText() + tr(": no pass in the archive");
    }
    if (!list_said_.isEmpty()) Say(list_said_);
    if (read_again_) {
      read_again_ = false;
      // The further read starts only after reading_ has dropped back, so it is not turned away as
      // busy.
      Refresh();
    }
  });
}

void PassBrowser::ShowPasses(std::vector<Pass> passes) {
  // Resetting the model loses the selection and the combo contents, so the current pass and chosen
  // station are taken first.
  const std::optional<Pass> current = CurrentPass();
  const QString station = station_->currentIndex() > 0 ? station_->currentText() : QString();
  passes_->SetPasses(std::move(passes));
  {
    // Clearing and refilling the combo would fire ApplyStation at each step; the blocker silences
    // it until the one call after the block.
    const QSignalBlocker quiet(station_);
    station_->clear();
    station_->addItem(tr("All stations"));
    station_->addItems(passes_->Stations());
    // indexOf gives -1 for a station that is gone, or for the empty text of "All stations", so the
    // choice falls back to index 0. A station at position 2 of Stations() lands at combo index 3.
    station_->setCurrentIndex(std::max(0, static_cast<int>(passes_->Stations().indexOf(station)) + 1));
  }
  ApplyStation();
  SetDateLimits();
  // Set only after SetDateLimits, so the first list always moves both dates to its limits.
  listed_ = true;
  int row = 0;
  if (current) {
    for (int i = 0; i < shown_->rowCount(); ++i) {
      // Passes are matched by start time; if none matches, row 0 is selected.
      if (shown_->PassAt(i).start == current->start) {
        row = i;
        break;
      }
    }
  }
  SelectRow(row);
  UpdateCount();
}

void PassBrowser::SetDateLimits() {
  const std::vector<Pass>& passes = passes_->Passes();
  // With no passes, the date range and dates stay as they were.
  if (passes.empty()) return;
  int64_t first = passes.front().start;
  int64_t last = passes.front().end;
  for (const Pass& pass : passes) {
    first = std::min(first, pass.start);
    last = std::max(last, pass.end);
  }
  // Dates the user has not moved follow the archive's first and last pass.
  const bool from_follows = !listed_ || from_->date() == from_->minimumDate();
  // A date still at its range edge counts as not moved by the user and follows the new edge; a
  // moved date keeps its value as far as the new range allows.
  const bool to_follows = !listed_ || to_->date() == to_->maximumDate();
  {
    const QSignalBlocker quiet_from(from_);
    const QSignalBlocker quiet_to(to_);
    // setDateRange also pulls a date that falls outside the new range back inside it.
    for (QDateEdit* edit : {from_, to_}) edit->setDateRange(UtcDateOf(first), UtcDateOf(last));
    if (from_follows) from_->setDate(from_->minimumDate());
    if (to_follows) to_->setDate(to_->maximumDate());
  }
  ApplyDates();
}

void PassBrowser::ApplyDates() {
  // With no passes the date edits hold no archive range, so the day filter is left as it is.
  if (passes_->Passes().empty()) return;
  // Both dates go in as midnights; SetDays adds a day to the end, so the whole "to" day counts.
  shown_->SetDays(UtcMidnightOfJulianDay(from_->date().toJulianDay()),
                  UtcMidnightOfJulianDay(to_->date().toJulianDay()));
  UpdateCount();
}

void PassBrowser::ApplyStation() {
  shown_->SetStation(station_->currentIndex() > 0 ? station_->currentText() : QString());
  UpdateCount();
}

void PassBrowser::UpdateCount() {
  const int all = passes_->rowCount();
  const int shown = shown_->rowCount();
  // When a filter hides rows, the text reads, for example, "12 of 340 passes".
  count_->setText(shown == all ? Count(all, tr("pass"), tr("passes"))
                               : tr("%1 of %2").arg(shown).arg(Count(all, tr("pass"), tr("passes"))));
  // A row stays chosen while any is shown, so that Enter always has a pass to open.
  if (!table_->currentIndex().isValid() && shown > 0) SelectRow(0);
  UpdateButtons();
}

void PassBrowser::UpdateButtons() {
  const bool chosen = table_->currentIndex().isValid();
  open_->setEnabled(chosen);
  // Forget stays disabled while a forget is running, so only one runs at a time.
  forget_->setEnabled(chosen && !forgetting_);
}

void PassBrowser::SelectRow(int row) {
  // Rows out of range are ignored, so SelectRow(0) on an empty table does nothing.
  if (row < 0 || row >= shown_->rowCount()) return;
  const QModelIndex index = shown_->index(row, 0);
  table_->selectionModel()->setCurrentIndex(index,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  table_->scrollTo(index);
}

std::optional<Pass> PassBrowser::CurrentPass() const {
  const QModelIndex current = table_->currentIndex();
  if (!current.isValid()) return std::nullopt;
  // The view's row is a row of the filter model, which PassAt maps to its source row.
  return shown_->PassAt(current.row());
}

QString PassBrowser::StateText() const { return said_->text(); }

void PassBrowser::Say(const QString& text) {
  said_->setText(text);
  said_separator_->setVisible(!text.isEmpty());
}

void PassBrowser::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The dialog is placed only on its first showing, and only when it has a parent window.
  if (placed_ || parentWidget() == nullptr) return;
  placed_ = true;
  PlaceBeside(this, parentWidget()->window());
}

void PassBrowser::OpenCurrent() {
  if (const std::optional<Pass> pass = CurrentPass()) archive_.OpenPass(*pass);
}

bool PassBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Return and the keypad's Enter both open the pass; returning true stops the key there.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      OpenCurrent();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

QString PassBrowser::WhatText(const Pass& pass, const ForgetWhat& what) const {
  if (what.kind == ForgetWhat::Kind::kSource) return tr("the source ") + QString::fromStdString(what.name);
  return tr("the pass ") + SpanText(pass);
}

void PassBrowser::ForgetCurrent() {
  const std::optional<Pass> pass = CurrentPass();
  // A forget does not start when no row is current, when one is already running or when
  // archive_.Refuses() is true.
  if (!pass || forgetting_ || archive_.Refuses()) return;
  forgetting_ = true;
  UpdateButtons();
  // The pass is copied into the callback, because the list may be read again and the row change
  // before the answer comes.
  archive_.ReadPassSources(*pass, this, [this, pass = *pass](ArchiveController::PassSources answer) {
    std::optional<ForgetWhat> what;
    if (answer.error.isEmpty()) {
      what = forget_chooser_(pass, answer.sources);
    } else {
      Say(answer.error);
    }
    // A cancelled choice or a failed read ends the forget here and enables Forget again.
    if (!what) {
      forgetting_ = false;
      UpdateButtons();
      return;
    }
    AskToForget(pass, *what);
  });
}

void PassBrowser::AskToForget(const Pass& pass, const ForgetWhat& what) {
  const QString what_text = WhatText(pass, what);
  // Every outcome of AskToForget ends through this helper exactly once: it shows the text, clears
  // forgetting_ and updates the buttons.
  auto end = [this](const QString& said) {
    Say(said);
    forgetting_ = false;
    UpdateButtons();
  };
  // A dry run first, so that the question says how much goes.
  archive_.Forget(what, true, this, [this, what, what_text, end](ArchiveController::Forgetting counted) {
    if (!counted.error.isEmpty()) return end(counted.error);
    // When there is nothing to forget, no question is asked.
    if (counted.counts.receptions == 0) return end(tr("nothing to forget of ") + what_text);
    const QString question =
        tr("Forget %1 of %2?\n%3.")
            .arg(ReceptionsText(counted.counts.receptions), what_text, ForgottenText(counted.counts));
    // If the user declines, the message is cleared.
    if (!forget_confirmer_(question)) return end(QString());
    // The real forget repeats the same request with the dry-run flag false and reports the counts
    // it returns.
    archive_.Forget(what, false, this, [what_text, end](ArchiveController::Forgetting forgotten) {
      if (!forgotten.error.isEmpty()) return end(forgotten.error);
      end(tr("forgot %1 of %2: %3")
              .arg(ReceptionsText(forgotten.counts.receptions), what_text, ForgottenText(forgotten.counts)));
    });
  });
}

}  // namespace vorsta
