/*
 * Reads numbers, byte runs and zero-ended strings from the reader's own copy of the file through a
 * ByteReader view, turning every shortfall into a stop instead of an error the caller must test
 * after each read. Skip re-seats the view past the stepped-over bytes and adds them to m_skipped,
 * so Position stays an offset in the file. Once Stop has run the view is empty, so every later
 * read yields zeros and only adds to the overrun count.
 */
#include "plugins/Sarvin/RmfReader.h"

#include <cstring>
#include <utility>

RmfReader::RmfReader(std::vector<uint8_t> bytes)
    : m_data(std::move(bytes)), m_bytes(m_data.data(), m_data.size())
{
}

void RmfReader::Overrun()
{
    ++m_overruns;
    Stop("файл кончился раньше, чем его записи");
}

void RmfReader::Stop(const char* reason)
{
    // Only the first stop is kept; a later overrun still counts but leaves the reason and position
    // as they were.
    if (m_stopReason)
        return;
    m_stopReason = reason;
    // Taken before the view is emptied; after the stop, Position reports the file size because
    // m_skipped is set to it.
    m_stopPosition = Position();
    // Nothing after this point is in step any more: the rest of the file reads as empty.
    m_skipped = m_data.size();
    m_bytes = ByteReader();
}

int32_t RmfReader::ReadCount(size_t smallestRecord)
{
    int32_t count = ReadInt();
    // Example: with 100 bytes left and records of at least 22 bytes, at most 4 fit, so a count of
    // 5 stops the reader.
    if (count < 0 || static_cast<size_t>(count) > Remaining() / smallestRecord)
    {
        Stop("число записей больше, чем умещается в остатке файла");
        return 0;
    }
    return count;
}

uint8_t RmfReader::ReadByte()
{
    if (auto value = m_bytes.read<uint8_t>())
        return *value;
    Overrun();
    return 0;
}

int32_t RmfReader::ReadInt()
{
    if (auto value = m_bytes.read<int32_t>())
        return *value;
    Overrun();
    return 0;
}

float RmfReader::ReadFloat()
{
    if (auto value = m_bytes.read<float>())
        return *value;
    Overrun();
    return 0.0f;
}

Vector RmfReader::ReadVector()
{
    Vector v;
    v.x = ReadFloat();
    v.y = ReadFloat();
    v.z = ReadFloat();
    return v;
}

void RmfReader::ReadBytes(void* out, size_t count)
{
    if (m_bytes.readBytes(out, count))
        return;
    memset(out, 0, count);
    Overrun();
}

void RmfReader::Skip(size_t count)
{
    if (count > m_bytes.remaining())
    {
        Overrun();
        return;
    }
    size_t next = m_bytes.position() + count;
    m_skipped += next;
    m_bytes = *m_bytes.sub(next, m_bytes.size() - next);
}

std::string_view RmfReader::ReadString()
{
    // The length byte is read only to move past it; the end of the text is found by its zero
    // instead.
    ReadByte();
    size_t left = m_bytes.remaining();
    const char* start = left ? reinterpret_cast<const char*>(m_bytes.data() + m_bytes.position()) : nullptr;
    const void* zero = left ? memchr(start, 0, left) : nullptr;
    if (!zero)
    {
        // If the length byte already overran, the reader is stopped, and an empty view is returned
        // without counting a second overrun.
        if (Stopped())
            return {};
        Overrun();
        return {};
    }
    size_t length = static_cast<const char*>(zero) - start;
    Skip(length + 1);
    return std::string_view(start, length);
}
