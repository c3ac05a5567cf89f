// Where the window writes cont.csv and, unless conf.ini names a folder, its pictures: the program's
// folder when a file can be created there, else the user's application data folder of this program,
// created when missing. An installed program's folder is usually not writable.
#pragma once

#include <QString>

namespace vorsta {

struct OutputFolders {
  QString program_folder;
  QString app_data_folder;  // empty: no fallback
};

// The program's folder and QStandardPaths::AppDataLocation.
OutputFolders DefaultOutputFolders();

// The folder to write to, without a final separator. The application data folder is returned
// even when it cannot be created: the write that follows then reports the failure.
QString WritableOutputFolder(const OutputFolders& folders);

}  // namespace vorsta
