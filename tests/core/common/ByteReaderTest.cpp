/*
 * Round trip between ByteWriter, which appends little-endian values and raw bytes, and ByteReader,
 * which reads them back in order. A read returns an empty optional when too few bytes remain, and
 * the position does not move. sub gives a reader over an offset and size that must lie inside the
 * bytes.
 */
#include "core/common/ByteReader.h"
#include "core/common/ByteWriter.h"

#include <cstdint>
#include <gtest/gtest.h>

TEST(ByteReader, ReadsWhatTheWriterWrote)
{
    ByteWriter writer;
    writer.write<int32_t>(-2);
    writer.write<uint16_t>(0xBEEF);
    writer.write<float>(1.5f);
    writer.writeBytes("XRAW", 4);
    // The sizes are 4 + 2 + 4 + 4 = 14 bytes. Byte 4, right after the int32, is the low byte of
    // 0xBEEF.
    EXPECT_EQ(writer.bytes().size(), 14u);
    EXPECT_EQ(writer.bytes()[4], 0xEF); // little-endian

    ByteReader reader(writer.bytes().data(), writer.bytes().size());
    EXPECT_EQ(reader.read<int32_t>(), -2);
    EXPECT_EQ(reader.read<uint16_t>(), 0xBEEF);
    EXPECT_EQ(reader.read<float>(), 1.5f);
    char tag[4];
    EXPECT_TRUE(reader.readBytes(tag, 4));
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_EQ(reader.read<uint8_t>(), std::nullopt);
}

TEST(ByteReader, ShortReadFailsAndKeepsTheCursor)
{
    const uint8_t bytes[] = {1, 2, 3};
    ByteReader reader(bytes, sizeof(bytes));
    EXPECT_EQ(reader.read<uint16_t>(), 0x0201);
    // Only one byte remains, so the four-byte read fails. The position stays at 2 and the last
    // byte can still be read.
    EXPECT_EQ(reader.read<uint32_t>(), std::nullopt);
    EXPECT_EQ(reader.position(), 2u);
    EXPECT_EQ(reader.read<uint8_t>(), 3);
}

TEST(ByteReader, SubBlockMustLieInside)
{
    const uint8_t bytes[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    ByteReader reader(bytes, sizeof(bytes));

    auto block = reader.sub(12, 4);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->read<uint8_t>(), 12);
    EXPECT_EQ(block->size(), 4u);
    // A zero-size block starting exactly at the end is accepted.
    EXPECT_TRUE(reader.sub(16, 0));

    struct Case
    {
        uint64_t offset;
        uint64_t size;
    };
    // {12, 5} runs one byte past the end, and {17, 0} starts past it. The UINT64_MAX offsets and
    // sizes, and -1 as a uint64, would wrap if added to the other value, yet each must be refused.
    const Case outside[] = {
        {12, 5}, {17, 0}, {UINT64_MAX, 2}, {2, UINT64_MAX}, {static_cast<uint64_t>(int64_t{-1}), 1}};
    for (const Case& c : outside)
        EXPECT_FALSE(reader.sub(c.offset, c.size)) << c.offset << " " << c.size;
}
