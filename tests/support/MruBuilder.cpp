/*
 * Collects records and writes them after the 8-byte header. Each record is the path zero-padded to
 * 260 bytes, then the uid and the time as raw 4-byte values in host byte order.
 */
#include "tests/support/MruBuilder.h"

#include <cstring>

MruBuilder& MruBuilder::add(const std::string& path, uint32_t uid, int32_t time)
{
    m_records.push_back({path.substr(0, PATH_SIZE), uid, time});
    return *this;
}

std::string MruBuilder::build() const
{
    std::string bytes = "TOVRMRU";
    // Only the low byte of the count is written, so 256 records write a count of 0 while all 256
    // records still follow.
    bytes += static_cast<char>(m_records.size() & 0xFF);
    for (const Record& record : m_records)
    {
        std::string path = record.path;
        path.resize(PATH_SIZE, '\0');
        char fields[8];
        memcpy(fields, &record.uid, 4);
        memcpy(fields + 4, &record.time, 4);
        bytes += path;
        bytes.append(fields, sizeof(fields));
    }
    return bytes;
}
