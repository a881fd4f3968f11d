#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds the bytes of a recent-files list (mru.dat): the magic, the count's low byte and 268-byte
// records of path, serializer identity and time.
class MruBuilder
{
public:
    static constexpr size_t HEADER_SIZE = 8;
    static constexpr size_t RECORD_SIZE = 268;
    static constexpr size_t PATH_SIZE = 260;

    // The path is stored as given, padded with zeros; one of 260 bytes fills the field without a zero.
    MruBuilder& add(const std::string& path, uint32_t uid, int32_t time);
    std::string build() const;

private:
    struct Record
    {
        std::string path;
        uint32_t uid;
        int32_t time;
    };
    std::vector<Record> m_records;
};
