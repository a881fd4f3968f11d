#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

// A bounded view of untrusted bytes with a read cursor. A read that asks for more bytes than remain
// fails and leaves the cursor where it was; fields are little-endian and copied out with memcpy,
// never overlaid on the bytes.
class ByteReader
{
    static_assert(std::endian::native == std::endian::little, "fields are copied as they are stored");

public:
    ByteReader() = default;
    ByteReader(const void* data, size_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}

    size_t size() const { return m_size; }
    size_t position() const { return m_position; }
    size_t remaining() const { return m_size - m_position; }
    const uint8_t* data() const { return m_data; }

    template <typename T> std::optional<T> read()
    {
        static_assert(std::is_arithmetic_v<T>, "read fields one by one");
        T value;
        if (!readBytes(&value, sizeof(T)))
            return std::nullopt;
        return value;
    }

    bool readBytes(void* out, size_t count)
    {
        if (count > remaining())
            return false;
        if (count)
            memcpy(out, m_data + m_position, count);
        m_position += count;
        return true;
    }

    // The block [offset, offset + size) of this view as a reader of its own, or nothing when the
    // block does not lie wholly inside (a negative field converted to 64 bits is far too large).
    std::optional<ByteReader> sub(uint64_t offset, uint64_t size) const
    {
        if (offset > m_size || size > m_size - offset)
            return std::nullopt;
        return ByteReader(m_data + offset, static_cast<size_t>(size));
    }

private:
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_position = 0;
};
