#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// An update package as the updates window reads it: header, table, description, then each file's zlib
// stream. Every field can be changed before build() to make a broken package.
class PackageBuilder
{
public:
    struct File
    {
        std::string name;
        std::string bytes;
        // Filled by build() unless set: where its stream lies, its sizes and digest.
        int32_t dataOffset = -1;
        int32_t unpackedSize = -1;
        int32_t packedSize = -1;
        std::string packed;
        std::array<uint8_t, 16> md5{};
        bool md5Set = false;
    };

    std::string magic = "GPUP";
    std::string program = "TovrED";
    int32_t build = 0;
    // -1: the number of files.
    int32_t fileCount = -1;
    std::string description;
    // -1: where the description lies.
    int32_t descriptionOffset = -1;
    int32_t descriptionLength = -1;
    std::vector<File> files;

    File& add(const std::string& name, const std::string& bytes);
    // The package's bytes; the files' offsets, sizes and digests are filled in as they are written.
    std::string make();

    static std::array<uint8_t, 16> Md5(const std::string& bytes);
    static std::string Pack(const std::string& bytes);
};
