#include "export/export_status.h"

namespace vorsta {

std::string WrittenText(std::string_view path) { return std::string(path) + " has been written"; }

std::string WriteStatusText(const WriteResult& result) {
  if (result.ok) return WrittenText(result.path);
  if (!result.error.empty()) return result.error;
  return "cannot write " + result.path;
}

}  // namespace vorsta
