#include "ingest/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <climits>
#include <filesystem>
#include <system_error>

#include "ingest/block_file.h"

namespace vorsta {

namespace {

// The files SQLite keeps beside a database, named after it: what an archive has not yet checkpointed
// lives in the write-ahead log, so replacing one loses beacons that were reported kept.
struct Companion {
  std::string_view suffix;
  std::string_view what;
};
constexpr Companion kSqliteCompanions[] = {
    {"-wal", "write-ahead log"}, {"-shm", "shared-memory index"}, {"-journal", "rollback journal"}};

// As many links as the kernel follows in one lookup.
constexpr int kMostLinks = 40;

// "-" is the given standard descriptor: standard input for an input, standard output for an output.
std::optional<struct stat> StatusOf(const std::string& path, int dash_descriptor) {
  struct stat status {};
  if (path == kStandardInputName) {
    if (::fstat(dash_descriptor, &status) != 0) return std::nullopt;
  } else if (path.empty() || ::stat(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return status;
}

FileIdentity IdentityOfStatus(const struct stat& status) {
  return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

// A process or descriptor number as /proc writes it: digits alone.
std::optional<int> DecimalNumber(std::string_view text) {
  if (text.empty() || text[0] == '-') return std::nullopt;
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || last != end) return std::nullopt;
  return value;
}

// The process whose descriptor folder this is: /proc/PID/fd or /proc/PID/task/TID/fd.
std::optional<int> ProcessOfDescriptorFolder(const std::string& folder) {
  constexpr std::string_view kProc = "/proc/";
  if (!folder.starts_with(kProc)) return std::nullopt;
  const std::string_view rest = std::string_view(folder).substr(kProc.size());
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::optional<int> process = DecimalNumber(rest.substr(0, slash));
  std::string_view tail = rest.substr(slash);
  constexpr std::string_view kTask = "/task/";
  if (tail.starts_with(kTask)) {
    tail.remove_prefix(kTask.size());
    const size_t next = tail.find('/');
    if (next == std::string_view::npos || !DecimalNumber(tail.substr(0, next))) return std::nullopt;
    tail.remove_prefix(next);
  }
  return tail == "/fd" ? process : std::nullopt;
}

// The folder of a path and its last name; the folder is what the file system gives for it.
struct Place {
  std::optional<FileIdentity> folder;
  std::string name;
};

Place PlaceOf(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  return {IdentityOf(folder.string()), path.filename().string()};
}

bool SamePlace(const Place& a, const Place& b) {
  return a.folder.has_value() && a.folder == b.folder && !a.name.empty() && a.name == b.name;
}

// The paths SQLite may name an input's companions after: as given and with its links resolved.
std::vector<std::string> DatabaseNames(const std::string& input) {
  std::vector<std::string> names = {input};
  std::error_code ec;
  const std::filesystem::path resolved = std::filesystem::canonical(input, ec);
  if (!ec && resolved.string() != input) names.push_back(resolved.string());
  return names;
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  const std::optional<struct stat> status = StatusOf(path, STDIN_FILENO);
  if (!status) return std::nullopt;
  return IdentityOfStatus(*status);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  const std::optional<FileIdentity> first = IdentityOf(a);
  return first.has_value() && first == IdentityOf(b);
}

std::optional<DescriptorPath> DescriptorNamedBy(const std::string& path) {
  std::filesystem::path current = path;
  for (int link = 0; link <= kMostLinks && !current.empty(); ++link) {
    std::error_code ec;
    const std::filesystem::path folder =
        std::filesystem::canonical(current.has_parent_path() ? current.parent_path() : ".", ec);
    if (ec) return std::nullopt;
    if (const std::optional<int> process = ProcessOfDescriptorFolder(folder.string())) {
      const std::optional<int> number = DecimalNumber(current.filename().string());
      if (!number) return std::nullopt;
      return DescriptorPath{*process == static_cast<int>(::getpid()), *number};
    }
    std::array<char, PATH_MAX> target{};
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<size_t>(length) >= target.size()) return std::nullopt;
    const std::filesystem::path next(std::string(target.data(), static_cast<size_t>(length)));
    current = next.is_absolute() ? next : folder / next;
  }
  return std::nullopt;
}

bool NamesStandardOutput(const std::string& path) {
  if (path == kStandardOutputName) return true;
  const std::optional<DescriptorPath> descriptor = DescriptorNamedBy(path);
  return descriptor && descriptor->own && descriptor->number == STDOUT_FILENO;
}

std::string InputClash::Of(std::string_view name) const {
  if (companion.empty()) return std::string(name);
  return "the " + std::string(companion) + " of " + std::string(name);
}

std::optional<InputClash> ClashWithInputs(const std::string& output, const std::vector<std::string>& inputs) {
  const std::optional<struct stat> status = StatusOf(output, STDOUT_FILENO);
  // Reading a terminal or /dev/null and writing it touch no stored byte.
  const bool stored = status.has_value() && !S_ISCHR(status->st_mode);
  const FileIdentity identity = stored ? IdentityOfStatus(*status) : FileIdentity{};
  const auto is_output = [&](const std::string& path) {
    const std::optional<FileIdentity> other = stored ? IdentityOf(path) : std::nullopt;
    return other.has_value() && *other == identity;
  };
  const Place place = output == kStandardOutputName ? Place{} : PlaceOf(output);
  for (const std::string& input : inputs) {
    if (is_output(input)) return InputClash{input, {}};
    if (input == kStandardInputName || input.empty()) continue;
    for (const std::string& database : DatabaseNames(input)) {
      for (const Companion& companion : kSqliteCompanions) {
        const std::string name = database + std::string(companion.suffix);
        if (SamePlace(place, PlaceOf(name)) || is_output(name)) return InputClash{input, companion.what};
      }
    }
  }
  return std::nullopt;
}

std::string ClashText(const std::string& output, const InputClash& clash) {
  return "not written: " + output + " is " + clash.Of(clash.input) + ", which was read";
}

}  // namespace vorsta
