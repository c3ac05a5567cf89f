// Runs of the built vorsta-archive for the tests, and the KISS logs they import.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ingest/kiss_encoding.h"
#include "support/beacon_encoder.h"
#include "support/temp_folder.h"

namespace vorsta {

struct RunResult {
  int exit_status = -1;
  std::string out;
  std::string err;
};

// Starts the program in the folder with its output in files; file_limit > 0 caps the size of every
// file it writes, as a full disk would.
inline pid_t Start(const TempFolder& folder, const std::string& exe, const std::vector<std::string>& args,
                   int id, rlim_t file_limit = 0) {
  const std::string out = folder.File("out" + std::to_string(id) + ".txt");
  const std::string err = folder.File("err" + std::to_string(id) + ".txt");
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.Path().c_str()) != 0) _exit(126);
    if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
    if (file_limit > 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{file_limit, file_limit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

inline RunResult Finish(const TempFolder& folder, pid_t pid, int id) {
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult result;
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  result.out = ReadWholeFile(folder.File("out" + std::to_string(id) + ".txt"));
  result.err = ReadWholeFile(folder.File("err" + std::to_string(id) + ".txt"));
  return result;
}

inline std::string Sample(const char* name) { return std::string(VORSTA_SAMPLES_DIR) + "/" + name; }

// A KISS log of `count` beacons 10 s apart, each after its reception time stamp.
inline std::string WriteKissLog(const TempFolder& folder, const std::string& name, int first, int count) {
  std::string log;
  for (int n = first; n < first + count; ++n) {
    BeaconRawValues raw{};
    raw[0] = 1424870404 + 10 * n;
    raw[1] = n;
    raw[9] = n * 7;
    const auto stamp = EncodeKissTimeStamp((int64_t{1424870405} + 10 * n) * 1000);
    const auto frame = EncodeKissFrame(EncodeBeaconFrame(raw));
    log.append(stamp.begin(), stamp.end());
    log.append(frame.begin(), frame.end());
  }
  return folder.Write(name, log);
}

}  // namespace vorsta
