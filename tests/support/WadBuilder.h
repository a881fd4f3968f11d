#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Builds a WAD3 pack in memory: the 12-byte header, the lumps in the order added, then the directory of
// 32-byte entries. A test may state wrong header or entry fields to make a damaged pack.
class WadBuilder
{
public:
    static constexpr char TYPE_DECAL = 0x40;
    static constexpr char TYPE_MIPTEX = 0x43;
    static constexpr char TYPE_PICTURE = 0x42;
    static constexpr char TYPE_FONT = 0x46;

    // The name fills the 16-byte field as given (a 16-byte name has no zero; text after a zero stays),
    // cut to 16 bytes. Answers the entry's index.
    size_t add(const std::string& name, const std::string& bytes, char type = TYPE_MIPTEX);
    // Wrong fields: the header's entry count and directory offset, an entry's file offset and size.
    void setCount(int32_t count) { m_count = count; }
    void setDirectoryOffset(int32_t offset) { m_directoryOffset = offset; }
    void setEntryPlace(size_t index, int32_t offset, int32_t size);

    std::string build() const;

private:
    struct Lump
    {
        std::string name;
        std::string bytes;
        char type;
        std::optional<std::pair<int32_t, int32_t>> place;
    };
    std::vector<Lump> m_lumps;
    std::optional<int32_t> m_count;
    std::optional<int32_t> m_directoryOffset;
};

using WadColour = std::array<uint8_t, 3>;

// A miptex lump: the 40-byte header, the full-size indices (row by row from the top), three smaller
// levels of zeros, the colour count 256 and the palette (missing colours black), then 2 bytes of padding.
std::string MiptexLump(const std::string& name, uint32_t width, uint32_t height,
                       const std::vector<uint8_t>& indices, const std::vector<WadColour>& palette);
// A miptex of the size whose index at each pixel is (x + y * width) mod 256, with the palette colour
// i = (i, 255 - i, i / 2).
std::string PatternMiptexLump(const std::string& name, uint32_t width, uint32_t height);
