/*
 * Runs the window's start-up in a fixed order: the channel catalogue, the output folder, then
 * conf.ini from the program's folder or else the user's configuration folder, then the channel
 * limits.
 */
#include "app/startup.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "app/app_config.h"
#include "ui/bottom_bar.h"
#include "ui/export_commands.h"
#include "ui/load_controller.h"
#include "ui/local_path.h"
#include "ui/main_window.h"
#include "ui/output_folder.h"
#include "ui/window_limits.h"

namespace vorsta {

StartupFolders DefaultStartupFolders() {
  return {QCoreApplication::applicationDirPath(),
          QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation), DefaultOutputFolder()};
}

void RunStartup(MainWindow& window, const StartupFolders& folders) {
  window.InitChannelCatalogue();
  const QString output_folder =
      folders.output_folder.isEmpty() ? DefaultOutputFolder() : folders.output_folder;
  window.SetOutputFolder(output_folder);
  // Pictures follow the output folder unless conf.ini names a folder for them.
  const AppConfig config =
      LoadAppConfig({}, {LocalPath(folders.program_folder), LocalPath(folders.user_config_folder)});
  window.Exports().SetImagePath(FromLocal(config.image_path));
  window.Exports().SetScreenshotFormat(config.screenshot_format);
  window.Bottom().SetScreenshotButtonVisible(config.screenshot_button_visible);
  const WindowLimits limits = ReadWindowLimits();
  window.UseLimits(limits);
  // A conf.ini problem puts the limits' message after it on the status line; without such a
  // problem this code writes no status.
  if (!config.problem.empty()) {
    QString status =
        QCoreApplication::translate("Startup", "conf.ini not used: %1").arg(FromLocal(config.problem));
    if (!limits.message.isEmpty()) status += QStringLiteral("; ") + limits.message;
    window.Bottom().SetStatus(status);
  }
}

}  // namespace vorsta
