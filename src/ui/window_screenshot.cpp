#include "ui/window_screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <QSaveFile>
#include <QWidget>

#include "export/screenshot_name.h"
#include "ui/local_path.h"

namespace vorsta {

namespace {

struct Texts {
  Q_DECLARE_TR_FUNCTIONS(vorsta::WindowScreenshot)
};

// Saves the picture under a temporary name first, so a failed write leaves no broken picture behind.
// Empty when saved, else why not.
QString SavePicture(const QPixmap& picture, const QString& path, ScreenshotFormat format) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (!picture.save(&file, format == ScreenshotFormat::kBmpForConverter ? "BMP" : "PNG")) {
    file.cancelWriting();
    return file.errorString().isEmpty() ? Texts::tr("the picture could not be written") : file.errorString();
  }
  if (!file.commit()) return file.errorString();
  return {};
}

}  // namespace

QStringList ConverterArguments(const QString& picture_path) {
  // PNG, the window background 240 240 240 transparent, 256 colours, cropped to the window's
  // panel, no questions, and the BMP deleted once converted.
  return {QStringLiteral("-out"),         QStringLiteral("png"),
          QStringLiteral("-transpcolor"), QStringLiteral("240"),
          QStringLiteral("240"),          QStringLiteral("240"),
          QStringLiteral("-colors"),      QStringLiteral("256"),
          QStringLiteral("-crop"),        QStringLiteral("1"),
          QStringLiteral("10"),           QStringLiteral("814"),
          QStringLiteral("810"),          QStringLiteral("-quiet"),
          QStringLiteral("-D"),           picture_path};
}

QString SaveWindowPicture(QWidget& client_area, const QString& image_path, const std::string& log_path,
                          ScreenshotFormat format, const QString& converter_program) {
  const QPixmap picture = client_area.grab();
  const QString path = FromLocal(ScreenshotPath(LocalPath(image_path), log_path, format));
  const QString shown = QDir::toNativeSeparators(path);
  const QString error = SavePicture(picture, path, format);
  if (!error.isEmpty()) return Texts::tr("cannot write %1: %2").arg(shown, error);
  // The converter is optional: when it cannot be started the BMP is the picture.
  if (format == ScreenshotFormat::kBmpForConverter)
    QProcess::startDetached(converter_program, ConverterArguments(path));
  return Texts::tr("%1 saved").arg(shown);
}

}  // namespace vorsta
