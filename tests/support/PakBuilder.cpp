/*
 * Writes a PACK archive: a 12-byte header (magic, directory offset, directory size), each file's
 * bytes in the order added, then one 64-byte directory entry per file. directoryOffset() sums the
 * header and data sizes, and the entry field positions are derived from it, so they match only an
 * archive built from the same files.
 */
#include "tests/support/PakBuilder.h"

#include "core/common/ByteWriter.h"

#include <cstring>

PakBuilder& PakBuilder::add(const std::string& name, const std::string& bytes)
{
    m_files.push_back({name, bytes});
    return *this;
}

size_t PakBuilder::directoryOffset() const
{
    size_t offset = 12;
    for (const File& file : m_files)
        offset += file.bytes.size();
    return offset;
}

std::string PakBuilder::build() const
{
    ByteWriter out;
    out.writeBytes("PACK", 4);
    out.write(static_cast<int32_t>(directoryOffset()));
    out.write(static_cast<int32_t>(m_files.size() * ENTRY_SIZE));
    for (const File& file : m_files)
        out.writeBytes(file.bytes.data(), file.bytes.size());
    // Each entry's offset is the running sum of the sizes before it, starting just past the
    // 12-byte header.
    int32_t offset = 12;
    for (const File& file : m_files)
    {
        char name[NAME_FIELD_SIZE] = {};
        // copy stops at 55 bytes, so the field's last byte always stays zero.
        file.name.copy(name, NAME_FIELD_SIZE - 1);
        out.writeBytes(name, sizeof(name));
        out.write(offset);
        out.write(static_cast<int32_t>(file.bytes.size()));
        offset += static_cast<int32_t>(file.bytes.size());
    }
    return std::string(out.bytes().begin(), out.bytes().end());
}

void PakBuilder::setInt32(std::string& archive, size_t position, int32_t value)
{
    memcpy(archive.data() + position, &value, sizeof(value));
}
