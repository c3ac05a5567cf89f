#include "export/export_status.h"

#include <filesystem>

namespace vorsta {

namespace {

std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The files written, as one text; empty when none was.
std::string WrittenListText(const std::vector<WriteResult>& results) {
  std::vector<const WriteResult*> written;
  for (const WriteResult& result : results) {
    if (result.ok) written.push_back(&result);
  }
  if (written.empty()) return {};
  if (written.size() == 1) return WrittenText(written.front()->path);
  const std::string folder = FolderOf(written.front()->path);
  bool one_folder = !folder.empty();
  for (const WriteResult* result : written) one_folder = one_folder && FolderOf(result->path) == folder;
  std::string text = one_folder ? folder + ": " : std::string();
  for (size_t i = 0; i < written.size(); ++i) {
    if (i > 0) text += ", ";
    text += one_folder ? NameOf(written[i]->path) : written[i]->path;
  }
  return text + " have been written";
}

// The failure to report: the first file that failed of itself. A file of a set left alone because
// another failed names that other one, so the one named by nobody else is the cause.
const WriteResult* CauseOfFailure(const std::vector<WriteResult>& results) {
  const WriteResult* first = nullptr;
  for (const WriteResult& result : results) {
    if (result.ok) continue;
    if (first == nullptr) first = &result;
    bool names_another = false;
    for (const WriteResult& other : results) {
      if (&other != &result && !other.ok && !other.path.empty() &&
          result.error.find(other.path) != std::string::npos)
        names_another = true;
    }
    if (!names_another) return &result;
  }
  return first;
}

}  // namespace

std::string WrittenText(std::string_view path) { return std::string(path) + " has been written"; }

std::string WriteStatusText(const WriteResult& result) {
  if (result.ok) return WrittenText(result.path);
  if (!result.error.empty()) return result.error;
  return "cannot write " + result.path;
}

std::string WrittenFilesText(const std::vector<WriteResult>& results) {
  const WriteResult* failed = CauseOfFailure(results);
  if (failed == nullptr) return WrittenListText(results);
  const std::string written = WrittenListText(results);
  return WriteStatusText(*failed) + "; " + (written.empty() ? std::string("nothing was written") : written);
}

}  // namespace vorsta
