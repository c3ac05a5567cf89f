#include "export/continuum_csv.h"

namespace vorsta {

std::string BuildContinuumCsv(const ContinuumStore& store) {
  size_t size = 0;
  for (size_t row = 0; row < store.RowCount(); ++row) size += store.RowText(row).size() + 2;
  std::string text;
  text.reserve(size);
  for (size_t row = 0; row < store.RowCount(); ++row) {
    text += store.RowText(row);
    text += "\r\n";
  }
  return text;
}

WriteResult WriteContinuumCsv(const ContinuumStore& store, const std::string& path) {
  return WriteFileAtomically(path, BuildContinuumCsv(store));
}

}  // namespace vorsta
