#include "app/startup.h"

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
  const OutputFolders output = DefaultOutputFolders();
  return {output.program_folder, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
          output.app_data_folder};
}

void RunStartup(MainWindow& window, const StartupFolders& folders) {
  window.InitChannelCatalogue();
  const OutputFolders output{folders.program_folder, folders.app_data_folder};
  window.Loads().SetOutputFolders(output);
  const std::string program_folder = LocalPath(folders.program_folder);
  const AppConfig config = LoadAppConfig(LocalPath(WritableOutputFolder(output)),
                                         {program_folder, LocalPath(folders.user_config_folder)});
  window.Exports().SetImagePath(FromLocal(config.image_path));
  window.Bottom().SetScreenshotButtonVisible(config.screenshot_button_visible);
  window.UseLimits(ReadWindowLimits());
}

}  // namespace vorsta
