#include "ui/file_chooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace vorsta {

FileChooser FileDialogChooser(QWidget* parent) {
  return [parent](const QString& caption, const QString& filter) {
    // Each open command remembers the folder it was last used in, between runs as well.
    QSettings settings(QStringLiteral("vorsta"), QStringLiteral("vorsta"));
    const QString key = QStringLiteral("LastFolder/") + caption;
    const QStringList chosen =
        QFileDialog::getOpenFileNames(parent, caption, settings.value(key).toString(), filter);
    if (!chosen.isEmpty()) settings.setValue(key, QFileInfo(chosen.front()).absolutePath());
    return chosen;
  };
}

}  // namespace vorsta
