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

// QFileDialog with multiple selection, owned by the given window. It opens in the folder of the log on
// display (last_log: its path, empty when none), else where this caption was last used, else where any
// log was last chosen (both remembered between runs in QSettings "vorsta"/"vorsta"), else the documents
// folder, else (none made yet) the home folder: never the program's folder, and never a name filled in.
FileChooser FileDialogChooser(QWidget* parent, std::function<QString()> last_log = {});

}  // namespace vorsta
