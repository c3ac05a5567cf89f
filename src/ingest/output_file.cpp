#include "ingest/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "ingest/file_identity.h"

namespace vorsta {

namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

// The temporary files a signal handler has to remove. A handler reaches nothing but globals, and may
// neither allocate nor lock: fixed slots, each claimed and released through a lock-free state.
constexpr int kTempSlots = 32;
constexpr int kSlotFree = 0;
constexpr int kSlotClaimed = 1;
constexpr int kSlotReady = 2;
struct TempSlot {
  std::atomic<int> state{kSlotFree};
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);
TempSlot temp_slots[kTempSlots];

// A file whose path is too long for a slot, or one beyond the slots, is still written safely; a signal
// then leaves its temporary file behind.
int RegisterTemporary(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kTempSlots; ++i) {
    int expected = kSlotFree;
    if (!temp_slots[i].state.compare_exchange_strong(expected, kSlotClaimed)) continue;
    std::memcpy(temp_slots[i].path, path.c_str(), path.size() + 1);
    temp_slots[i].state.store(kSlotReady, std::memory_order_release);
    return i;
  }
  return -1;
}

void ReleaseSlot(int slot) {
  if (slot >= 0) temp_slots[slot].state.store(kSlotFree, std::memory_order_release);
}

extern "C" void RemoveTempFilesAndEnd(int signal) {
  RemoveTempFilesOnSignal(signal);
  // The handler was reset to the default action on entry; the signal is delivered when it returns.
  std::raise(signal);
}

// The folder of the target as a prefix for the temporary name: the rename then stays in one folder,
// on one file system.
std::string FolderPrefix(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FolderOf(const std::string& path) {
  const std::string prefix = FolderPrefix(path);
  if (prefix.empty()) return ".";
  return prefix.size() == 1 ? prefix : prefix.substr(0, prefix.size() - 1);
}

// A short name, so that a target whose own name is as long as a name may be still gets one; the
// leading dot keeps it out of ordinary folder listings.
int CreateTemporaryBeside(const std::string& path, std::string& temporary_path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Clock, process and stack address: distinct enough between writers, and unlike a random device
  // they cannot throw.
  const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const auto place = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&temporary_path));
  const auto process = static_cast<uint64_t>(::getpid());
  std::minstd_rand generator(
      static_cast<std::minstd_rand::result_type>((ticks ^ (place >> 4) ^ (process << 16)) % 2147483646 + 1));
  const std::string prefix = FolderPrefix(path) + ".vorsta-";
  int error = EEXIST;
  for (int attempt = 0; attempt < 64 && error == EEXIST; ++attempt) {
    temporary_path = prefix;
    for (int i = 0; i < 6; ++i) temporary_path.push_back(kLetters[generator() % (sizeof(kLetters) - 1)]);
    // O_EXCL: never take over a file that happens to have this name. 0666 under the umask, as any
    // new file of the user's.
    const int fd = ::open(temporary_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    error = errno;
  }
  temporary_path.clear();
  errno = error;
  return -1;
}

}  // namespace

void RemoveTempFilesOnSignal(int /*signal*/) {
  const int saved_errno = errno;
  for (TempSlot& slot : temp_slots) {
    if (slot.state.load(std::memory_order_acquire) == kSlotReady) ::unlink(slot.path);
  }
  errno = saved_errno;
}

void RemoveTempFilesAndEndOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveTempFilesAndEnd;
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  if (path_.empty()) {
    error_ = "cannot write a file without a name";
    return;
  }
  if (!OpenInPlace()) {
    fd_ = CreateTemporaryBeside(path_, temporary_path_);
    if (fd_ < 0) {
      Fail(ErrnoText(errno));
      return;
    }
    registry_slot_ = RegisterTemporary(temporary_path_);
  }
  if (Ok()) buffer_.reserve(kBufferSize);
}

bool OutputFile::OpenInPlace() {
  int fd = -1;
  const std::optional<DescriptorPath> descriptor = path_ == kStandardOutputName
                                                       ? std::optional(DescriptorPath{true, STDOUT_FILENO})
                                                       : DescriptorNamedBy(path_);
  if (descriptor && descriptor->own) {
    // The open file itself, as the shell handed it over: a file opened for appending is appended to.
    fd = ::fcntl(descriptor->number, F_DUPFD_CLOEXEC, 0);
    // What the program printed on standard output before comes before these bytes.
    if (descriptor->number == STDOUT_FILENO) std::fflush(stdout);
  } else {
    struct stat target {};
    const bool exists = ::stat(path_.c_str(), &target) == 0;
    if (!descriptor && (!exists || S_ISREG(target.st_mode) || S_ISDIR(target.st_mode))) return false;
    if (exists && S_ISSOCK(target.st_mode)) {
      in_place_ = true;
      Fail("it is a socket, which cannot be opened as a file");
      return true;
    }
    // Another process's descriptor may be a regular file: its old bytes go, as with the shell's ">".
    fd = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (descriptor ? O_TRUNC : 0));
  }
  in_place_ = true;
  if (fd < 0) {
    Fail(ErrnoText(errno));
    return true;
  }
  fd_ = fd;
  return true;
}

OutputFile::~OutputFile() {
  if (!done_) RemoveTemporary();
}

void OutputFile::Fail(const std::string& why) {
  if (error_.empty())
    error_ = "cannot write " + (path_ == kStandardOutputName ? "standard output" : path_) + ": " + why;
  RemoveTemporary();
}

void OutputFile::RemoveTemporary() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_path_.empty()) ::unlink(temporary_path_.c_str());
  temporary_path_.clear();
  ReleaseSlot(registry_slot_);
  registry_slot_ = -1;
  buffer_ = std::string();
}

bool OutputFile::WriteOut(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(ErrnoText(errno));
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool OutputFile::Flush() {
  if (!Ok()) return false;
  const bool ok = WriteOut(buffer_);
  if (ok) buffer_.clear();
  return ok;
}

bool OutputFile::Write(std::string_view bytes) {
  if (!Ok() || prepared_ || done_) return false;
  if (buffer_.size() + bytes.size() < kBufferSize) {
    buffer_.append(bytes);
    return true;
  }
  if (!Flush()) return false;
  if (bytes.size() >= kBufferSize) return WriteOut(bytes);
  buffer_.append(bytes);
  return true;
}

bool OutputFile::Prepare() {
  if (prepared_) return Ok();
  if (!Ok() || done_ || !Flush()) return false;
  struct stat old {};
  if (!in_place_ && ::stat(path_.c_str(), &old) == 0) {
    // Found out now, not at the rename, so that a set of files fails before any is replaced.
    if (S_ISDIR(old.st_mode)) {
      Fail(ErrnoText(EISDIR));
      return false;
    }
    // A replaced file keeps its permissions (a log the user shares with others stays shared).
    if (S_ISREG(old.st_mode)) ::fchmod(fd_, old.st_mode & 07777);
  }
  // A FIFO, a pipe, a terminal or /dev/null cannot be synced, and needs not be: that is no failure.
  if (::fsync(fd_) != 0 && !(in_place_ && (errno == EINVAL || errno == EROFS || errno == ENOTSUP))) {
    Fail(ErrnoText(errno));
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    Fail(ErrnoText(errno));
    return false;
  }
  prepared_ = true;
  return true;
}

WriteResult OutputFile::Publish() {
  if (!Ok()) return WriteResult{false, path_, error_};
  if (in_place_) {
    done_ = true;
    return WriteResult{true, path_, {}};
  }
  if (::rename(temporary_path_.c_str(), path_.c_str()) != 0) {
    Fail(ErrnoText(errno));
    return WriteResult{false, path_, error_};
  }
  temporary_path_.clear();
  ReleaseSlot(registry_slot_);
  registry_slot_ = -1;
  done_ = true;
  // Makes the rename itself durable. Some file systems cannot sync a folder; the file's bytes are
  // on disk already, so that is no failure of the write.
  const int folder = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return WriteResult{true, path_, {}};
}

WriteResult OutputFile::Commit() {
  if (done_) return WriteResult{false, path_, "cannot write " + path_ + ": committed before"};
  if (!Prepare()) return WriteResult{false, path_, error_};
  return Publish();
}

OutputFile& OutputFileSet::Add(std::string path) {
  files_.push_back(std::make_unique<OutputFile>(std::move(path)));
  return *files_.back();
}

std::vector<WriteResult> OutputFileSet::Commit() {
  const OutputFile* failed = nullptr;
  for (const auto& file : files_) {
    if (!file->Prepare() && failed == nullptr) failed = file.get();
  }
  std::vector<WriteResult> results;
  results.reserve(files_.size());
  if (failed != nullptr) {
    for (const auto& file : files_) {
      if (file->Ok() && file->in_place_) {
        results.push_back(file->Publish());
      } else if (file->Ok()) {
        file->RemoveTemporary();
        results.push_back(WriteResult{false, file->Path(),
                                      "cannot write " + file->Path() + ": left as it was, since " +
                                          failed->Path() + " could not be written"});
      } else {
        results.push_back(WriteResult{false, file->Path(), file->error_});
      }
    }
    return results;
  }
  // Every file is complete and synced: a rename that still fails leaves the others in place.
  for (const auto& file : files_) results.push_back(file->Publish());
  return results;
}

WriteResult WriteFileAtomically(const std::string& path, std::string_view content) {
  OutputFile file(path);
  file.Write(content);
  return file.Commit();
}

std::optional<WriteResult> RefusedAsInput(const std::string& path, const std::vector<std::string>& inputs) {
  const std::optional<InputClash> clash = ClashWithInputs(path, inputs);
  if (!clash) return std::nullopt;
  return WriteResult{false, path, ClashText(path, *clash)};
}

}  // namespace vorsta
