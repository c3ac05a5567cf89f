#include "archive/column_pack.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace vorsta {

namespace {

// Value tags: missing, a whole number of 10^-s units (s = 0..4), a binary fraction, the raw bytes.
constexpr uint8_t kMissingTag = 0;
constexpr uint8_t kDecimalTag = 1;  // 1..5
constexpr int kMaxDecimalScale = 4;
constexpr uint8_t kBinaryTag = 6;
constexpr uint8_t kRawTag = 7;

constexpr double kPowersOfTen[] = {1, 10, 100, 1000, 10000};
// Integers beyond 2^53 are not all doubles; keeping k below it keeps the division exact to reason about.
constexpr double kExactIntegerLimit = 9007199254740992.0;
// Far more than the rounding of value * 10^s can move the product (two ulps), far less than the
// distance of a value with more decimals from a whole number of units.
constexpr double kNearInteger = 1e-12;

uint64_t ZigZag(int64_t value) {
  return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
}
int64_t UnZigZag(uint64_t value) {
  return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1);
}

// Writes into room the caller has made, so that a column of values costs one resize of the text.
class Writer {
 public:
  // A varint of 64 bits takes ten bytes.
  static constexpr size_t kMaxVarint = 10;

  explicit Writer(char* at) : at_(at) {}
  void Byte(uint8_t value) { *at_++ = static_cast<char>(value); }
  void Varint(uint64_t value) {
    while (value >= 0x80) {
      Byte(static_cast<uint8_t>((value & 0x7F) | 0x80));
      value >>= 7;
    }
    Byte(static_cast<uint8_t>(value));
  }
  char* At() const { return at_; }

 private:
  char* at_;
};

// Makes room for at most `most` bytes after the text, writes them, and cuts the text to what was written.
template <typename Write>
void AppendUpTo(std::string& out, size_t most, Write&& write) {
  const size_t start = out.size();
  out.resize(start + most);
  Writer writer(out.data() + start);
  write(writer);
  out.resize(static_cast<size_t>(writer.At() - out.data()));
}

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool Varint(uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (pos_ >= bytes_.size()) return false;
      const uint8_t byte = bytes_[pos_++];
      value |= static_cast<uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return true;
    }
    return false;
  }
  bool Byte(uint8_t& value) {
    if (pos_ >= bytes_.size()) return false;
    value = bytes_[pos_++];
    return true;
  }
  bool Raw(double& value) {
    if (bytes_.size() - pos_ < 8) return false;
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes_[pos_ + static_cast<size_t>(i)];
    pos_ += 8;
    value = std::bit_cast<double>(bits);
    return true;
  }
  bool AtEnd() const { return pos_ == bytes_.size(); }
  // A count cannot exceed the bytes left: each entry takes at least one.
  bool Plausible(uint64_t count) const { return count <= bytes_.size() - pos_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

double DecimalValue(int64_t k, int scale) { return static_cast<double>(k) / kPowersOfTen[scale]; }

// The longest form: the tag, a binary fraction's shift and a varint.
constexpr size_t kMaxPackedValue = 2 + Writer::kMaxVarint;

void PackValue(double value, Writer& out) {
  if (std::isnan(value)) {
    out.Byte(kMissingTag);
    return;
  }
  // A whole number of 10^-s units for some s is also one of the smallest units: a value that is not
  // (a calibrated temperature, an ADC fraction) skips the decimal forms in one test.
  const double smallest_units = value * kPowersOfTen[kMaxDecimalScale];
  const bool decimal =
      !(std::fabs(smallest_units) < kExactIntegerLimit) ||
      std::fabs(smallest_units - std::nearbyint(smallest_units)) <= kNearInteger * std::fabs(smallest_units);
  if (std::isfinite(value)) {
    for (int scale = 0; decimal && scale <= kMaxDecimalScale; ++scale) {
      const double scaled = value * kPowersOfTen[scale];
      if (!(std::fabs(scaled) < kExactIntegerLimit)) break;
      const auto k = static_cast<int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
      // k / 10^s rounds to the value only when the product lies within a few ulps of k: a product
      // farther off (a calibrated temperature, an ADC fraction) is passed over without the division.
      if (std::fabs(scaled - static_cast<double>(k)) > kNearInteger * std::fabs(scaled)) continue;
      if (SameBits(DecimalValue(k, scale), value)) {
        out.Byte(static_cast<uint8_t>(kDecimalTag + scale));
        out.Varint(ZigZag(k));
        return;
      }
    }
    // A fraction of a power of two, as the conversions of ADC counts give: mantissa and exponent.
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const auto biased_exponent = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased_exponent != 0) {
      uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
      const int zeros = std::countr_zero(mantissa);
      mantissa >>= zeros;
      const int shift = 1075 - biased_exponent - zeros;
      if (shift > 0 && shift <= 255 && mantissa < (uint64_t{1} << 35)) {
        const auto k = static_cast<int64_t>(mantissa);
        out.Byte(kBinaryTag);
        out.Byte(static_cast<uint8_t>(shift));
        out.Varint(ZigZag(value < 0 ? -k : k));
        return;
      }
    }
  }
  out.Byte(kRawTag);
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) out.Byte(static_cast<uint8_t>((bits >> (8 * i)) & 0xFF));
}

bool UnpackValue(Reader& reader, double& value) {
  uint8_t tag = 0;
  if (!reader.Byte(tag)) return false;
  if (tag == kMissingTag) {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (tag >= kDecimalTag && tag <= kDecimalTag + kMaxDecimalScale) {
    uint64_t k = 0;
    if (!reader.Varint(k)) return false;
    value = DecimalValue(UnZigZag(k), tag - kDecimalTag);
    return true;
  }
  if (tag == kBinaryTag) {
    uint8_t shift = 0;
    uint64_t k = 0;
    if (!reader.Byte(shift) || !reader.Varint(k)) return false;
    value = std::ldexp(static_cast<double>(UnZigZag(k)), -static_cast<int>(shift));
    return true;
  }
  if (tag == kRawTag) return reader.Raw(value);
  return false;
}

}  // namespace

void PackBeacons(std::span<const PeriodBeacon> beacons, std::string& out) {
  AppendUpTo(out, Writer::kMaxVarint * (1 + 2 * beacons.size()) + beacons.size(), [&](Writer& writer) {
    writer.Varint(beacons.size());
    int64_t id = 0;
    int64_t time = 0;
    for (const PeriodBeacon& beacon : beacons) {
      // Wrapping differences: any pair of ids and times packs and unpacks exactly.
      writer.Varint(
          ZigZag(static_cast<int64_t>(static_cast<uint64_t>(beacon.id) - static_cast<uint64_t>(id))));
      writer.Varint(
          ZigZag(static_cast<int64_t>(static_cast<uint64_t>(beacon.time) - static_cast<uint64_t>(time))));
      writer.Byte(static_cast<uint8_t>(beacon.time_source));
      id = beacon.id;
      time = beacon.time;
    }
  });
}

std::optional<std::vector<PeriodBeacon>> UnpackBeacons(std::span<const uint8_t> bytes) {
  Reader reader(bytes);
  uint64_t count = 0;
  if (!reader.Varint(count) || !reader.Plausible(count)) return std::nullopt;
  std::vector<PeriodBeacon> beacons(count);
  uint64_t id = 0;
  uint64_t time = 0;
  for (PeriodBeacon& beacon : beacons) {
    uint64_t id_step = 0;
    uint64_t time_step = 0;
    uint8_t source = 0;
    if (!reader.Varint(id_step) || !reader.Varint(time_step) || !reader.Byte(source)) return std::nullopt;
    if (source > static_cast<uint8_t>(TimeSource::kNone)) return std::nullopt;
    id += static_cast<uint64_t>(UnZigZag(id_step));
    time += static_cast<uint64_t>(UnZigZag(time_step));
    beacon = {static_cast<int64_t>(id), static_cast<int64_t>(time), static_cast<TimeSource>(source)};
  }
  if (!reader.AtEnd()) return std::nullopt;
  return beacons;
}

std::optional<uint64_t> PackedBeaconCount(std::span<const uint8_t> first_bytes) {
  Reader reader(first_bytes);
  uint64_t count = 0;
  if (!reader.Varint(count)) return std::nullopt;
  return count;
}

void PackValues(std::span<const double> values, std::string& out) {
  AppendUpTo(out, Writer::kMaxVarint + kMaxPackedValue * values.size(), [&](Writer& writer) {
    writer.Varint(values.size());
    for (const double value : values) PackValue(value, writer);
  });
}

bool UnpackValues(std::span<const uint8_t> bytes, std::vector<double>& out) {
  out.clear();
  Reader reader(bytes);
  uint64_t count = 0;
  if (!reader.Varint(count) || !reader.Plausible(count)) return false;
  out.resize(count);
  for (double& value : out) {
    if (!UnpackValue(reader, value)) return false;
  }
  return reader.AtEnd();
}

}  // namespace vorsta
