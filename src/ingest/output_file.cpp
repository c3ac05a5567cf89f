#include "ingest/output_file.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace vorsta {

namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

WriteResult Failure(const std::string& path, const std::string& why) {
  return WriteResult{false, path, "cannot write " + path + ": " + why};
}

// A name beside the target that no other file has: the rename then stays within one folder (one
// file system), and a writer that fails leaves only its own temporary file to remove.
std::FILE* OpenTemporaryBeside(const std::string& path, std::string& temporary_path, int& error) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Clock and stack address: distinct enough between writers, and unlike a random device it cannot throw.
  const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const auto place = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&temporary_path));
  std::minstd_rand generator(
      static_cast<std::minstd_rand::result_type>((ticks ^ (place >> 4)) % 2147483646 + 1));
  error = 0;
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string suffix = ".tmp-";
    for (int i = 0; i < 8; ++i) suffix.push_back(kHex[generator() % 16]);
    temporary_path = path + suffix;
    // "x": fail rather than overwrite a file that happens to have this name.
    errno = 0;
    std::FILE* file = std::fopen(temporary_path.c_str(), "wbx");
    if (file != nullptr) return file;
    error = errno;
    if (error != EEXIST) return nullptr;
  }
  return nullptr;
}

}  // namespace

WriteResult WriteFileAtomically(const std::string& path, std::string_view content) {
  if (path.empty()) return Failure(path, "no file name");

  std::string temporary_path;
  int error = 0;
  std::FILE* file = OpenTemporaryBeside(path, temporary_path, error);
  if (file == nullptr) return Failure(path, error != 0 ? ErrnoText(error) : "cannot create a temporary file");

  errno = 0;
  const size_t written = content.empty() ? 0 : std::fwrite(content.data(), 1, content.size(), file);
  bool ok = written == content.size();
  if (ok) ok = std::fflush(file) == 0;
  error = errno;
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error = errno;
  }

  std::error_code remove_error;
  if (!ok) {
    std::filesystem::remove(temporary_path, remove_error);
    return Failure(path, error != 0 ? ErrnoText(error) : "the file could not be written completely");
  }

  // A replaced file keeps its permissions (a log the user shares with others stays shared).
  std::error_code status_error;
  const auto old_status = std::filesystem::status(path, status_error);
  if (!status_error && std::filesystem::is_regular_file(old_status)) {
    std::filesystem::permissions(temporary_path, old_status.permissions(), status_error);
  }

  std::error_code rename_error;
  std::filesystem::rename(temporary_path, path, rename_error);
  if (rename_error) {
    std::filesystem::remove(temporary_path, remove_error);
    return Failure(path, rename_error.message());
  }
  return WriteResult{true, path, {}};
}

}  // namespace vorsta
