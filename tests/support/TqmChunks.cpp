/*
 * Reads a chunk's place from a saved map's directory and blanks the map information chunk, so that
 * two saves can be compared byte for byte.
 */
#include "tests/support/TqmChunks.h"

#include "persistence/TqmFormat.h"

#include <algorithm>
#include <cstring>

std::pair<int32_t, int32_t> TqmChunkOf(const std::string& bytes, int chunk)
{
    // Each directory entry is two int32 values, so chunk 3's entry starts at TQM_DIRECTORY_OFFSET
    // + 24.
    const size_t entry = TQM_DIRECTORY_OFFSET + chunk * 8;
    int32_t offset = 0;
    int32_t size = 0;
    if (bytes.size() >= entry + 8)
    {
        memcpy(&offset, bytes.data() + entry, 4);
        memcpy(&size, bytes.data() + entry + 4, 4);
    }
    // A file too short to hold the entry, a zero or negative field, or a chunk running past the
    // end all give {0, 0}.
    if (offset <= 0 || size <= 0 || static_cast<size_t>(offset) + size > bytes.size())
        return {0, 0};
    return {offset, size};
}

std::string TqmWithoutMapInfo(std::string bytes)
{
    const auto [offset, size] = TqmChunkOf(bytes, TQM_CHUNK_MAP_INFO);
    // With {0, 0} the fill covers no bytes, and the map comes back unchanged.
    std::fill(bytes.begin() + offset, bytes.begin() + offset + size, '\0');
    return bytes;
}
