// The continuum store: received RF levels of a pass as ordered rows "key;level", one row per time
// stamp, and the merge of continuum files (CSV lines "key,level" or "key;level") that keeps the
// greatest level per key. Lines without a level are skipped and counted; an unreadable file changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorsta {

enum class ContinuumMergeOutcome { kAdded, kRaised, kKept };

class ContinuumStore {
 public:
  size_t RowCount() const { return rows_.size(); }
  bool IsEmpty() const { return rows_.empty(); }

  // Rows 0..RowCount()-1 in store order. The text is key ";" level text; neither part holds ";".
  const std::string& RowText(size_t row) const { return rows_[row].text; }
  std::string_view Key(size_t row) const;
  std::string_view LevelText(size_t row) const;
  // The level text read by the number rule.
  double Level(size_t row) const { return rows_[row].level; }

  // The first row with exactly this key (case counting); none when no row has it.
  std::optional<size_t> FindKey(std::string_view key) const;

  // One continuum line's key and level: a new key is appended with the level text as given; a
  // known key takes the level only when it is greater by the number rule, written with a full stop.
  ContinuumMergeOutcome Merge(std::string_view key, std::string_view level_text);

  // Room for this many rows in all, so a long file does not regrow the rows and the key index.
  void Reserve(size_t rows);

  void Clear();

 private:
  struct Row {
    std::string text;
    size_t key_length = 0;
    double level = 0;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  std::vector<Row> rows_;
  std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> first_row_by_key_;
};

struct ContinuumMergeSummary {
  std::string path;  // the file merged; empty for merged text
  bool opened = false;
  std::string error;  // why the file could not be read; the store is then unchanged
  int64_t lines_read = 0;
  int64_t rows_added = 0;
  int64_t rows_raised = 0;          // rows whose level text a greater level replaced
  int64_t empty_lines = 0;          // skipped
  int64_t lines_without_level = 0;  // skipped: a key with no "," or ";" after it
  int64_t first_skipped_line = 0;   // 1-based line number of the first skipped line, 0 when none

  int64_t LinesSkipped() const { return empty_lines + lines_without_level; }
};

// Merges continuum text already in memory. CR LF, CR and LF each end a line; a last line without
// an end counts too.
ContinuumMergeSummary MergeContinuumText(std::string_view text, ContinuumStore& store);

// Reads the whole file first, so a read failure leaves the store as it was.
ContinuumMergeSummary MergeContinuumFile(const std::string& path, ContinuumStore& store);

}  // namespace vorsta
