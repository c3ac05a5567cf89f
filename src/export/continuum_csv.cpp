#include "export/continuum_csv.h"

namespace vorsta {

namespace {

// Rows are formed one by one and go to the file in pieces of about this size: the store may hold millions.
constexpr size_t kPieceSize = 60 * 1024;

}  // namespace

std::string BuildContinuumCsv(const ContinuumStore& store) {
  std::string text;
  // A time stamp, a level of a few characters and the line end.
  text.reserve(store.RowCount() * 28);
  for (size_t row = 0; row < store.RowCount(); ++row) {
    store.AppendRowText(row, text);
    text += "\r\n";
  }
  return text;
}

WriteResult WriteContinuumCsv(const ContinuumStore& store, const std::string& path) {
  OutputFile file(path);
  std::string piece;
  piece.reserve(kPieceSize + 4096);
  for (size_t row = 0; row < store.RowCount() && file.Ok(); ++row) {
    store.AppendRowText(row, piece);
    piece += "\r\n";
    if (piece.size() >= kPieceSize) {
      file.Write(piece);
      piece.clear();
    }
  }
  file.Write(piece);
  return file.Commit();
}

}  // namespace vorsta
