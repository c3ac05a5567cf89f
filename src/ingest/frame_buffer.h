// The one received frame being tested and decoded: 512 bytes, indexed 1..512 like the frame layout
// (1 KISS command byte, 2..17 AX.25 header, 18.. information field). Never cleared: a frame overwrites
// only the positions it occupies. Access outside 1..512 stores nothing and reads 0.
#pragma once

#include <array>
#include <cstdint>

namespace vorsta {

class FrameBuffer {
 public:
  static constexpr int kSize = 512;
  // First index of the AX.25 information field, and the byte both readers require to be 3.
  static constexpr int kInfoFieldIndex = 18;
  static constexpr int kBeaconMarkIndex = 24;

  static constexpr bool InRange(int index) { return index >= 1 && index <= kSize; }

  uint8_t At(int index) const { return InRange(index) ? bytes_[static_cast<size_t>(index - 1)] : 0; }

  // Returns false (and stores nothing) for an index outside 1..512.
  bool Store(int index, uint8_t value) {
    if (!InRange(index)) return false;
    bytes_[static_cast<size_t>(index - 1)] = value;
    return true;
  }

  const std::array<uint8_t, kSize>& Bytes() const { return bytes_; }

 private:
  std::array<uint8_t, kSize> bytes_{};
};

}  // namespace vorsta
