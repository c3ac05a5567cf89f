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

bool IsLevel(std::string_view text) {
  const std::optional<double> level = LeadingNumber(text);
  return level.has_value() && std::isfinite(*level);
}

// What the look-ahead counts as a continuum line: a key, a level number and at most a few more fields
// (a frequency, a bandwidth), not a table of many columns.
bool IsContinuumLine(std::string_view line) {
  const Fields fields = SplitLine(line);
  if (!fields.has_level || !IsLevel(fields.level)) return false;
  size_t separators = 0;
  for (const char c : line) {
    if ((c == ',' || c == ';') && ++separators >= kMaxContinuumFields) return false;
  }
  return true;
}

std::string Count(int64_t n) { return std::to_string(n); }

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
  const std::optional<double> number = LeadingNumber(level_text);
  if (!number || !std::isfinite(*number)) return ContinuumMergeOutcome::kNoLevel;
  const double level = *number;
  if (const auto found = FindKey(key)) {
    Row& row = rows_[*found];
    if (!(level > row.level)) return ContinuumMergeOutcome::kKept;
    const std::string new_level = FormatGeneralNumber(level, '.');
    if (LevelText(*found) == new_level) return ContinuumMergeOutcome::kKept;
    if (marked_ && *found < rows_at_mark_ && !raised_since_mark_[*found]) {
      raised_since_mark_[*found] = true;
      rows_before_raise_.emplace_back(*found, row);
    }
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

void ContinuumStore::Clear() {
  rows_.clear();
  rows_.shrink_to_fit();
  first_row_by_key_.clear();
  DropMark();
}

void ContinuumStore::Mark() {
  DropMark();
  marked_ = true;
  rows_at_mark_ = rows_.size();
  raised_since_mark_.assign(rows_at_mark_, false);
}

void ContinuumStore::RollBackToMark() {
  if (!marked_) return;
  // Rows appended since the mark carry keys no earlier row has: their index entries are theirs alone.
  for (size_t row = rows_at_mark_; row < rows_.size(); ++row) {
    const auto entry = first_row_by_key_.find(Key(row));
    if (entry != first_row_by_key_.end()) first_row_by_key_.erase(entry);
  }
  rows_.resize(rows_at_mark_);
  for (auto& [row, before] : rows_before_raise_) rows_[row] = std::move(before);
  DropMark();
}

void ContinuumStore::DropMark() {
  marked_ = false;
  rows_at_mark_ = 0;
  rows_before_raise_.clear();
  rows_before_raise_.shrink_to_fit();
  raised_since_mark_.clear();
  raised_since_mark_.shrink_to_fit();
}

ContinuumMerger::ContinuumMerger(ContinuumStore& store, std::string path) : store_(store) {
  summary_.path = std::move(path);
  summary_.opened = true;
}

bool ContinuumMerger::Feed(std::string_view bytes) {
  while (!bytes.empty() && !refused_) {
    // While undecided, the look-ahead ends at an exact byte, however the text is cut into blocks.
    const bool looking_ahead = !decided_;
    std::string_view part = bytes;
    if (looking_ahead)
      part = part.substr(0, static_cast<size_t>(kContinuumLookAheadBytes - look_ahead_bytes_));
    bytes.remove_prefix(part.size());
    const auto part_size = static_cast<int64_t>(part.size());

    while (!part.empty() && !refused_) {
      if (after_cr_ && part.front() == '\n') part.remove_prefix(1);
      after_cr_ = false;
      const size_t end = part.find_first_of("\r\n");
      if (end == std::string_view::npos) {
        AppendToLine(part);
        break;
      }
      // A line that lies whole in the block is taken from it, not copied.
      if (!line_started_) {
        TakeLine(part.substr(0, end), end > kMaxContinuumLineLength);
      } else {
        AppendToLine(part.substr(0, end));
        EndLine();
      }
      after_cr_ = part[end] == '\r';
      part.remove_prefix(end + 1);
    }

    if (looking_ahead && !decided_) {
      look_ahead_bytes_ += part_size;
      if (look_ahead_bytes_ >= kContinuumLookAheadBytes) Decide();
    }
  }
  return !refused_;
}

void ContinuumMerger::AppendToLine(std::string_view bytes) {
  if (bytes.empty()) return;
  line_started_ = true;
  if (line_too_long_) return;
  if (line_.size() + bytes.size() > kMaxContinuumLineLength) {
    line_too_long_ = true;
    line_.clear();
    return;
  }
  line_.append(bytes);
}

void ContinuumMerger::EndLine() {
  const bool too_long = line_too_long_;
  line_started_ = false;
  line_too_long_ = false;
  TakeLine(line_, too_long);
  line_.clear();
}

void ContinuumMerger::TakeLine(std::string_view line, bool too_long) {
  ++summary_.lines_read;
  if (decided_) {
    MergeLine(line, too_long, summary_.lines_read);
    return;
  }
  if (too_long) {
    ++other_lines_;
  } else if (!line.empty()) {
    ++(IsContinuumLine(line) ? continuum_lines_ : other_lines_);
  }
  look_ahead_text_.append(too_long ? std::string_view() : line);
  look_ahead_ends_.push_back(look_ahead_text_.size());
  look_ahead_too_long_.push_back(too_long);
  if (++look_ahead_lines_ >= kContinuumLookAheadLines) Decide();
}

void ContinuumMerger::MergeLine(std::string_view line, bool too_long, int64_t line_number) {
  int64_t* skipped = nullptr;
  if (too_long) {
    skipped = &summary_.lines_too_long;
  } else {
    const Fields fields = SplitLine(line);
    if (!fields.has_level) {
      skipped = line.empty() ? &summary_.empty_lines : &summary_.lines_without_level;
    } else {
      switch (store_.Merge(fields.key, fields.level)) {
        case ContinuumMergeOutcome::kAdded:
          ++summary_.rows_added;
          break;
        case ContinuumMergeOutcome::kRaised:
          ++summary_.rows_raised;
          break;
        case ContinuumMergeOutcome::kKept:
          break;
        case ContinuumMergeOutcome::kNoLevel:
          skipped = &summary_.levels_not_numbers;
          break;
      }
    }
  }
  if (skipped == nullptr) return;
  ++*skipped;
  if (summary_.first_skipped_line == 0) summary_.first_skipped_line = line_number;
}

void ContinuumMerger::Decide() {
  if (decided_) return;
  decided_ = true;
  // A line still being read that is already too long is no continuum line either.
  const int64_t other = other_lines_ + (line_too_long_ ? 1 : 0);
  if (other > continuum_lines_) {
    refused_ = true;
    const int64_t considered = other + continuum_lines_;
    summary_.error = (summary_.path.empty() ? std::string("not continuum text")
                                            : "not a continuum file \"" + summary_.path + "\"") +
                     ": " + Count(other) + " of its first " + Count(considered) +
                     (considered == 1 ? " line is" : " lines are") + " not a time stamp and a level";
  } else {
    size_t start = 0;
    for (size_t i = 0; i < look_ahead_ends_.size(); ++i) {
      const std::string_view line =
          std::string_view(look_ahead_text_).substr(start, look_ahead_ends_[i] - start);
      MergeLine(line, look_ahead_too_long_[i], static_cast<int64_t>(i) + 1);
      start = look_ahead_ends_[i];
    }
  }
  look_ahead_text_ = std::string();
  look_ahead_ends_ = std::vector<size_t>();
  look_ahead_too_long_ = std::vector<bool>();
}

void ContinuumMerger::Finish() {
  if (finished_ || refused_) return;
  finished_ = true;
  if (line_started_) EndLine();
  Decide();
}

ContinuumMergeSummary MergeContinuumText(std::string_view text, ContinuumStore& store) {
  ContinuumMerger merger(store);
  merger.Feed(text);
  merger.Finish();
  return merger.Summary();
}

ContinuumMergeSummary MergeContinuumFile(const std::string& path, ContinuumStore& store) {
  BlockFile file(path);
  ContinuumMerger merger(store, path);
  if (!file.IsOpen()) {
    ContinuumMergeSummary failed;
    failed.path = path;
    failed.error = file.Error();
    return failed;
  }
  store.Mark();
  for (auto block = file.NextBlock(); !block.empty(); block = file.NextBlock()) {
    if (!merger.Feed(std::string_view(reinterpret_cast<const char*>(block.data()), block.size()))) break;
  }
  if (!file.Error().empty()) {
    store.RollBackToMark();
    ContinuumMergeSummary failed;
    failed.path = path;
    failed.opened = true;
    failed.error = file.Error();
    return failed;
  }
  store.DropMark();
  merger.Finish();
  return merger.Summary();
}

}  // namespace vorsta
