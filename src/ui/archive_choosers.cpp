/*
 * Builds the one-line text of a pass and the three callbacks the archive menu uses to ask the user
 * something. Each chooser is a lambda that captures the parent widget and opens a Qt dialog each
 * time it is called. The location chooser and the quit confirmer block until the user answers and
 * return that answer. The station chooser opens a non-modal input dialog and reports through its
 * `answer` callback once the dialog finishes.
 */
#include "ui/archive_choosers.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "archive/utc_time.h"
#include "ui/archive_location_dialog.h"

namespace vorsta {

namespace {

// Gives tr() the ArchiveChoosers translation context, since the free functions below belong to no
// QObject.
struct Texts {
  Q_DECLARE_TR_FUNCTIONS(vorsta::ArchiveChoosers)
};

}  // namespace

// The ISO text's 'T' becomes a space and a final 'Z' is dropped, so 2015-02-25T13:25:10Z gives
// 2015-02-25 13:25:10.
QString UtcDateTimeText(int64_t unix_seconds) {
  QString text = QString::fromStdString(IsoUtcText(unix_seconds));
  text.replace(QLatin1Char('T'), QLatin1Char(' '));
  if (text.endsWith(QLatin1Char('Z'))) text.chop(1);
  return text;
}

QString PassText(const Pass& pass) {
  // left(10) is the date and mid(11) the time after the space: an end of 2015-02-25 13:26:09 on
  // the start's day shows as 13:26:09.
  const QString start = UtcDateTimeText(pass.start);
  const QString end = UtcDateTimeText(pass.end);
  // The end's date only when the pass runs past midnight.
  const QString end_shown = end.left(10) == start.left(10) ? end.mid(11) : end;
  // Only exactly one beacon takes the singular, so 0 gives "0 beacons".
  QString text = Texts::tr("%1 to %2 UTC, ").arg(start, end_shown) + QString::number(pass.beacons) +
                 (pass.beacons == 1 ? Texts::tr(" beacon") : Texts::tr(" beacons"));
  // With no stations the line ends after the beacon count.
  if (!pass.stations.empty()) {
    QStringList stations;
    for (const std::string& station : pass.stations) stations.append(QString::fromStdString(station));
    text += (stations.size() == 1 ? Texts::tr(", station ") : Texts::tr(", stations ")) +
            stations.join(QStringLiteral(", "));
  }
  return text;
}

ArchiveLocationChooser ArchiveLocationDialogChooser(QWidget* parent, int connect_timeout_seconds) {
  return [parent, connect_timeout_seconds](const QString& current) -> std::optional<QString> {
    ArchiveLocationDialog dialog(current, connect_timeout_seconds, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Location();
  };
}

StationChooser StationDialogChooser(QWidget* parent) {
  // Shared by every call of the returned chooser; the QPointer turns null once the dialog deletes
  // itself on close, so the next call opens a fresh one.
  auto open = std::make_shared<QPointer<QInputDialog>>();
  return [parent, open](const QString& current, std::function<void(std::optional<QString>)> answer) {
    if (!open->isNull()) {
      (*open)->raise();
      (*open)->activateWindow();
      return;
    }
    auto* dialog = new QInputDialog(parent);
    *open = dialog;
    dialog->setObjectName(QStringLiteral("StationDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The window goes on meanwhile: a load's records show, and can be looked at, before the answer.
    dialog->setModal(false);
    dialog->setWindowTitle(Texts::tr("Your station"));
    dialog->setLabelText(
        Texts::tr("The beacons the window keeps in the archive carry the call sign of the station that "
                  "received them.\nCall sign of your station (vorsta-archive station sets it too):"));
    dialog->setTextValue(current);
    // Runs once per dialog; a name that is blank after trimming counts as declined, just as Cancel
    // does.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
      const QString name = dialog->textValue().trimmed();
      answer(result == QDialog::Accepted && !name.isEmpty() ? std::optional<QString>(name) : std::nullopt);
    });
    dialog->show();
  };
}

QuitConfirmer QuitDialogConfirmer(QWidget* parent) {
  // Anything but Yes counts as No.
  return [parent](const QString& question) {
    return QMessageBox::question(parent, Texts::tr("Quit"), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
}

}  // namespace vorsta
