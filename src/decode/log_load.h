// One load of logs: the record store starts empty, then every file is read in the order given,
// the frame buffer, frame time and satellite position carrying over from file to file. A file
// that cannot be read is reported and the next one is read.
#pragma once

#include <string>
#include <vector>

#include "decode/session.h"
#include "ingest/read_listener.h"

namespace vorsta {

enum class LogKind { kKiss, kServerLog };

struct LogFile {
  std::string path;
  LogKind kind;
};

// A path whose file name ends in ".kss" (any case) is a KISS log, any other a server log.
LogKind LogKindOfPath(const std::string& path);

// KISS logs chosen together are read in alphabetical order, case ignored.
void SortKissPaths(std::vector<std::string>& paths);

class LoadObserver {
 public:
  virtual ~LoadObserver() = default;
  virtual void OnFileStarted(const LogFile& /*file*/) {}
  virtual void OnProgress(int64_t /*bytes_done*/, int64_t /*bytes_total*/) {}
  // After each file, with the store holding every record read so far.
  virtual void OnFileFinished(const FileReadSummary& /*summary*/) {}
};

struct LoadSummary {
  std::vector<FileReadSummary> files;
  int record_count = 0;
  int records_dropped = 0;
};

LoadSummary LoadLogs(Session& session, const std::vector<LogFile>& files, LoadObserver* observer = nullptr);

}  // namespace vorsta
