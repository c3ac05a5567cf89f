/*
 * Turns raw bytes and text into numbers: a little-endian integer of any width, built in a double
 * over 1-based indices, and hexadecimal text folded into 32 bits.
 */
#include "ingest/field_readers.h"

namespace vorsta {

double ReadLittleEndian(std::span<const uint8_t> bytes, int first, int last, bool is_unsigned) {
  const int upper = static_cast<int>(bytes.size());
  if (last <= 0) last = upper;
  if (first > last || first < 0) return -1;
  // Indices outside 1..size read as 0, so a field that runs past the span is padded with zero
  // bytes.
  auto byte_at = [&](int i) -> double {
    return (i >= 1 && i <= upper) ? bytes[static_cast<size_t>(i - 1)] : 0;
  };
  double value = byte_at(first);
  double weight = 1;
  for (int i = first + 1; i <= last; ++i) {
    weight *= 256;
    const double b = byte_at(i);
    // Only the top byte is signed: the bytes FF FF over 1..2 give 255 + (255 - 256) * 256 = -1.
    if (i == last && b > 127 && !is_unsigned) {
      value += (b - 256) * weight;
    } else {
      value += b * weight;
    }
  }
  return value;
}

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsIgnoredBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

int32_t HexToLong(std::string_view text) {
  if (text.size() >= 2) {
    const char a = Upper(text[0]);
    const char b = Upper(text[1]);
    if ((a == '0' && b == 'X') || (a == '&' && b == 'H')) text.remove_prefix(2);
  }
  // Longer texts keep the low 32 bits: only two-digit pairs reach this from the readers.
  uint32_t value = 0;
  for (const char c : text) {
    if (IsIgnoredBlank(c)) continue;
    const int digit = HexDigitValue(c);
    // Reading stops at the first non-digit, so "1G2" gives 1.
    if (digit < 0) break;
    value = (value << 4) | static_cast<uint32_t>(digit);
  }
  // Values above 7FFFFFFF wrap to negative: "FFFFFFFF" gives -1.
  return static_cast<int32_t>(value);
}

}  // namespace vorsta
