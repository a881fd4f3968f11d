/*
 * Assembles an XFNT file from a zero-filled glyph table that glyph calls fill slot by slot, a
 * header carrying the space advance and image offset, and an image that defaults to WhiteImage.
 * The setters return the builder so calls chain, and build leaves the state as it was, so it can
 * run any number of times.
 */
#include "tests/support/XfntBuilder.h"

#include "brgui/XfntLayout.h"
#include "core/common/ByteWriter.h"

#include <cstring>

XfntBuilder::XfntBuilder()
    : m_records(xfnt::GLYPH_COUNT * xfnt::GLYPH_RECORD_SIZE, '\0'), m_image(WhiteImage())
{
}

XfntBuilder& XfntBuilder::spaceAdvance(uint8_t advance)
{
    m_spaceAdvance = advance;
    return *this;
}

XfntBuilder& XfntBuilder::glyph(unsigned char code, int8_t xOffset, int16_t width, int16_t height,
                                uint8_t advance)
{
    ByteWriter record;
    record.write(xOffset);
    record.write(uint8_t(0));
    record.write(width);
    record.write(height);
    record.write(advance);
    record.write(uint8_t(0));
    for (float coordinate : {0.0f, 0.0f, 1.0f, 1.0f})
        record.write(coordinate);
    // Each code owns the slot at code times the record size, so a second call for the same code
    // replaces the first.
    memcpy(&m_records[code * xfnt::GLYPH_RECORD_SIZE], record.bytes().data(), xfnt::GLYPH_RECORD_SIZE);
    return *this;
}

XfntBuilder& XfntBuilder::image(const std::string& bytes)
{
    m_image = bytes;
    return *this;
}

XfntBuilder& XfntBuilder::imageOffset(uint32_t offset)
{
    m_imageOffset = offset;
    return *this;
}

std::string XfntBuilder::build() const
{
    ByteWriter file;
    file.writeBytes(xfnt::MAGIC, sizeof(xfnt::MAGIC));
    file.write(uint32_t(0));
    file.write(m_spaceAdvance);
    file.writeBytes("\0\0\0", 3);
    // An offset of -1 means none was set, and the header then points just past the glyph table,
    // where the image is written.
    file.write(uint32_t(m_imageOffset >= 0 ? uint32_t(m_imageOffset) : xfnt::GLYPH_TABLE_END));
    file.write(uint64_t(0));
    file.writeBytes(m_records.data(), m_records.size());
    file.writeBytes(m_image.data(), m_image.size());
    return std::string(file.bytes().begin(), file.bytes().end());
}

std::string XfntBuilder::WhiteImage()
{
    ByteWriter block;
    block.writeBytes("XRAW", 4);
    block.write(uint16_t(4));
    block.write(uint16_t(4));
    block.write(uint8_t(32));
    for (int i = 0; i < 4 * 4 * 4; ++i)
        block.write(uint8_t(255));
    return std::string(block.bytes().begin(), block.bytes().end());
}
