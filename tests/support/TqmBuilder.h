#pragma once

#include "core/common/ByteWriter.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// Builds map files byte by byte for tests: the 780-byte header with magic, version and the value 15,
// the directory, then the chunks in the order they were added, each right after the previous one.
// A damaged file is a valid one plus one call: another magic or version, a chunk's records changed,
// or a directory entry overwritten.
class TqmBuilder
{
public:
    TqmBuilder& Magic(const std::string& fourBytes);
    TqmBuilder& Version(int32_t version);
    // Places the chunk after the chunks before it; its entry takes {position, size} (size 0 for an
    // empty chunk). Adding an index again replaces its bytes and keeps its place.
    TqmBuilder& Chunk(int index, const std::vector<uint8_t>& bytes);
    TqmBuilder& Chunk(int index, const ByteWriter& bytes) { return Chunk(index, bytes.bytes()); }
    TqmBuilder& EmptyChunk(int index) { return Chunk(index, std::vector<uint8_t>()); }
    // Overwrites a directory entry after the chunks are placed.
    TqmBuilder& Entry(int index, int32_t offset, int32_t size);
    // Cuts the finished file to its first `size` bytes.
    TqmBuilder& Truncate(size_t size);

    std::vector<uint8_t> Build() const;
    std::string BuildString() const;

    // Record fields as the file stores them.
    static void Ints(ByteWriter& out, std::initializer_list<int32_t> values);
    static void Floats(ByteWriter& out, std::initializer_list<float> values);
    // The text's bytes, then zeros up to `size`.
    static void Text(ByteWriter& out, const std::string& text, size_t size);
    // A face record: first point, point count and the texture block (name, lightmap scale 16, axes
    // (1 0 0) and (0 -1 0), shifts 0, scales 1, rotation 0, unless given).
    static void Face(ByteWriter& out, int32_t firstPoint, int32_t pointCount, const std::string& texture,
                     float uShift = 0.0f);
    static void Group(ByteWriter& out, const std::string& name, int32_t ownIndex, uint8_t visible,
                      std::initializer_list<float> colour, int32_t parent);
    static void Pair(ByteWriter& out, const std::string& key, const std::string& value);
    // A terrain face record with its four corners (0,0,0), (64,0,0), (64,64,0), (0,64,0).
    static void TerrainFace(ByteWriter& out, int32_t resolution, std::initializer_list<int32_t> firsts,
                            std::initializer_list<int32_t> counts, const std::string& texture);

private:
    std::string m_magic = "TOVR";
    int32_t m_version = 13;
    std::vector<int> m_order;
    std::map<int, std::vector<uint8_t>> m_chunks;
    std::map<int, std::pair<int32_t, int32_t>> m_entries;
    size_t m_truncate = SIZE_MAX;
};
