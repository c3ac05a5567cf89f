// How the open commands ask for logs: the window's own dialog, or a test's stand-in. An empty list
// means the user cancelled.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vorsta {

// caption, filter in Qt's syntax ("Log Files (*.kss);;All Files (*)").
using FileChooser = std::function<QStringList(const QString& caption, const QString& filter)>;

// QFileDialog with multiple selection, owned by the given window, opening in the folder this caption
// was last used in (QSettings "vorsta"/"vorsta").
FileChooser FileDialogChooser(QWidget* parent);

}  // namespace vorsta
