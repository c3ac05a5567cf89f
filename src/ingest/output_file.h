// Writes output files safely: the bytes go to a short-named temporary file beside the target, synced,
// then renamed into place and the folder synced, so a failure or a crash never leaves a half-written
// file under the real name. A replaced file keeps its permissions. A target that is no regular file (a
// device such as /dev/null, a FIFO), standard output ("-") and a descriptor named through /dev/fd or
// /proc/self/fd (/dev/stdout) are written in place as a stream instead: renaming a file over them would
// destroy them. A socket cannot be opened by name and is refused. SIGINT and SIGTERM remove temporary
// files still open when the program installs or chains the handlers below.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorsta {

struct WriteResult {
  bool ok = false;
  std::string path;   // the file written, or that could not be written
  std::string error;  // why not, for the user
};

// A file written as a stream in blocks, without the whole text in memory. Nothing appears under the
// target's name before Commit(); an OutputFile destroyed without Commit() removes its temporary file.
// A target written in place gets its bytes as they are written; Commit() then says whether all arrived.
class OutputFile {
 public:
  static constexpr size_t kBufferSize = 64 * 1024;

  explicit OutputFile(std::string path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& Path() const { return path_; }
  // False once anything failed; the reason comes with Commit().
  bool Ok() const { return error_.empty(); }
  bool Write(std::string_view bytes);
  // Writes the rest, syncs and renames into place; the temporary file is gone either way.
  WriteResult Commit();

 private:
  friend class OutputFileSet;

  // Opens a target that is written in place; false for one that is replaced through a temporary file.
  bool OpenInPlace();
  bool Flush();
  bool WriteOut(std::string_view bytes);
  void Fail(const std::string& why);
  // Everything before the rename: the rest written, the old permissions taken over, synced, closed.
  bool Prepare();
  // The rename and the folder sync.
  WriteResult Publish();
  void RemoveTemporary();

  std::string path_;
  std::string temporary_path_;
  std::string error_;
  int fd_ = -1;
  int registry_slot_ = -1;
  bool in_place_ = false;
  bool prepared_ = false;
  bool done_ = false;
  std::string buffer_;
};

// Several files that belong together (the magnetometer files): all are written and synced first, and
// only when every one succeeded are they renamed into place, one after the other. One result per file,
// in the order added; a file not renamed because another failed says so. A file written in place cannot
// be held back: its result is its own.
class OutputFileSet {
 public:
  // The file to write for this target; it stays valid until the set is destroyed.
  OutputFile& Add(std::string path);
  std::vector<WriteResult> Commit();

 private:
  std::vector<std::unique_ptr<OutputFile>> files_;
};

WriteResult WriteFileAtomically(const std::string& path, std::string_view content);

// The refusal of an output that would overwrite one of the inputs (see ClashWithInputs); none when it
// would not.
std::optional<WriteResult> RefusedAsInput(const std::string& path, const std::vector<std::string>& inputs);

// Async-signal-safe: removes every temporary file of an OutputFile not yet committed. For programs that
// have handlers of their own for SIGINT / SIGTERM: call it from them before the program ends.
void RemoveTempFilesOnSignal(int signal);

// For programs without such handlers: SIGINT and SIGTERM remove the temporary files, then end the
// program by the signal's default action.
void RemoveTempFilesAndEndOnSignals();

}  // namespace vorsta
