#include "ingest/server_log_reader.h"

#include <algorithm>

#include "ingest/block_file.h"
#include "ingest/civil_time.h"
#include "ingest/field_readers.h"

namespace vorsta {

namespace {

constexpr size_t kTimeLength = 19;
constexpr size_t kHexStart = 20;

// Value of each hexadecimal digit, 0xFF for every other character.
constexpr std::array<uint8_t, 256> kHexValue = [] {
  std::array<uint8_t, 256> table{};
  table.fill(0xFF);
  for (int c = '0'; c <= '9'; ++c) table[static_cast<size_t>(c)] = static_cast<uint8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) table[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) table[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'a' + 10);
  return table;
}();

// HexToLong of a pair of characters, without its general text handling for two plain digits.
uint8_t PairValue(const char* pair) {
  const uint8_t high = kHexValue[static_cast<unsigned char>(pair[0])];
  const uint8_t low = kHexValue[static_cast<unsigned char>(pair[1])];
  if ((high | low) < 16) return static_cast<uint8_t>(high * 16 + low);
  return static_cast<uint8_t>(HexToLong(std::string_view(pair, 2)));
}

// Index of the first CR or LF, or the size: find_first_of would search the set for every character.
size_t LineEnd(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
  return i;
}

std::string_view AsText(std::span<const uint8_t> block) {
  return {reinterpret_cast<const char*>(block.data()), block.size()};
}

}  // namespace

void ServerLogStreamReader::ReadLine(std::string_view line) {
  ++summary_.frames;
  ReceivedFrame received;
  received.source = source_;
  received.kind = SourceKind::kServerLog;
  received.unix_time = ParseUtcDateTime(line.substr(0, kTimeLength));
  if (received.unix_time) {
    time_text_.assign(line.substr(0, kTimeLength));
    time_text_.append(" UTC");
    received.time_text = time_text_;
  } else {
    ++summary_.times_not_valid;
  }
  // Whole hex pairs only: a lone last digit is no byte of the frame. Bytes past 511 do not exist.
  const std::string_view hex = line.size() > kHexStart ? line.substr(kHexStart) : std::string_view{};
  const size_t length = std::min(hex.size() / 2, frame_.size());
  for (size_t i = 0; i < length; ++i) frame_[i] = PairValue(&hex[2 * i]);
  received.bytes = std::span<const uint8_t>(frame_.data(), length);
  const FrameVerdict verdict = sink_.OnFrame(received);
  if (verdict == FrameVerdict::kNotBeacon) return;
  ++summary_.beacons;
  if (verdict == FrameVerdict::kDropped) ++summary_.records_dropped;
}

ServerLogStreamReader::ServerLogStreamReader(FrameSink& sink, std::string source)
    : sink_(sink), source_(std::move(source)) {}

// The end of a line has been found: rest is its part in the block being fed.
void ServerLogStreamReader::EndLine(std::string_view rest) {
  if (too_long_ || partial_.size() + rest.size() > kMaxLineLength) {
    ++summary_.lines_too_long;
  } else if (partial_.empty()) {
    ReadLine(rest);
  } else {
    partial_.append(rest);
    ReadLine(partial_);
  }
  partial_.clear();
  too_long_ = false;
}

void ServerLogStreamReader::Feed(std::string_view text) {
  if (after_cr_ && !text.empty()) {
    if (text.front() == '\n') text.remove_prefix(1);
    after_cr_ = false;
  }
  while (!text.empty()) {
    const size_t end = LineEnd(text);
    if (end == text.size()) {
      // A line longer than any real one is not kept in memory, only counted when it ends.
      if (too_long_ || partial_.size() + text.size() > kMaxLineLength) {
        too_long_ = true;
        partial_.clear();
      } else {
        partial_.append(text);
      }
      return;
    }
    EndLine(text.substr(0, end));
    const bool cr = text[end] == '\r';
    text.remove_prefix(end + 1);
    if (cr) {
      if (text.empty()) {
        after_cr_ = true;
      } else if (text.front() == '\n') {
        text.remove_prefix(1);
      }
    }
  }
}

void ServerLogStreamReader::Finish() {
  if (!partial_.empty() || too_long_) EndLine({});
  after_cr_ = false;
}

FileReadSummary ReadServerLog(const std::string& path, FrameSink& sink, ReadObserver* observer) {
  BlockFile file(path, FileKinds::kAny, observer);
  if (!file.IsOpen()) {
    FileReadSummary summary;
    summary.path = path;
    summary.kind = LogKind::kServerLog;
    summary.error = file.Error();
    return summary;
  }
  return ReadServerLogFrom(file, {}, sink, observer);
}

FileReadSummary ReadServerLogFrom(BlockFile& file, std::span<const uint8_t> head, FrameSink& sink,
                                  ReadObserver* observer) {
  ServerLogStreamReader reader(sink, file.Path());
  const bool stopped = FeedBlocks(
      file, head, [&reader](std::span<const uint8_t> block) { reader.Feed(AsText(block)); }, observer);
  if (file.Error().empty() && !stopped) reader.Finish();
  FileReadSummary summary = reader.Summary();
  summary.path = file.Path();
  summary.opened = true;
  summary.kind = LogKind::kServerLog;
  summary.error = file.Error();
  summary.bytes = file.BytesRead();
  summary.stopped = stopped;
  return summary;
}

FileReadSummary ReadServerLogText(std::string_view text, FrameSink& sink) {
  ServerLogStreamReader reader(sink, {});
  reader.Feed(text);
  reader.Finish();
  FileReadSummary summary = reader.Summary();
  summary.opened = true;
  summary.kind = LogKind::kServerLog;
  summary.bytes = static_cast<int64_t>(text.size());
  return summary;
}

}  // namespace vorsta
