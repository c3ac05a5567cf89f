// Writes the beacon frames of the direwolf end-to-end test twice: as monitor-format lines for
// gen_packets ("CQ>QT4VRS:" and the information field, <0xNN> for a byte that cannot stand as it is)
// and as a KISS log of the same frames, whose CSV is what the live session must give.
// usage: vorsta_direwolf_frames COUNT MONITOR_FILE KISS_FILE
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "decode/beacon_layout.h"
#include "support/beacon_encoder.h"

namespace {

// gen_packets reads a line into a buffer of 400 characters, its line end included.
constexpr size_t kMaxLineLength = 399;

// Bytes that cannot stand in a monitor line: NUL, the line end, the "<" that opens an escape, and
// everything outside printable ASCII. The rest must stay raw, or the line grows too long.
bool NeedsEscape(uint8_t b) { return b < 0x20 || b > 0x7E || b == '<'; }

std::string MonitorLine(const std::vector<uint8_t>& info) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string line = "CQ>QT4VRS:";
  for (const uint8_t b : info) {
    if (NeedsEscape(b)) {
      line += "<0x";
      line.push_back(kHex[b >> 4]);
      line.push_back(kHex[b & 0x0F]);
      line.push_back('>');
    } else {
      line.push_back(static_cast<char>(b));
    }
  }
  return line;
}

// Raw values whose bytes are printable, with a few KISS special bytes (FEND, FESC), a NUL and a
// line feed placed in each beacon, so that direwolf's escaping and ours are both exercised.
vorsta::BeaconRawValues RandomPrintableBeacon(std::mt19937& random, int number) {
  std::uniform_int_distribution<int> printable(0x20, 0x7E);
  vorsta::BeaconRawValues raw{};
  for (const vorsta::BeaconField& field : vorsta::kBeaconLayout) {
    uint64_t value = 0;
    for (int b = vorsta::FieldWidth(field.reader) - 1; b >= 0; --b) {
      int byte = printable(random);
      if (byte == '<') byte = '>';
      value = (value << 8) | static_cast<uint64_t>(byte);
    }
    raw[static_cast<size_t>(field.channel)] = static_cast<int64_t>(value);
  }
  static constexpr uint8_t kSpecial[] = {0xC0, 0xDB, 0x00, 0x0A};
  for (int i = 0; i < 4; ++i) {
    auto& value = raw[static_cast<size_t>((number * 13 + i * 29) % vorsta::kBeaconChannelCount)];
    value = static_cast<int64_t>((static_cast<uint64_t>(value) & ~uint64_t{0xFF}) | kSpecial[i]);
  }
  return raw;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 0;
  if (argc == 4) std::from_chars(argv[1], argv[1] + std::char_traits<char>::length(argv[1]), count);
  if (argc != 4 || count < 1) {
    std::cerr << "usage: vorsta_direwolf_frames COUNT MONITOR_FILE KISS_FILE\n";
    return 2;
  }
  std::ofstream monitor(argv[2], std::ios::binary);
  std::ofstream kiss(argv[3], std::ios::binary);
  std::mt19937 random(2024);
  for (int n = 0; n < count; ++n) {
    const vorsta::BeaconRawValues raw = RandomPrintableBeacon(random, n);
    const std::string line = MonitorLine(vorsta::EncodeInfoField(raw));
    if (line.size() > kMaxLineLength) {
      std::cerr << "vorsta_direwolf_frames: beacon " << n + 1 << " needs " << line.size()
                << " characters, gen_packets reads " << kMaxLineLength << "\n";
      return 1;
    }
    monitor << line << '\n';
    const std::vector<uint8_t> frame = vorsta::EncodeKissFrame(vorsta::EncodeBeaconFrame(raw));
    kiss.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
  }
  monitor.close();
  kiss.close();
  if (!monitor || !kiss) {
    std::cerr << "vorsta_direwolf_frames: cannot write " << argv[2] << " or " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
