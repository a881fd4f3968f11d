#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

// Builds a binary file field by field, little-endian: the writing side of ByteReader.
class ByteWriter
{
    static_assert(std::endian::native == std::endian::little, "fields are copied as they are stored");

public:
    template <typename T> void write(T value)
    {
        static_assert(std::is_arithmetic_v<T>, "write fields one by one");
        writeBytes(&value, sizeof(T));
    }

    void writeBytes(const void* data, size_t count)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
    }

    void writeZeros(size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }

    void reserve(size_t count) { m_bytes.reserve(count); }
    // Empties the bytes and keeps the storage.
    void clear() { m_bytes.clear(); }

    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};
