// The window picture: the client area saved as a PNG file in the screenshot folder, or, where the
// configuration asks for it, as a BMP file handed to the image converter, which makes a PNG of it
// with the window's grey made transparent.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

#include "export/screenshot_name.h"

class QWidget;

namespace vorsta {

// Saves the client area as image_path + "vorsta_" + the log's name + ".png" or ".bmp"; a BMP then
// has the converter started on it. The status text: the picture saved, or why it was not.
QString SaveWindowPicture(QWidget& client_area, const QString& image_path, const std::string& log_path,
                          ScreenshotFormat format, const QString& converter_program);

// The converter's arguments, the picture path last and whole (blanks and all), never through a shell.
QStringList ConverterArguments(const QString& picture_path);

}  // namespace vorsta
