// The received frame as the beacon decoder reads its fields: indices 1..512 like the frame layout
// (1 the KISS command byte, 2..17 the AX.25 header, 18.. the information field). A view of the
// frame's AX.25 bytes: index 1, and every index past the frame's end or outside 1..512, reads 0.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vorsta {

class FrameBuffer {
 public:
  static constexpr int kSize = 512;
  // Index of the first AX.25 byte (the KISS command byte comes before it).
  static constexpr int kFirstFrameIndex = 2;
  // The byte a VORSTA beacon holds 3 at.
  static constexpr int kBeaconMarkIndex = 24;

  static constexpr bool InRange(int index) { return index >= 1 && index <= kSize; }

  // Bytes beyond index 512 do not exist for the decoder.
  explicit FrameBuffer(std::span<const uint8_t> frame)
      : frame_(frame.first(std::min(frame.size(), size_t{kSize - kFirstFrameIndex + 1}))) {}

  uint8_t At(int index) const {
    const auto offset = static_cast<size_t>(index - kFirstFrameIndex);
    return index >= kFirstFrameIndex && offset < frame_.size() ? frame_[offset] : 0;
  }

  // The last index that holds a byte of the frame (1 for an empty frame).
  int FrameEnd() const { return static_cast<int>(frame_.size()) + kFirstFrameIndex - 1; }

 private:
  std::span<const uint8_t> frame_;
};

}  // namespace vorsta
