// The start-up sequence of the window: the channel catalogue into its rows, then conf.ini, looked
// for in the program's folder and then in the user's configuration folder. Pictures go to the
// program's folder, or to the application data folder when the program's folder is not writable.
// Last, the channel limits (see window_limits.h).
#pragma once

#include <QString>

namespace vorsta {

class MainWindow;

struct StartupFolders {
  QString program_folder;
  QString user_config_folder;
  QString app_data_folder = {};  // empty: no fallback for an unwritable program folder
};

// The program's folder, the user's configuration folder and application data folder of this program.
StartupFolders DefaultStartupFolders();

void RunStartup(MainWindow& window, const StartupFolders& folders);

}  // namespace vorsta
