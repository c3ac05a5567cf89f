#include "ingest/continuum_store.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ingest/block_file.h"
#include "ingest/number_rule.h"
#include "ingest/number_text.h"

namespace vorsta {

namespace {

struct Fields {
  std::string_view key;
  std::string_view level;
  bool has_level = false;
};

// "," and ";" both separate fields; only the first two are kept.
Fields SplitLine(std::string_view line) {
  Fields fields;
  const size_t first = line.find_first_of(",;");
  if (first == std::string_view::npos) {
    fields.key = line;
    return fields;
  }
  fields.key = line.substr(0, first);
  const std::string_view rest = line.substr(first + 1);
  fields.level = rest.substr(0, rest.find_first_of(",;"));
  fields.has_level = true;
  return fields;
}

// Every line could bring a new key: counted first, so that a long file grows the store once.
size_t CountLines(std::string_view text) {
  size_t lines = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
  }
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') ++lines;
  return lines;
}

// The size only sizes the buffer: a folder reports any size it likes and its reads then fail, and a
// size too large to reserve is left to the reads, which grow the buffer or fail themselves.
}  // namespace

std::string_view ContinuumStore::Key(size_t row) const {
  return std::string_view(rows_[row].text).substr(0, rows_[row].key_length);
}

std::string_view ContinuumStore::LevelText(size_t row) const {
  return std::string_view(rows_[row].text).substr(rows_[row].key_length + 1);
}

std::optional<size_t> ContinuumStore::FindKey(std::string_view key) const {
  const auto it = first_row_by_key_.find(key);
  if (it == first_row_by_key_.end()) return std::nullopt;
  return it->second;
}

ContinuumMergeOutcome ContinuumStore::Merge(std::string_view key, std::string_view level_text) {
  const double level = NumberRule(level_text);
  if (const auto found = FindKey(key)) {
    Row& row = rows_[*found];
    if (!(level > row.level)) return ContinuumMergeOutcome::kKept;
    // Infinity has no number text the rule reads back; the line's own text still reads as infinity.
    const std::string new_level =
        std::isfinite(level) ? FormatGeneralNumber(level, '.') : std::string(level_text);
    if (LevelText(*found) == new_level) return ContinuumMergeOutcome::kKept;
    row.text.resize(row.key_length + 1);
    row.text += new_level;
    row.level = NumberRule(new_level);
    return ContinuumMergeOutcome::kRaised;
  }
  Row row;
  row.text.reserve(key.size() + 1 + level_text.size());
  row.text.append(key).append(1, ';').append(level_text);
  row.key_length = key.size();
  row.level = level;
  first_row_by_key_.emplace(std::string(key), rows_.size());
  rows_.push_back(std::move(row));
  return ContinuumMergeOutcome::kAdded;
}

void ContinuumStore::Reserve(size_t rows) {
  rows_.reserve(rows);
  first_row_by_key_.reserve(rows);
}

void ContinuumStore::Clear() {
  rows_.clear();
  first_row_by_key_.clear();
}

ContinuumMergeSummary MergeContinuumText(std::string_view text, ContinuumStore& store) {
  ContinuumMergeSummary summary;
  summary.opened = true;
  store.Reserve(store.RowCount() + CountLines(text));
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size()) {
      if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
      ++pos;
    }
    ++summary.lines_read;

    const Fields fields = SplitLine(line);
    if (!fields.has_level) {
      ++(line.empty() ? summary.empty_lines : summary.lines_without_level);
      if (summary.first_skipped_line == 0) summary.first_skipped_line = summary.lines_read;
      continue;
    }
    switch (store.Merge(fields.key, fields.level)) {
      case ContinuumMergeOutcome::kAdded:
        ++summary.rows_added;
        break;
      case ContinuumMergeOutcome::kRaised:
        ++summary.rows_raised;
        break;
      case ContinuumMergeOutcome::kKept:
        break;
    }
  }
  return summary;
}

ContinuumMergeSummary MergeContinuumFile(const std::string& path, ContinuumStore& store) {
  const FileContent content = ReadEntireFile(path);
  if (!content.error.empty()) {
    ContinuumMergeSummary failed;
    failed.path = path;
    failed.opened = content.opened;
    failed.error = content.error;
    return failed;
  }
  ContinuumMergeSummary summary = MergeContinuumText(content.bytes, store);
  summary.path = path;
  return summary;
}

}  // namespace vorsta
