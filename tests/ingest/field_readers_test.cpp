/*
 * Checks the little-endian field readers, HexToLong and FrameBuffer against hand-built frames.
 * Frame bytes are addressed by position, with position 2 holding the first frame byte. FrameWith
 * and BufferWith place test bytes at a chosen position inside an otherwise zero frame. Typed
 * readers return an empty optional when the field would reach outside the positions a buffer
 * covers.
 */
#include "ingest/field_readers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace vorsta {
namespace {

// A whole 511-byte frame (indices 2..512), zero but for the bytes placed from index on.
std::vector<uint8_t> FrameWith(int index, std::vector<uint8_t> bytes) {
  std::vector<uint8_t> frame(FrameBuffer::kSize - 1, 0);
  // Position index lands at element index - 2, so position 40 writes bytes[0] to element 38; the
  // placed bytes must stay within positions 2 to 512.
  for (size_t i = 0; i < bytes.size(); ++i) frame[static_cast<size_t>(index - 2) + i] = bytes[i];
  return frame;
}

// A frame that reads as a FrameBuffer for as long as the expression that made it.
struct TestFrame {
  std::vector<uint8_t> bytes;
  // Each conversion builds a FrameBuffer from the held bytes, and the temporary returned by
  // BufferWith keeps them alive to the end of the reader call that uses it.
  operator FrameBuffer() const { return FrameBuffer(bytes); }  // NOLINT: implicit on purpose
};

TestFrame BufferWith(int index, std::vector<uint8_t> bytes) { return {FrameWith(index, std::move(bytes))}; }

// Reference values from the frame-reader documentation's examples.
TEST(FieldReaders, TypedReadersAreLittleEndian) {
  // Low byte first: FF 7F is 0x7FFF = 32767, 00 80 is 0x8000 read as -32768, and 34 12 is 0x1234 =
  // 4660.
  EXPECT_EQ(ReadS16(BufferWith(40, {0xFF, 0x7F}), 40), 32767);
  EXPECT_EQ(ReadS16(BufferWith(40, {0x00, 0x80}), 40), -32768);
  EXPECT_EQ(ReadS16(BufferWith(40, {0xFF, 0xFF}), 40), -1);
  EXPECT_EQ(ReadU16(BufferWith(40, {0xFF, 0xFF}), 40), 65535);
  EXPECT_EQ(ReadU16(BufferWith(40, {0x34, 0x12}), 40), 4660);
  EXPECT_EQ(ReadU32(BufferWith(29, {0x78, 0x56, 0x34, 0x12}), 29), 305419896u);
}

TEST(FieldReaders, U32DeliversTheWholeUnsignedRange) {
  // 0x80000000 = 2147483648 lies above the int32 range, so ReadU32 must give it back without a
  // sign.
  EXPECT_EQ(ReadU32(BufferWith(29, {0x00, 0x00, 0x00, 0x80}), 29), 2147483648u);
  EXPECT_EQ(ReadU32(BufferWith(29, {0xFF, 0xFF, 0xFF, 0xFF}), 29), 4294967295u);
}

TEST(FieldReaders, FieldsOutsideTheBufferHaveNoValue) {
  const std::vector<uint8_t> frame = FrameWith(2, {});
  const FrameBuffer buffer(frame);
  // A U16 at 511 uses positions 511 and 512, the last; one at 512 would need 513. A U32 likewise
  // fits at 509 but not at 510.
  EXPECT_FALSE(ReadU16(buffer, 0));
  EXPECT_FALSE(ReadS16(buffer, 512));
  EXPECT_TRUE(ReadU16(buffer, 511));
  EXPECT_FALSE(ReadU32(buffer, 510));
  EXPECT_TRUE(ReadU32(buffer, 509));
}

TEST(FieldReaders, ReadLittleEndianSignsOnlyTheLastByte) {
  const std::array<uint8_t, 4> bytes{0xFF, 0x01, 0x80, 0xFF};
  EXPECT_EQ(ReadLittleEndian(bytes, 1, 1, false), 255);  // a single byte is never negative
  EXPECT_EQ(ReadLittleEndian(bytes, 1, 2, false), 511);
  // Positions are 1-based and inclusive: 2..3 picks 01 80, and with the flag false the last byte
  // is -128, giving 1 + (-128)*256.
  EXPECT_EQ(ReadLittleEndian(bytes, 2, 3, false), 1 - 128 * 256);
  EXPECT_EQ(ReadLittleEndian(bytes, 2, 3, true), 1 + 128 * 256);
  EXPECT_EQ(ReadLittleEndian(bytes, 3, 0, true), 0x80 + 0xFF * 256);  // last 0: up to the end
  // A first position after the last, or below 1, yields -1.
  EXPECT_EQ(ReadLittleEndian(bytes, 3, 2, true), -1);
  EXPECT_EQ(ReadLittleEndian(bytes, -1, 2, true), -1);
}

TEST(FieldReaders, HexToLong) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // The 0x and &H prefixes work in either case, a leading space is passed over, and reading stops
  // at the first non-hex character, so 1G is 1 and G1 is 0.
  const Case cases[] = {{"A2", 162}, {"a2", 162}, {"0xff", 255}, {"&HFF", 255}, {"&hff", 255}, {"", 0},
                        {"G1", 0},   {"1G", 1},   {" 1", 1},     {"7", 7},      {"0x", 0}};
  for (const Case& c : cases) EXPECT_EQ(HexToLong(c.text), c.value) << c.text;
}

TEST(FieldReaders, FrameBufferReadsZeroOutsideTheFrame) {
  const std::vector<uint8_t> frame = {0x11, 0x22, 0x33};
  const FrameBuffer buffer(frame);
  EXPECT_EQ(buffer.FrameEnd(), 4);
  EXPECT_EQ(buffer.At(1), 0) << "the KISS command byte is no part of the frame";
  EXPECT_EQ(buffer.At(2), 0x11);
  EXPECT_EQ(buffer.At(4), 0x33);
  EXPECT_EQ(buffer.At(5), 0);
  EXPECT_FALSE(ReadU16(buffer, 4).has_value() && *ReadU16(buffer, 4) != 0x33);
  const std::vector<uint8_t> long_frame(600, 0xAB);
  // FrameEnd stops at kSize for a longer frame, and positions past it read zero.
  EXPECT_EQ(FrameBuffer(long_frame).FrameEnd(), FrameBuffer::kSize);
  EXPECT_EQ(FrameBuffer(long_frame).At(513), 0);
}

}  // namespace
}  // namespace vorsta
