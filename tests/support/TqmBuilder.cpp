/*
 * Assembles a map file in memory for tests. The setters only store magic, version, chunk bytes,
 * directory overrides and a cut length; Build combines them, so the calls may come in any order.
 * Build writes the header, a 64-entry directory of {offset, size} pairs, then the chunks back to
 * back, and finally cuts the result. The static helpers write single records into a chunk's
 * ByteWriter, which Chunk then takes.
 */
#include "tests/support/TqmBuilder.h"

#include <algorithm>
#include <cstring>

TqmBuilder& TqmBuilder::Magic(const std::string& fourBytes)
{
    m_magic = fourBytes;
    return *this;
}

TqmBuilder& TqmBuilder::Version(int32_t version)
{
    m_version = version;
    return *this;
}

TqmBuilder& TqmBuilder::Chunk(int index, const std::vector<uint8_t>& bytes)
{
    // m_order lists each index once; m_chunks always holds the latest bytes given for it.
    if (!m_chunks.count(index))
        m_order.push_back(index);
    m_chunks[index] = bytes;
    return *this;
}

TqmBuilder& TqmBuilder::Entry(int index, int32_t offset, int32_t size)
{
    // Keyed by index, so the last call for an index is the one Build applies.
    m_entries[index] = {offset, size};
    return *this;
}

TqmBuilder& TqmBuilder::Truncate(size_t size)
{
    m_truncate = size;
    return *this;
}

std::vector<uint8_t> TqmBuilder::Build() const
{
    // An index with neither a chunk nor an entry keeps {0, 0}.
    int32_t directory[64][2] = {};
    ByteWriter body;
    // Chunks start after the header: 4 magic + 4 version + 256 zeros + 4 for the 15 + 64 entries
    // of 8 bytes = 780.
    int32_t position = 780;
    for (int index : m_order)
    {
        const std::vector<uint8_t>& bytes = m_chunks.at(index);
        // Positions follow the order of adding, not the index: chunk 2 of 10 bytes added before
        // chunk 0 of 4 gets {780, 10}, and chunk 0 gets {790, 4}.
        directory[index][0] = position;
        directory[index][1] = static_cast<int32_t>(bytes.size());
        body.writeBytes(bytes.data(), bytes.size());
        position += static_cast<int32_t>(bytes.size());
    }
    // Applied after the chunks, so an entry overrides the computed one without moving any chunk
    // bytes.
    for (const auto& [index, entry] : m_entries)
    {
        directory[index][0] = entry.first;
        directory[index][1] = entry.second;
    }

    ByteWriter file;
    // The magic is cut or zero-padded to exactly four bytes, so the version always sits at offset
    // 4.
    file.writeBytes(m_magic.data(), std::min<size_t>(m_magic.size(), 4));
    file.writeZeros(4 - std::min<size_t>(m_magic.size(), 4));
    file.write(m_version);
    file.writeZeros(256);
    file.write(int32_t{15});
    for (const auto& entry : directory)
    {
        file.write(entry[0]);
        file.write(entry[1]);
    }
    file.writeBytes(body.bytes().data(), body.bytes().size());
    std::vector<uint8_t> bytes = file.bytes();
    // The default SIZE_MAX never cuts.
    if (bytes.size() > m_truncate)
        bytes.resize(m_truncate);
    return bytes;
}

std::string TqmBuilder::BuildString() const
{
    std::vector<uint8_t> bytes = Build();
    return std::string(bytes.begin(), bytes.end());
}

void TqmBuilder::Ints(ByteWriter& out, std::initializer_list<int32_t> values)
{
    for (int32_t value : values)
        out.write(value);
}

void TqmBuilder::Floats(ByteWriter& out, std::initializer_list<float> values)
{
    for (float value : values)
        out.write(value);
}

void TqmBuilder::Text(ByteWriter& out, const std::string& text, size_t size)
{
    // Text longer than the field is cut, so the field always takes exactly size bytes.
    size_t length = std::min(text.size(), size);
    out.writeBytes(text.data(), length);
    out.writeZeros(size - length);
}

void TqmBuilder::Face(ByteWriter& out, int32_t firstPoint, int32_t pointCount, const std::string& texture,
                      float uShift)
{
    Ints(out, {firstPoint, pointCount});
    Text(out, texture, 256);
    Ints(out, {16});
    // The eleven floats are the u axis and its shift, the v axis and its shift, then 1, 1 and 0.
    Floats(out, {1, 0, 0, uShift, 0, -1, 0, 0, 1, 1, 0});
}

void TqmBuilder::Group(ByteWriter& out, const std::string& name, int32_t ownIndex, uint8_t visible,
                       std::initializer_list<float> colour, int32_t parent)
{
    Text(out, name, 256);
    Ints(out, {ownIndex});
    out.write(visible);
    // Writes as many floats as the list holds; nothing checks the count.
    Floats(out, colour);
    Ints(out, {parent});
}

void TqmBuilder::Pair(ByteWriter& out, const std::string& key, const std::string& value)
{
    Text(out, key, 256);
    Text(out, value, 256);
}

void TqmBuilder::TerrainFace(ByteWriter& out, int32_t resolution, std::initializer_list<int32_t> firsts,
                             std::initializer_list<int32_t> counts, const std::string& texture)
{
    // Twelve floats: the four corners, three coordinates each.
    Floats(out, {0, 0, 0, 64, 0, 0, 64, 64, 0, 0, 64, 0});
    Ints(out, {resolution});
    // Firsts and counts are written in full, one list after the other, with no length stored
    // before either.
    Ints(out, firsts);
    Ints(out, counts);
    Text(out, texture, 256);
}
