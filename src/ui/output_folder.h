// Where the window writes what it makes: exports, cont.csv, pictures and the KISS logs of live
// sessions all go to one folder the user knows, the documents folder, unless conf.ini names a folder
// for pictures. Never the program's folder: an installed program's folder is not the user's, and it
// is usually not writable.
#pragma once

#include <QString>

namespace vorsta {

// QStandardPaths::DocumentsLocation; the home folder where the system names none.
QString DefaultOutputFolder();

// The folder to write to, created when missing, without a final separator. It is returned even when
// it cannot be created: the write that follows then reports the failure, naming the file.
QString OutputFolderForWriting(const QString& folder);

}  // namespace vorsta
