// A built program run by the shell in a test's folder, with what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_folder.h"

namespace vorsta {

struct RunResult {
  int exit_status = -1;
  std::string out;
  std::string err;
};

// Runs the shell command in the folder, standard output and error into files there.
inline RunResult RunInFolder(const TempFolder& folder, const std::string& command) {
  const std::string line = "cd '" + folder.Path().string() + "' && " + command + " >stdout.txt 2>stderr.txt";
  const int status = std::system(line.c_str());
  RunResult result;
  if (status != -1 && WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  result.out = ReadWholeFile(folder.File("stdout.txt"));
  result.err = ReadWholeFile(folder.File("stderr.txt"));
  return result;
}

}  // namespace vorsta
