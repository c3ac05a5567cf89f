// The window picture: the client area saved as a BMP file in the screenshot folder, then handed to
// the image converter, which makes a PNG of it with the window's grey made transparent.
#pragma once

#include <QString>
#include <QStringList>

namespace vorsta {

// The converter's arguments, the picture path last and whole (blanks and all), never through a shell.
QStringList ConverterArguments(const QString& picture_path);

}  // namespace vorsta
