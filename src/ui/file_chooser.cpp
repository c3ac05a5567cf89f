/*
 * Builds the dialog-backed FileChooser: it picks the starting folder by a chain of fallbacks,
 * opens a multiple-selection dialog there, and on any choice remembers the chosen folder under
 * both the caption's key and the shared key.
 */
#include "ui/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace vorsta {

FileChooser FileDialogChooser(QWidget* parent, std::function<QString()> last_log) {
  return [parent, last_log = std::move(last_log)](const QString& caption, const QString& filter) {
    QSettings settings(QStringLiteral("vorsta"), QStringLiteral("vorsta"));
    // Each caption has its own remembered folder, so each open command starts where it was last
    // used.
    const QString key = QStringLiteral("LastFolder/") + caption;
    const QString any_key = QStringLiteral("LastFolder/AnyLog");
    QString folder;
    if (const QString log = last_log ? last_log() : QString(); !log.isEmpty())
      folder = QFileInfo(log).absolutePath();
    // The caption's key is tried first, then the shared one, each only while no existing folder
    // has been found.
    for (const QString& remembered : {key, any_key}) {
      if (folder.isEmpty() || !QDir(folder).exists()) folder = settings.value(remembered).toString();
    }
    if (folder.isEmpty() || !QDir(folder).exists())
      folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A folder that is not there would be offered as the name of a file to open.
    if (!QDir(folder).exists()) folder = QDir::homePath();
    const QStringList chosen = QFileDialog::getOpenFileNames(parent, caption, folder, filter);
    if (!chosen.isEmpty()) {
      // The folder of the first chosen file is remembered, for this caption and for any log.
      const QString used = QFileInfo(chosen.front()).absolutePath();
      settings.setValue(key, used);
      settings.setValue(any_key, used);
    }
    return chosen;
  };
}

}  // namespace vorsta
