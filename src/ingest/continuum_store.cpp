#include "ingest/continuum_store.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

#include "ingest/block_file.h"
#include "ingest/civil_time.h"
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

// The range of seconds a time key can hold: the years 1 to 9999. Anything below marks a text key.
constexpr int64_t kFirstSecond = -62135596800;  // 0001-01-01 00:00:00
constexpr int64_t kTextKey = INT64_MIN;
constexpr uint64_t kLevelInText = 0xFF;  // in the top byte of a level: the rest refers to a text
constexpr size_t kTimeLength = 19;
// Row numbers are 32-bit in the index: a store never holds more rows than this.
constexpr size_t kMostRows = UINT32_MAX - 1;

// A time key is one that comes back as the same text from its seconds: "YYYY-MM-DD hh:nn:ss" of a real
// date, no leap second (":60" is kept as a text, since its seconds would read back as the next minute).
std::optional<int64_t> TimeKeySeconds(std::string_view key) {
  if (key.size() != kTimeLength || key[17] == '6') return std::nullopt;
  return ParseUtcDateTime(key);
}

bool IsTextKey(int64_t key) { return key < kFirstSecond; }

uint64_t Mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9u;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

uint64_t HashOfSeconds(int64_t seconds) { return Mix(static_cast<uint64_t>(seconds)); }
uint64_t HashOfText(std::string_view text) {
  return Mix(std::hash<std::string_view>{}(text) ^ 0x9E3779B97F4A7C15u);
}

void PutTwoDigits(char* at, int value) {
  at[0] = static_cast<char>('0' + value / 10 % 10);
  at[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

// Texts of keys and levels that are not kept in their rows, each after its length, in blocks that
// never move: a small first one (most stores hold few such texts), then larger ones. A reference is the
// block's number in the high half and the text's place in it in the low half.
class ContinuumStore::Texts {
 public:
  static constexpr size_t kFirstBlockSize = 128 * 1024;
  static constexpr size_t kBlockSize = 1 << 20;
  static_assert(kMaxContinuumLineLength + sizeof(uint32_t) <= kFirstBlockSize, "a text fits any block");

  uint64_t Add(std::string_view text) {
    const size_t need = sizeof(uint32_t) + text.size();
    if (blocks_.empty() || used_ + need > BlockSize(blocks_.size() - 1)) {
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(BlockSize(blocks_.size())));
      used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    const auto length = static_cast<uint32_t>(text.size());
    std::memcpy(at, &length, sizeof length);
    std::memcpy(at + sizeof length, text.data(), text.size());
    const uint64_t reference = (static_cast<uint64_t>(blocks_.size() - 1) << 32) | used_;
    used_ += need;
    return reference;
  }

  std::string_view Get(uint64_t reference) const {
    const char* at = blocks_[reference >> 32].get() + (reference & 0xFFFFFFFFu);
    uint32_t length = 0;
    std::memcpy(&length, at, sizeof length);
    return {at + sizeof length, length};
  }

  static size_t BlockSize(size_t block) { return block == 0 ? kFirstBlockSize : kBlockSize; }

  // Where the next text would go: what TruncateTo takes back to.
  uint64_t Size() const {
    return blocks_.empty() ? 0 : (static_cast<uint64_t>(blocks_.size() - 1) << 32) | used_;
  }

  // Forgets every text added after Size() gave `size`.
  void TruncateTo(uint64_t size) {
    if (size == 0) {
      blocks_.clear();
      used_ = 0;
      return;
    }
    blocks_.resize((size >> 32) + 1);
    used_ = size & 0xFFFFFFFFu;
  }

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t used_ = 0;
};

// Row numbers by the hash of their keys: 256 open-addressing tables chosen by the hash's top byte, each
// growing on its own, so that no growth needs room for the whole index twice.
class ContinuumStore::Index {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // The row among those of this hash for which same(row) holds.
  template <typename Same>
  std::optional<size_t> Find(uint64_t hash, const Same& same) const {
    const Table& table = tables_[hash >> 56];
    if (table.slots.empty()) return std::nullopt;
    const size_t mask = table.slots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const uint32_t row = table.slots[slot];
      if (row == kNone) return std::nullopt;
      if (same(row)) return row;
    }
  }

  // hash_of(row) gives the hash of any row already in the index, for a table that grows.
  template <typename HashOf>
  void Insert(uint64_t hash, uint32_t row, const HashOf& hash_of) {
    Table& table = tables_[hash >> 56];
    // At most three quarters full, so that a search soon meets an empty slot.
    if ((table.used + 1) * 4 > table.slots.size() * 3) {
      std::vector<uint32_t> old = std::move(table.slots);
      table.slots.assign(old.empty() ? 16 : old.size() * 2, kNone);
      for (const uint32_t kept : old) {
        if (kept != kNone) Place(table, hash_of(kept), kept);
      }
    }
    Place(table, hash, row);
    ++table.used;
  }

  void Clear() {
    for (Table& table : tables_) table = Table{};
  }

 private:
  struct Table {
    std::vector<uint32_t> slots;
    size_t used = 0;
  };

  static void Place(Table& table, uint64_t hash, uint32_t row) {
    const size_t mask = table.slots.size() - 1;
    size_t slot = hash & mask;
    while (table.slots[slot] != kNone) slot = (slot + 1) & mask;
    table.slots[slot] = row;
  }

  std::array<Table, 256> tables_;
};

ContinuumStore::ContinuumStore() : texts_(std::make_unique<Texts>()), index_(std::make_unique<Index>()) {}
ContinuumStore::~ContinuumStore() = default;
ContinuumStore::ContinuumStore(ContinuumStore&&) noexcept = default;
ContinuumStore& ContinuumStore::operator=(ContinuumStore&&) noexcept = default;

// Row blocks grow from 1024 rows to 65536, each twice the one before, so that a small store stays small:
// rows 0..1023 in block 0, then each power of two up to 65536 begins a block, and every 65536 rows after.
size_t ContinuumStore::BlockOfRow(size_t row, size_t& offset) {
  if (row < kFirstBlockRows) {
    offset = row;
    return 0;
  }
  if (row < kRowsPerBlock) {
    const auto bit = static_cast<size_t>(std::bit_width(row)) - 1;
    offset = row - (size_t{1} << bit);
    return bit - kFirstBlockBits + 1;
  }
  offset = row & (kRowsPerBlock - 1);
  return (row >> kRowBlockBits) + kRowBlockBits - kFirstBlockBits;
}

ContinuumStore::Row& ContinuumStore::RowAt(size_t row) {
  size_t offset = 0;
  const size_t block = BlockOfRow(row, offset);
  return row_blocks_[block][offset];
}

const ContinuumStore::Row& ContinuumStore::RowAt(size_t row) const {
  size_t offset = 0;
  const size_t block = BlockOfRow(row, offset);
  return row_blocks_[block][offset];
}

std::string_view ContinuumStore::KeyText(const Row& row, char (&buffer)[20]) const {
  if (IsTextKey(row.key)) return texts_->Get(static_cast<uint64_t>(row.key - kTextKey));
  const CivilTime time = CivilTimeOfSeconds(row.key);
  std::memcpy(buffer, "0000-00-00 00:00:00", kTimeLength);
  PutTwoDigits(buffer, time.year / 100);
  PutTwoDigits(buffer + 2, time.year % 100);
  PutTwoDigits(buffer + 5, time.month);
  PutTwoDigits(buffer + 8, time.day);
  PutTwoDigits(buffer + 11, time.hour);
  PutTwoDigits(buffer + 14, time.minute);
  PutTwoDigits(buffer + 17, time.second);
  return {buffer, kTimeLength};
}

std::string_view ContinuumStore::LevelView(const Row& row, char (&buffer)[8]) const {
  const auto count = static_cast<size_t>(row.level >> 56);
  if (count == kLevelInText) return texts_->Get(row.level & ((uint64_t{1} << 56) - 1));
  for (size_t i = 0; i < count; ++i) buffer[i] = static_cast<char>((row.level >> (8 * i)) & 0xFF);
  return {buffer, count};
}

uint64_t ContinuumStore::KeepLevel(std::string_view level_text) {
  if (level_text.size() > 7) return (kLevelInText << 56) | texts_->Add(level_text);
  uint64_t level = static_cast<uint64_t>(level_text.size()) << 56;
  for (size_t i = 0; i < level_text.size(); ++i) {
    level |= static_cast<uint64_t>(static_cast<unsigned char>(level_text[i])) << (8 * i);
  }
  return level;
}

ContinuumStore ContinuumStore::Clone() const {
  ContinuumStore copy;
  for (size_t row = 0; row < row_count_; ++row) copy.Merge(Key(row), LevelText(row));
  return copy;
}

std::string ContinuumStore::RowText(size_t row) const {
  std::string text;
  AppendRowText(row, text);
  return text;
}

void ContinuumStore::AppendRowText(size_t row, std::string& out) const {
  char key[20];
  char level[8];
  out.append(KeyText(RowAt(row), key));
  out.push_back(';');
  out.append(LevelView(RowAt(row), level));
}

std::string ContinuumStore::Key(size_t row) const {
  char key[20];
  return std::string(KeyText(RowAt(row), key));
}

std::string ContinuumStore::LevelText(size_t row) const {
  char level[8];
  return std::string(LevelView(RowAt(row), level));
}

double ContinuumStore::Level(size_t row) const {
  char level[8];
  return NumberRule(LevelView(RowAt(row), level));
}

std::optional<size_t> ContinuumStore::FindKey(std::string_view key) const {
  if (const std::optional<int64_t> seconds = TimeKeySeconds(key)) {
    return index_->Find(HashOfSeconds(*seconds), [&](uint32_t row) { return RowAt(row).key == *seconds; });
  }
  return index_->Find(HashOfText(key), [&](uint32_t row) {
    const int64_t kept = RowAt(row).key;
    return IsTextKey(kept) && texts_->Get(static_cast<uint64_t>(kept - kTextKey)) == key;
  });
}

std::optional<size_t> ContinuumStore::FindTimeStamp(std::string_view time) const {
  if (time.size() != kTimeLength || time.find(';') != std::string_view::npos) return std::nullopt;
  std::optional<size_t> found;
  if (const std::optional<int64_t> seconds = TimeKeySeconds(time)) {
    found = index_->Find(HashOfSeconds(*seconds), [&](uint32_t row) { return RowAt(row).key == *seconds; });
  }
  const auto text_row = first_text_row_by_time_.find(std::string(time));
  if (text_row != first_text_row_by_time_.end() && (!found || text_row->second < *found))
    return text_row->second;
  return found;
}

void ContinuumStore::IndexRow(size_t row) {
  const auto hash_of = [this](uint32_t kept) {
    const int64_t key = RowAt(kept).key;
    return IsTextKey(key) ? HashOfText(texts_->Get(static_cast<uint64_t>(key - kTextKey)))
                          : HashOfSeconds(key);
  };
  index_->Insert(hash_of(static_cast<uint32_t>(row)), static_cast<uint32_t>(row), hash_of);
}

ContinuumMergeOutcome ContinuumStore::Merge(std::string_view key, std::string_view level_text) {
  const std::optional<double> number = LeadingNumber(level_text);
  if (!number || !std::isfinite(*number)) return ContinuumMergeOutcome::kNoLevel;
  const double level = *number;
  if (const auto found = FindKey(key)) {
    if (!(level > Level(*found))) return ContinuumMergeOutcome::kKept;
    const std::string new_level = FormatGeneralNumber(level, '.');
    if (LevelText(*found) == new_level) return ContinuumMergeOutcome::kKept;
    Row& row = RowAt(*found);
    if (marked_ && *found < rows_at_mark_ && !raised_since_mark_[*found]) {
      raised_since_mark_[*found] = true;
      rows_before_raise_.emplace_back(*found, row);
    }
    row.level = KeepLevel(new_level);
    return ContinuumMergeOutcome::kRaised;
  }
  if (row_count_ >= kMostRows) return ContinuumMergeOutcome::kNoLevel;
  size_t offset = 0;
  if (BlockOfRow(row_count_, offset) == row_blocks_.size()) {
    const size_t block = row_blocks_.size();
    const size_t rows =
        block <= 1 ? kFirstBlockRows : std::min(kRowsPerBlock, kFirstBlockRows << (block - 1));
    row_blocks_.push_back(std::make_unique_for_overwrite<Row[]>(rows));
  }
  Row& row = RowAt(row_count_);
  const std::optional<int64_t> seconds = TimeKeySeconds(key);
  row.key = seconds ? *seconds : kTextKey + static_cast<int64_t>(texts_->Add(key));
  row.level = KeepLevel(level_text);
  if (!seconds && key.size() >= kTimeLength) {
    first_text_row_by_time_.emplace(std::string(key.substr(0, kTimeLength)), row_count_);
  }
  IndexRow(row_count_++);
  return ContinuumMergeOutcome::kAdded;
}

void ContinuumStore::Clear() {
  row_blocks_.clear();
  row_blocks_.shrink_to_fit();
  row_count_ = 0;
  texts_->TruncateTo(0);
  index_->Clear();
  first_text_row_by_time_.clear();
  DropMark();
}

void ContinuumStore::Mark() {
  DropMark();
  marked_ = true;
  rows_at_mark_ = row_count_;
  texts_at_mark_ = texts_->Size();
  raised_since_mark_.assign(rows_at_mark_, false);
}

void ContinuumStore::RollBackToMark() {
  if (!marked_) return;
  for (auto& [row, before] : rows_before_raise_) RowAt(row) = before;
  if (row_count_ > rows_at_mark_) {
    row_count_ = rows_at_mark_;
    size_t offset = 0;
    const size_t block = row_count_ == 0 ? 0 : BlockOfRow(row_count_ - 1, offset) + 1;
    row_blocks_.resize(block);
    std::erase_if(first_text_row_by_time_, [this](const auto& entry) { return entry.second >= row_count_; });
    // The rows of the failed file leave the index with it: rebuilt from the rows that stay.
    index_->Clear();
    for (size_t row = 0; row < row_count_; ++row) IndexRow(row);
  }
  texts_->TruncateTo(texts_at_mark_);
  DropMark();
}

void ContinuumStore::DropMark() {
  marked_ = false;
  rows_at_mark_ = 0;
  texts_at_mark_ = 0;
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
