#include "app/startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include "app/app_config.h"
#include "ui/main_window.h"

namespace vorsta {

namespace {

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

StartupFolders DefaultStartupFolders() {
  return {QCoreApplication::applicationDirPath(),
          QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)};
}

void RunStartup(MainWindow& window, const StartupFolders& folders) {
  window.InitChannelCatalogue();
  const std::string program_folder = LocalPath(folders.program_folder);
  const AppConfig config =
      LoadAppConfig(program_folder, {program_folder, LocalPath(folders.user_config_folder)});
  window.SetImagePath(QFile::decodeName(QByteArray::fromStdString(config.image_path)));
  window.SetScreenshotButtonVisible(config.screenshot_button_visible);
}

}  // namespace vorsta
