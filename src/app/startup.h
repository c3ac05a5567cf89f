// The start-up sequence of the window: the channel catalogue into its rows, then conf.ini, looked
// for in the program's folder and then in the user's configuration folder.
#pragma once

#include <QString>

namespace vorsta {

class MainWindow;

struct StartupFolders {
  QString program_folder;
  QString user_config_folder;
};

// The program's folder and the user's configuration folder of this program.
StartupFolders DefaultStartupFolders();

void RunStartup(MainWindow& window, const StartupFolders& folders);

}  // namespace vorsta
