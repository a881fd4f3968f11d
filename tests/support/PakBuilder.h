#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Builds a PACK archive in memory: the header, the files' data in the order added, then the
// directory. The field positions let a test damage exactly one field of a well-formed archive.
class PakBuilder
{
public:
    static constexpr size_t DIRECTORY_OFFSET_FIELD = 4;
    static constexpr size_t DIRECTORY_SIZE_FIELD = 8;
    static constexpr size_t ENTRY_SIZE = 64;
    static constexpr size_t NAME_FIELD_SIZE = 56;

    // The name is stored as given and cut to 55 bytes.
    PakBuilder& add(const std::string& name, const std::string& bytes);
    std::string build() const;

    size_t directoryOffset() const;
    size_t entryNameField(size_t index) const { return directoryOffset() + index * ENTRY_SIZE; }
    size_t entryOffsetField(size_t index) const { return entryNameField(index) + NAME_FIELD_SIZE; }
    size_t entrySizeField(size_t index) const { return entryOffsetField(index) + 4; }

    // Overwrites the little-endian 32-bit field at the position.
    static void setInt32(std::string& archive, size_t position, int32_t value);

private:
    struct File
    {
        std::string name;
        std::string bytes;
    };
    std::vector<File> m_files;
};
