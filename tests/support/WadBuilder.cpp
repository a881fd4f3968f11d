/*
 * Build writes the 12-byte header, the lump bytes back to back in the order add stored them, then
 * one 32-byte directory entry per lump. The header's count and directory offset and each entry's
 * offset and size are computed unless the setters stored others. MiptexLump packs one texture
 * lump, and PatternMiptexLump feeds it a fixed pattern.
 */
#include "tests/support/WadBuilder.h"

#include "core/common/ByteWriter.h"

size_t WadBuilder::add(const std::string& name, const std::string& bytes, char type)
{
    // The name is cut to 16 bytes here, so build's zero fill of 16 minus its length never goes
    // below zero.
    m_lumps.push_back({name.substr(0, 16), bytes, type, std::nullopt});
    return m_lumps.size() - 1;
}

void WadBuilder::setEntryPlace(size_t index, int32_t offset, int32_t size)
{
    m_lumps[index].place = std::make_pair(offset, size);
}

std::string WadBuilder::build() const
{
    ByteWriter out;
    // Lumps start right after the 12-byte header and the directory follows them, so lumps of 100
    // and 50 bytes put it at 162.
    size_t directoryOffset = 12;
    for (const Lump& lump : m_lumps)
        directoryOffset += lump.bytes.size();
    out.writeBytes("WAD3", 4);
    out.write(m_count.value_or(static_cast<int32_t>(m_lumps.size())));
    out.write(m_directoryOffset.value_or(static_cast<int32_t>(directoryOffset)));
    for (const Lump& lump : m_lumps)
        out.writeBytes(lump.bytes.data(), lump.bytes.size());
    int32_t offset = 12;
    for (const Lump& lump : m_lumps)
    {
        // A stored place replaces only the first two fields; the third is still the lump's real
        // length.
        auto [entryOffset, entrySize] =
            lump.place.value_or(std::make_pair(offset, int32_t(lump.bytes.size())));
        out.write(entryOffset);
        out.write(entrySize);
        out.write(static_cast<int32_t>(lump.bytes.size()));
        out.write(lump.type);
        out.write(char(0)); // not compressed
        out.write(int16_t(0));
        out.writeBytes(lump.name.data(), lump.name.size());
        out.writeZeros(16 - lump.name.size());
        offset += static_cast<int32_t>(lump.bytes.size());
    }
    return std::string(out.bytes().begin(), out.bytes().end());
}

std::string MiptexLump(const std::string& name, uint32_t width, uint32_t height,
                       const std::vector<uint8_t>& indices, const std::vector<WadColour>& palette)
{
    const uint32_t n = width * height;
    ByteWriter out;
    std::string field = name.substr(0, 16);
    out.writeBytes(field.data(), field.size());
    out.writeZeros(16 - field.size());
    out.write(width);
    out.write(height);
    // Offsets count from the lump start, past the 40-byte header: a 16 x 16 texture (n = 256)
    // gives 40, 296, 360 and 376.
    uint32_t offset = 40;
    for (uint32_t level : {n, n / 4, n / 16, n / 64})
    {
        out.write(offset);
        offset += level;
    }
    out.writeBytes(indices.data(), indices.size());
    out.writeZeros(n / 4 + n / 16 + n / 64);
    out.write(int16_t(256));
    for (size_t i = 0; i < 256; ++i)
    {
        WadColour colour = i < palette.size() ? palette[i] : WadColour{0, 0, 0};
        out.writeBytes(colour.data(), 3);
    }
    out.writeZeros(2);
    return std::string(out.bytes().begin(), out.bytes().end());
}

std::string PatternMiptexLump(const std::string& name, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> indices(size_t(width) * height);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint8_t>(i % 256);
    std::vector<WadColour> palette(256);
    for (size_t i = 0; i < 256; ++i)
        palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
    return MiptexLump(name, width, height, indices, palette);
}
