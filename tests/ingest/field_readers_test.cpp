#include "ingest/field_readers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace vorsta {
namespace {

FrameBuffer BufferWith(int index, std::vector<uint8_t> bytes) {
  FrameBuffer buffer;
  for (size_t i = 0; i < bytes.size(); ++i) buffer.Store(index + static_cast<int>(i), bytes[i]);
  return buffer;
}

// Reference values from the frame-reader documentation's examples.
TEST(FieldReaders, TypedReadersAreLittleEndian) {
  EXPECT_EQ(ReadS16(BufferWith(40, {0xFF, 0x7F}), 40), 32767);
  EXPECT_EQ(ReadS16(BufferWith(40, {0x00, 0x80}), 40), -32768);
  EXPECT_EQ(ReadS16(BufferWith(40, {0xFF, 0xFF}), 40), -1);
  EXPECT_EQ(ReadU16(BufferWith(40, {0xFF, 0xFF}), 40), 65535);
  EXPECT_EQ(ReadU16(BufferWith(40, {0x34, 0x12}), 40), 4660);
  EXPECT_EQ(ReadU32(BufferWith(29, {0x78, 0x56, 0x34, 0x12}), 29), 305419896u);
}

TEST(FieldReaders, U32DeliversTheWholeUnsignedRange) {
  EXPECT_EQ(ReadU32(BufferWith(29, {0x00, 0x00, 0x00, 0x80}), 29), 2147483648u);
  EXPECT_EQ(ReadU32(BufferWith(29, {0xFF, 0xFF, 0xFF, 0xFF}), 29), 4294967295u);
}

TEST(FieldReaders, FieldsOutsideTheBufferHaveNoValue) {
  const FrameBuffer buffer;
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
  EXPECT_EQ(ReadLittleEndian(bytes, 2, 3, false), 1 - 128 * 256);
  EXPECT_EQ(ReadLittleEndian(bytes, 2, 3, true), 1 + 128 * 256);
  EXPECT_EQ(ReadLittleEndian(bytes, 3, 0, true), 0x80 + 0xFF * 256);  // last 0: up to the end
  EXPECT_EQ(ReadLittleEndian(bytes, 3, 2, true), -1);
  EXPECT_EQ(ReadLittleEndian(bytes, -1, 2, true), -1);
}

TEST(FieldReaders, HexToLong) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {{"A2", 162}, {"a2", 162}, {"0xff", 255}, {"&HFF", 255}, {"&hff", 255}, {"", 0},
                        {"G1", 0},   {"1G", 1},   {" 1", 1},     {"7", 7},      {"0x", 0}};
  for (const Case& c : cases) EXPECT_EQ(HexToLong(c.text), c.value) << c.text;
}

TEST(FieldReaders, ShiftRightBits) {
  EXPECT_EQ(ShiftRightBits(0xA2, 1), 0x51);
  EXPECT_EQ(ShiftRightBits(0x40, 1), 0x20);
  EXPECT_EQ(ShiftRightBits(0x61, 1), 0x30);
  EXPECT_EQ(ShiftRightBits(0x61, 0), 0x61);
  EXPECT_EQ(ShiftRightBits(0x61, -3), 0x61);
  EXPECT_EQ(ShiftRightBits(0xFF, 9), 0);
}

TEST(FieldReaders, DestinationCallCarriesTheSsid) {
  FrameBuffer buffer = BufferWith(2, {0xA2, 0xA8, 0x68, 0xAC, 0xA4, 0xA6, 0x60});
  EXPECT_EQ(DestinationCall(buffer), "QT4VRS");
  buffer.Store(8, 0x66);
  EXPECT_EQ(DestinationCall(buffer), "QT4VRS-3");
  buffer = BufferWith(2, {0x40, 0x86, 0xA2, 0x40, 0x40, 0x40, 0x60});
  EXPECT_EQ(DestinationCall(buffer), "CQ");
}

}  // namespace
}  // namespace vorsta
