// The start-up sequence of the window: the channel catalogue into its rows, then conf.ini, looked
// for in the program's folder and then in the user's configuration folder. Exports, cont.csv, live
// logs and, unless conf.ini names a folder for them, pictures go to the output folder (the documents
// folder). Last, the channel limits (see window_limits.h).
#pragma once

#include <QString>

namespace vorsta {

class MainWindow;

struct StartupFolders {
  QString program_folder;
  QString user_config_folder;
  QString output_folder = {};  // empty: the documents folder
};

// The program's folder, the user's configuration folder and the documents folder.
StartupFolders DefaultStartupFolders();

void RunStartup(MainWindow& window, const StartupFolders& folders);

}  // namespace vorsta
