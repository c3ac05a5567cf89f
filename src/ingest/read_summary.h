// What reading a log reports: a summary of each file, and the one observer interface for progress
// and counts that the window, the command line and live decoding share. Bad radio input is counted
// here, never thrown and never printed.
#pragma once

#include <cstdint>
#include <string>

namespace vorsta {

enum class LogKind { kKiss, kServerLog };

struct LogFile {
  std::string path;
  LogKind kind = LogKind::kKiss;
  // The kind is found from what the file holds, in the first blocks the reading takes from it (a pipe
  // can be read only once); kind is then not used. A file that is no log is refused, not read.
  bool by_content = false;
};

struct FileReadSummary {
  std::string path;
  bool opened = false;            // the file was opened and read as a log
  LogKind kind = LogKind::kKiss;  // what it was read as
  std::string error;        // why the file could not be opened or read, or is no log; empty when it was read
  int64_t bytes = 0;        // bytes of the file
  int64_t frames = 0;       // KISS frames (empty ones not counted) or server-log lines
  int64_t beacons = 0;      // frames that passed the beacon test
  int64_t info_frames = 0;  // KISS info frames (satellite position)
  int64_t time_stamps = 0;  // KISS reception time stamps
  int64_t frames_too_long = 0;  // KISS frames of more than 512 bytes, dropped
  int64_t bytes_skipped = 0;    // KISS bytes outside any frame
  int64_t frames_cut = 0;       // KISS frames cut off by a dropped connection, not read
  int64_t lines_too_long = 0;   // server-log lines longer than any real one, skipped
  int64_t times_not_valid = 0;  // server-log lines whose time is no UTC date and time
  int64_t records_dropped = 0;  // beacons the full record store could not take
  bool stopped = false;         // the user stopped the reading before the end of the file
};

class ReadObserver {
 public:
  virtual ~ReadObserver() = default;
  virtual void OnFileStarted(const LogFile& /*file*/) {}
  // Called now and then while a file is read; bytes_total is 0 when the size is not known (a pipe).
  virtual void OnProgress(int64_t /*bytes_done*/, int64_t /*bytes_total*/) {}
  // A beacon became record record_number (1-based) of the store.
  virtual void OnBeaconKept(int /*record_number*/) {}
  // A beacon arrived while the store was full: not stored; dropped_count counts those of the load.
  virtual void OnBeaconDropped(int64_t /*dropped_count*/) {}
  // After each file, with the store holding every record read so far.
  virtual void OnFileFinished(const FileReadSummary& /*summary*/) {}
  // The user asked to stop (Ctrl-C): reading ends after the block in hand, and no further file is read.
  virtual bool StopRequested() const { return false; }
};

}  // namespace vorsta
