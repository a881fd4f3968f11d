#pragma once

#include "core/common/ByteReader.h"
#include "core/common/Vector.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The guarded reader over a whole RMF file held in memory. A read that finds too few bytes left adds one
// to the overrun count and yields zeros (numbers) or nothing (byte runs, strings). That, a count the
// bytes left cannot hold, or a caller's own reason stops the reader: from then on every read yields
// nothing, and the callers end their loops.
class RmfReader
{
public:
    explicit RmfReader(std::vector<uint8_t> bytes);

    RmfReader(const RmfReader&) = delete;
    RmfReader& operator=(const RmfReader&) = delete;

    uint8_t ReadByte();
    int32_t ReadInt();
    float ReadFloat();
    Vector ReadVector();
    // Copies count bytes into out; too few left: out is zeroed and the cursor moves to the end.
    void ReadBytes(void* out, size_t count);
    void Skip(size_t count);
    // A length byte (not used), the characters and their zero. The text ends at the first zero within
    // the bytes left; the view points into the reader's copy of the file.
    std::string_view ReadString();

    // A count of records of at least smallestRecord bytes each; a negative count or one that the bytes
    // left cannot hold stops the reader and reads as 0.
    int32_t ReadCount(size_t smallestRecord);

    // Stops the reader at the current position; the first reason is the one kept.
    void Stop(const char* reason);
    bool Stopped() const { return m_stopReason != nullptr; }
    const char* StopReason() const { return m_stopReason; }
    size_t StopPosition() const { return m_stopPosition; }

    size_t Remaining() const { return m_bytes.remaining(); }
    // Offset in the file of the next byte to read.
    size_t Position() const { return m_skipped + m_bytes.position(); }
    int32_t Overruns() const { return m_overruns; }

private:
    void Overrun();

    std::vector<uint8_t> m_data;
    ByteReader m_bytes;
    size_t m_skipped = 0; // bytes stepped over by re-seating m_bytes past them
    int32_t m_overruns = 0;
    const char* m_stopReason = nullptr;
    size_t m_stopPosition = 0;
};
