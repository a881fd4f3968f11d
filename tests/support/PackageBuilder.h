#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

// An update package as the updates window reads it: header, table, description, then each file's zlib
// stream. Every field can be changed before build() to make a broken package.
class PackageBuilder
{
public:
    // A field left to build().
    static constexpr int32_t AUTO = INT32_MIN;

    struct File
    {
        std::string name;
        std::string bytes;
        // Filled by build() unless set: where its stream lies, its sizes and digest.
        int32_t dataOffset = AUTO;
        int32_t unpackedSize = AUTO;
        int32_t packedSize = AUTO;
        std::string packed;
        std::array<uint8_t, 16> md5{};
        bool md5Set = false;
    };

    std::string magic = "GPUP";
    std::string program = "TovrED";
    int32_t build = 0;
    // AUTO: the number of files.
    int32_t fileCount = AUTO;
    std::string description;
    // AUTO: where the description lies.
    int32_t descriptionOffset = AUTO;
    int32_t descriptionLength = AUTO;
    std::vector<File> files;

    File& add(const std::string& name, const std::string& bytes);
    // The package's bytes; the files' offsets, sizes and digests are filled in as they are written.
    std::string make();

    static std::array<uint8_t, 16> Md5(const std::string& bytes);
    static std::string Pack(const std::string& bytes);
};
