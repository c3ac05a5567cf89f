#include "ingest/server_log_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "ingest/block_file.h"
#include "ingest/field_readers.h"

namespace vorsta {

namespace {

constexpr size_t kTimeLength = 19;
constexpr size_t kHexStart = 20;
// The AX.25 header of a VORSTA beacon: QT4VRS (SSID 0) <- CQ (SSID 0, last address), UI frame.
constexpr std::string_view kBeaconHeader = "A2A868ACA4A66086A240404040E103";
// Byte 24 of the frame buffer is the 23rd byte of the hex text.
constexpr size_t kBeaconMarkPairs = FrameBuffer::kBeaconMarkIndex - 1;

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
  state_.frame_time_text.assign(line.substr(0, kTimeLength));
  state_.frame_time_text.append(" UTC");

  const std::string_view hex = line.size() > kHexStart ? line.substr(kHexStart) : std::string_view{};
  // One store per hex digit but the last, each from the pair at twice its number: so an odd last
  // digit is a byte of its own, and the positions up to the text's length past the pairs become 0.
  // Positions past 512 do not exist.
  const size_t passes = hex.empty() ? 0 : std::min(hex.size() - 1, size_t{FrameBuffer::kSize - 1});
  const size_t whole_pairs = std::min(passes, hex.size() / 2);
  FrameBuffer& buffer = state_.frame_buffer;
  for (size_t i = 1; i <= whole_pairs; ++i) buffer.Store(static_cast<int>(i + 1), PairValue(&hex[2 * i - 2]));
  for (size_t i = whole_pairs + 1; i <= passes; ++i) {
    const size_t at = 2 * i - 2;
    const uint8_t value = at < hex.size() ? static_cast<uint8_t>(HexToLong(hex.substr(at, 2))) : 0;
    buffer.Store(static_cast<int>(i + 1), value);
  }

  const size_t pairs = hex.size() / 2;
  if (pairs < kBeaconMarkPairs || !hex.starts_with(kBeaconHeader)) return;
  if (buffer.At(FrameBuffer::kBeaconMarkIndex) != 3) return;
  ++summary_.beacons;
  const int frame_end = static_cast<int>(std::min(pairs + 1, size_t{FrameBuffer::kSize}));
  if (!listener_.OnBeacon(state_, frame_end)) ++summary_.records_dropped;
}

ServerLogStreamReader::ServerLogStreamReader(IngestState& state, ReadListener& listener)
    : state_(state), listener_(listener) {}

void ServerLogStreamReader::Feed(std::string_view text) {
  if (after_cr_ && !text.empty()) {
    if (text.front() == '\n') text.remove_prefix(1);
    after_cr_ = false;
  }
  while (!text.empty()) {
    const size_t end = LineEnd(text);
    if (end == text.size()) {
      partial_.append(text);
      return;
    }
    if (partial_.empty()) {
      ReadLine(text.substr(0, end));
    } else {
      partial_.append(text.substr(0, end));
      ReadLine(partial_);
      partial_.clear();
    }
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
  if (!partial_.empty()) ReadLine(partial_);
  partial_.clear();
  after_cr_ = false;
}

FileReadSummary ReadServerLog(const std::string& path, IngestState& state, ReadListener& listener) {
  FileReadSummary summary;
  summary.path = path;
  BlockFile file(path);
  if (!file.IsOpen()) {
    summary.error = file.Error();
    return summary;
  }
  ServerLogStreamReader reader(state, listener);
  for (auto block = file.NextBlock(); !block.empty(); block = file.NextBlock()) {
    reader.Feed(AsText(block));
    listener.OnProgress(file.BytesRead(), file.Size());
  }
  if (file.Error().empty()) reader.Finish();
  summary = reader.Summary();
  summary.path = path;
  summary.opened = true;
  summary.error = file.Error();
  summary.bytes = file.BytesRead();
  return summary;
}

FileReadSummary ReadServerLogText(std::string_view text, IngestState& state, ReadListener& listener) {
  ServerLogStreamReader reader(state, listener);
  reader.Feed(text);
  reader.Finish();
  FileReadSummary summary = reader.Summary();
  summary.opened = true;
  summary.bytes = static_cast<int64_t>(text.size());
  return summary;
}

}  // namespace vorsta
