// The continuum store: received RF levels of a pass as ordered rows "key;level", one row per time
// stamp, and the merge of continuum files (CSV lines "key,level" or "key;level") that keeps the
// greatest level per key. Lines without a level number are skipped and counted; a file whose first
// lines are mostly something else, or that cannot be read to its end, changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorsta {

enum class ContinuumMergeOutcome { kAdded, kRaised, kKept, kNoLevel };

// A store of millions of rows (a day of 1-Hz levels is 86400) stays small: a key that is a UTC time in
// the form "YYYY-MM-DD hh:nn:ss" is kept as its seconds and a level text of up to seven characters in
// place, so that a row of that kind takes 16 bytes and its index entry a few more, in blocks that never
// move; other keys and longer levels are kept as texts beside the rows. Row and key texts are formed
// when asked for, exactly as the file gave them.
class ContinuumStore {
 public:
  ContinuumStore();
  ~ContinuumStore();
  ContinuumStore(ContinuumStore&&) noexcept;
  ContinuumStore& operator=(ContinuumStore&&) noexcept;
  // A copy with the same rows, in the same order and with the same texts: what a merge on another
  // thread works on while the window still draws the store it has.
  ContinuumStore Clone() const;

  size_t RowCount() const { return row_count_; }
  bool IsEmpty() const { return row_count_ == 0; }

  // Rows 0..RowCount()-1 in store order. The text is key ";" level text; neither part holds ";".
  std::string RowText(size_t row) const;
  // The same text appended to out, with no allocation of its own: cont.csv writes millions.
  void AppendRowText(size_t row, std::string& out) const;
  std::string Key(size_t row) const;
  std::string LevelText(size_t row) const;
  // The level text read by the number rule; always a finite number.
  double Level(size_t row) const;

  // The first row with exactly this key (case counting); none when no row has it.
  std::optional<size_t> FindKey(std::string_view key) const;
  // The first row whose key begins with this time text of 19 characters ("YYYY-MM-DD hh:nn:ss", as a
  // record's time text begins): the level of a beacon's reception time. None for any other text.
  std::optional<size_t> FindTimeStamp(std::string_view time) const;

  // One continuum line's key and level: a new key is appended with the level text as given; a
  // known key takes the level only when it is greater by the number rule, written with a full stop.
  // A level text without a number, or with one too large for a double, changes nothing (kNoLevel).
  ContinuumMergeOutcome Merge(std::string_view key, std::string_view level_text);

  // Empties the store ("Clear RF data"); a mark is dropped with the rows.
  void Clear();

  // Merges after Mark() can be taken back by RollBackToMark(), so a file that fails half way leaves
  // the store as it was. The journal holds at most one old level per row that existed at the mark.
  void Mark();
  void RollBackToMark();
  void DropMark();

 private:
  // Left unset until appended: a block of rows is allocated without being written.
  struct Row {
    int64_t key;     // the seconds of a time key, or a reference to the key's text
    uint64_t level;  // up to seven characters and their count, or a reference to the text
  };
  class Texts;
  class Index;
  static constexpr size_t kFirstBlockBits = 10;
  static constexpr size_t kFirstBlockRows = size_t{1} << kFirstBlockBits;
  static constexpr size_t kRowBlockBits = 16;
  static constexpr size_t kRowsPerBlock = size_t{1} << kRowBlockBits;

  // The block of a row and its place in it.
  static size_t BlockOfRow(size_t row, size_t& offset);
  Row& RowAt(size_t row);
  const Row& RowAt(size_t row) const;
  std::string_view KeyText(const Row& row, char (&buffer)[20]) const;
  std::string_view LevelView(const Row& row, char (&buffer)[8]) const;
  uint64_t KeepLevel(std::string_view level_text);
  void IndexRow(size_t row);

  std::vector<std::unique_ptr<Row[]>> row_blocks_;
  size_t row_count_ = 0;
  std::unique_ptr<Texts> texts_;
  std::unique_ptr<Index> index_;
  // The first row of each key of 19 characters or more kept as a text, by those 19 characters: the
  // beacon times that no time key holds. Few rows have one.
  std::unordered_map<std::string, size_t> first_text_row_by_time_;

  bool marked_ = false;
  size_t rows_at_mark_ = 0;
  uint64_t texts_at_mark_ = 0;
  std::vector<std::pair<size_t, Row>> rows_before_raise_;  // each marked row once, before its first raise
  std::vector<bool> raised_since_mark_;                    // rows 0..rows_at_mark_-1
};

struct ContinuumMergeSummary {
  std::string path;  // the file merged; empty for merged text
  bool opened = false;
  std::string error;  // why the file could not be read or was refused; the store is then unchanged
  int64_t lines_read = 0;
  int64_t rows_added = 0;
  int64_t rows_raised = 0;          // rows whose level text a greater level replaced
  int64_t empty_lines = 0;          // skipped
  int64_t lines_without_level = 0;  // skipped: a key with no "," or ";" after it
  int64_t levels_not_numbers = 0;   // skipped: a level field without a number, or one too large
  int64_t lines_too_long = 0;       // skipped: longer than kMaxContinuumLineLength
  int64_t first_skipped_line = 0;   // 1-based line number of the first skipped line, 0 when none

  int64_t LinesSkipped() const {
    return empty_lines + lines_without_level + levels_not_numbers + lines_too_long;
  }
};

// A recorder writes a time stamp and a level of a few dozen bytes a line: a longer line is no
// continuum line, and skipping it keeps the memory of a merge bounded whatever the input.
inline constexpr size_t kMaxContinuumLineLength = 64 * 1024;

// The first lines decide whether a text is a continuum file at all, before anything is merged: it is
// refused when more of them are something else than a key with a level number, in at most a few fields
// (an all-channels CSV has 126). Empty lines count for neither side.
inline constexpr int64_t kContinuumLookAheadLines = 1000;
inline constexpr int64_t kContinuumLookAheadBytes = 1024 * 1024;
inline constexpr size_t kMaxContinuumFields = 16;

// Continuum text fed in blocks of any size (a file, a pipe, a test that splits at every byte), merged
// line by line into the store. CR LF, CR and LF each end a line; a last line without an end counts too.
// Memory stays bounded by the look-ahead and the longest line, never by the length of the text.
class ContinuumMerger {
 public:
  explicit ContinuumMerger(ContinuumStore& store, std::string path = {});

  // False once the text has been refused: the rest need not be read.
  bool Feed(std::string_view bytes);
  // The end of the text; afterwards Summary() is complete.
  void Finish();

  bool Refused() const { return refused_; }
  const ContinuumMergeSummary& Summary() const { return summary_; }

 private:
  void AppendToLine(std::string_view bytes);
  void EndLine();
  void TakeLine(std::string_view line, bool too_long);
  void MergeLine(std::string_view line, bool too_long, int64_t line_number);
  void Decide();

  ContinuumStore& store_;
  ContinuumMergeSummary summary_;
  std::string line_;  // the line being read, while it spans blocks
  bool line_too_long_ = false;
  bool line_started_ = false;  // bytes since the last line end: a last line without an end counts
  bool after_cr_ = false;      // an LF right after CR ends nothing more
  bool finished_ = false;

  bool decided_ = false;
  bool refused_ = false;
  int64_t look_ahead_bytes_ = 0;
  int64_t look_ahead_lines_ = 0;
  int64_t continuum_lines_ = 0;
  int64_t other_lines_ = 0;
  std::string look_ahead_text_;          // the undecided lines, one after the other
  std::vector<size_t> look_ahead_ends_;  // where each ends in look_ahead_text_
  std::vector<bool> look_ahead_too_long_;
};

// Merges continuum text already in memory.
ContinuumMergeSummary MergeContinuumText(std::string_view text, ContinuumStore& store);

// Reads the file ("-": standard input) in blocks, once; a read failure half way takes back what the
// file merged, so the store is as it was.
ContinuumMergeSummary MergeContinuumFile(const std::string& path, ContinuumStore& store);

}  // namespace vorsta
