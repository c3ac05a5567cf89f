/*
 * Builds the dialog in which the user names an archive file or a PostgreSQL server, tries what was
 * typed on a thread of its own, and shows the verdict beside the Try button. Any edit or switch of
 * choice clears usable_. OK therefore accepts at once only the location that the last trial found
 * usable, unchanged since then. Otherwise OK starts a trial with keep set, and that trial accepts
 * the dialog once the location proves usable. While a trial runs, trying_ turns away a second
 * trial and OK. Browse picks a file and tries it straight away.
 */
#include "ui/archive_location_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>

#include "archive/pg_location.h"
#include "ui/archive_location_trial.h"
#include "ui/local_path.h"

namespace vorsta {

ArchiveLocationDialog::ArchiveLocationDialog(const QString& current, int connect_timeout_seconds,
                                             QWidget* parent)
    : QDialog(parent), connect_timeout_seconds_(connect_timeout_seconds) {
  setObjectName(QStringLiteral("ArchiveLocationDialog"));
  setWindowTitle(tr("Archive location"));

  file_choice_ = new QRadioButton(tr("An archive &file"));
  server_choice_ = new QRadioButton(tr("A &server (PostgreSQL)"));
  // The group makes the two radio buttons exclusive, so exactly one choice decides which field
  // accept and Try read.
  auto* choices = new QButtonGroup(this);
  choices->addButton(file_choice_);
  choices->addButton(server_choice_);
  file_edit_ = new QLineEdit;
  file_edit_->setObjectName(QStringLiteral("ArchiveFile"));
  server_edit_ = new QLineEdit;
  server_edit_->setObjectName(QStringLiteral("ArchiveServer"));
  server_edit_->setPlaceholderText(tr("vorsta, postgresql://user@host/vorsta or host=db dbname=vorsta"));
  auto* server_hint = new QLabel(
      tr("A service name of the service file, a postgresql:// URI or libpq keywords. Passwords come from "
         "~/.pgpass or the service file, never from here."));
  server_hint->setWordWrap(true);
  browse_button_ = new QPushButton(tr("&Browse..."));
  try_button_ = new QPushButton(tr("&Try"));
  try_button_->setObjectName(QStringLiteral("TryArchiveLocation"));
  verdict_ = new QLabel;
  verdict_->setObjectName(QStringLiteral("ArchiveLocationVerdict"));
  verdict_->setWordWrap(true);
  verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

  auto* places = new QGridLayout;
  places->addWidget(file_choice_, 0, 0);
  places->addWidget(file_edit_, 0, 1);
  places->addWidget(browse_button_, 0, 2);
  places->addWidget(server_choice_, 1, 0);
  places->addWidget(server_edit_, 1, 1, 1, 2);
  places->addWidget(server_hint, 2, 1, 1, 2);
  places->setColumnStretch(1, 1);
  auto* trial = new QHBoxLayout;
  trial->addWidget(try_button_, 0, Qt::AlignTop);
  trial->addWidget(verdict_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(places);
  layout->addLayout(trial);
  layout->addStretch(1);
  layout->addWidget(buttons_);
  resize(620, sizeHint().height());

  // A current location that reads as a server goes to the server field as it stands; anything else
  // is shown as a file path with the platform's separators.
  if (IsPostgresLocation(LocalPath(current))) {
    server_choice_->setChecked(true);
    server_edit_->setText(current);
  } else {
    file_choice_->setChecked(true);
    file_edit_->setText(QDir::toNativeSeparators(current));
  }

  connect(browse_button_, &QPushButton::clicked, this, &ArchiveLocationDialog::Browse);
  // keep is false here: a usable location is only remembered in usable_ and the dialog stays open.
  connect(try_button_, &QPushButton::clicked, this, [this] { Try(false); });
  connect(buttons_, &QDialogButtonBox::accepted, this, &ArchiveLocationDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &ArchiveLocationDialog::reject);
  // Switching the choice invalidates the last verdict just as typing does.
  connect(choices, &QButtonGroup::buttonToggled, this, &ArchiveLocationDialog::OnEdited);
  // Typing in a field selects its choice, so the field just edited is the one that is tried.
  connect(file_edit_, &QLineEdit::textEdited, this, [this] {
    file_choice_->setChecked(true);
    OnEdited();
  });
  connect(server_edit_, &QLineEdit::textEdited, this, [this] {
    server_choice_->setChecked(true);
    OnEdited();
  });
}

QPushButton* ArchiveLocationDialog::OkButton() const { return buttons_->button(QDialogButtonBox::Ok); }

void ArchiveLocationDialog::Browse() {
  // A save dialog lets the user name a file that does not exist yet; DontConfirmOverwrite skips
  // the overwrite question, since nothing is written here.
  const QString chosen = QFileDialog::getSaveFileName(this, tr("Archive file"), file_edit_->text(),
                                                      tr("Archives (*.sqlite);;All Files (*)"), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
  if (chosen.isEmpty()) return;
  file_edit_->setText(QDir::toNativeSeparators(chosen));
  file_choice_->setChecked(true);
  OnEdited();
  Try(false);
}

void ArchiveLocationDialog::OnEdited() {
  // Once usable_ is cleared, the next OK must run a new trial.
  usable_.clear();
  Say({}, false);
}

void ArchiveLocationDialog::accept() {
  // OK does nothing while a trial runs; the trial's answer decides.
  if (trying_) return;
  const TypedLocation typed = ArchiveLocationOf(
      server_choice_->isChecked(), server_choice_->isChecked() ? server_edit_->text() : file_edit_->text());
  // The non-empty check matters: with both fields empty, usable_ and the typed location are both
  // empty and would otherwise compare equal.
  if (!typed.location.isEmpty() && typed.location == usable_) {
    chosen_ = usable_;
    QDialog::accept();
    return;
  }
  // A failed trial leaves the dialog open with the reason in red.
  Try(true);
}

void ArchiveLocationDialog::Try(bool keep) {
  if (trying_) return;
  const bool server = server_choice_->isChecked();
  const TypedLocation typed = ArchiveLocationOf(server, server ? server_edit_->text() : file_edit_->text());
  // Text that cannot be a location is refused here, with no thread started.
  if (typed.location.isEmpty()) {
    Say(typed.error, true);
    return;
  }
  trying_ = true;
  // Each trial gets a new number; the finished handler drops any answer whose number is no longer
  // the latest.
  const int trial = ++trial_;
  try_button_->setEnabled(false);
  OkButton()->setEnabled(false);
  Say(server ? tr("asking the server ...") : tr("looking ..."), false);
  // A server that does not answer keeps the trial's thread until its timeout, never the window.
  auto result = std::make_shared<LocationTrial>();
  // The thread captures copies of the location and the timeout, never the dialog, so it never
  // touches widgets.
  QThread* thread = QThread::create([result, location = typed.location, timeout = connect_timeout_seconds_] {
    *result = TryArchiveLocation(location, timeout);
  });
  // finished is emitted on the trial's thread; the dialog as context makes this handler run on the
  // dialog's thread, and it does not run once the dialog is gone.
  connect(thread, &QThread::finished, this, [this, result, trial, keep, location = typed.location] {
    if (trial != trial_) return;
    trying_ = false;
    try_button_->setEnabled(true);
    OkButton()->setEnabled(true);
    Say(result->text, !result->usable);
    if (!result->usable) return;
    // usable_ holds the location as ArchiveLocationOf normalised it, which is the form accept
    // compares.
    usable_ = location;
    if (keep) {
      chosen_ = location;
      QDialog::accept();
    }
  });
  // The thread object deletes itself once its work is done.
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}

void ArchiveLocationDialog::Say(const QString& text, bool bad) {
  verdict_->setText(text);
  verdict_->setStyleSheet(bad ? QStringLiteral("color: rgb(176, 0, 0);") : QString());
}

}  // namespace vorsta
