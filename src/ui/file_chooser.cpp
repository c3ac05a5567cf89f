#include "ui/file_chooser.h"

#include <QFileDialog>

namespace vorsta {

FileChooser FileDialogChooser(QWidget* parent) {
  return [parent](const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileNames(parent, caption, QString(), filter);
  };
}

}  // namespace vorsta
